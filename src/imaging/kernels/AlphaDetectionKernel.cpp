// Per pixel: two plane tests for the hue wedge, brightness and saturation,
// in 16-bit integers (sixteen pixels to a vector register); no state, so
// every picture is keyed the same however many came before it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/ShaderPropertyIds.h"
#include "imaging/kernels/KeyColor.h"
#include "imaging/kernels/KeyKernels.h"
#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

// Branch-free (bitwise, not logical, operators) so that it vectorises.
template <int BPP, int MODE>  // MODE 0: both planes, 1: either plane, 2: any hue
CVX_KERNEL_INLINE void DetectRowBody(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyTest& key) {
    // Each plane's normal is multiplied with the colour, and the sign of the result tells the
    // side. The sums are cut to 16 bits, so a plane's positive coefficients, and likewise its
    // negative ones, may add up to at most 128: 128 × 255 = 32640 fits, 129 × 255 = 32895 would
    // wrap and flip the sign.
    const int16_t a1 = key.n1[0], b1 = key.n1[1], c1 = key.n1[2];
    const int16_t a2 = key.n2[0], b2 = key.n2[1], c2 = key.n2[2];
    const int16_t minV = key.minValue, minS = key.minSaturation64;
    for (int i = 0; i < n; ++i) {
        const int16_t r = src[BPP * i], g = src[BPP * i + 1], b = src[BPP * i + 2];
        const int16_t mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
        const auto d = static_cast<int16_t>(mx - mn);
        const auto p1 = static_cast<int16_t>(a1 * r + b1 * g + c1 * b);
        const auto p2 = static_cast<int16_t>(a2 * r + b2 * g + c2 * b);
        int16_t hue;
        // A narrow wedge is where both half-planes overlap; a wide one is their union.
        if constexpr (MODE == 0) hue = static_cast<int16_t>((p1 >= 0) & (p2 >= 0));
        else if constexpr (MODE == 1) hue = static_cast<int16_t>((p1 >= 0) | (p2 >= 0));
        else hue = 1;
        const auto bright = static_cast<int16_t>(mx >= minV);
        // Compares d / mx with minS / 64 without dividing, so mx = 0 needs no special case. With
        // minS at 16, the colour (40, 200, 40) gives 160 × 64 = 10240 against 16 × 200 = 3200 and
        // passes. Black passes too (0 >= 0), so only a minimum brightness above 0 keeps it out of
        // the key.
        const auto saturated = static_cast<int16_t>(static_cast<int16_t>(d * 64) >= static_cast<int16_t>(minS * mx));
        // 0 marks the keyed area, 255 the subject.
        dst[i] = (hue & bright & saturated) ? 0 : 255;
    }
}

template <int BPP>
CVX_KERNEL_INLINE void DetectRowAnyMode(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyTest& key) {
    // The mode is picked once per row, which keeps the choice out of the pixel loop. `anyHue` is
    // tested first and so overrides `wideWedge`.
    if (key.anyHue) DetectRowBody<BPP, 2>(src, dst, n, key);
    else if (key.wideWedge) DetectRowBody<BPP, 1>(src, dst, n, key);
    else DetectRowBody<BPP, 0>(src, dst, n, key);
}

CVX_KERNEL_ROW void DetectRow3(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyTest& key) {
    DetectRowAnyMode<3>(src, dst, n, key);
}
CVX_KERNEL_ROW void DetectRow4(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyTest& key) {
    DetectRowAnyMode<4>(src, dst, n, key);
}

// With four bytes per pixel the fourth is skipped, as the row body reads only the first three.
void DetectRow(const uint8_t* src, int bpp, uint8_t* dst, int n, const KeyTest& key) {
    if (bpp == 4) DetectRow4(src, dst, n, key);
    else DetectRow3(src, dst, n, key);
}

}  // namespace

void AlphaDetectionPass(PassContext& pass) {
    const PictureData* src = pass.source.pixels();
    PictureData& out = pass.target.picture();
    const int tw = out.width(), th = out.height();
    uint8_t* dst = out.pixels();
    if (!src || BytesPerPixel(src->format()) < 3) {
        std::fill(dst, dst + out.LevelByteSize(0), uint8_t{255});  // nothing to key: all subject
        return;
    }
    const Material& m = pass.material;
    // Built once per pass; the bands only read it.
    const KeyTest key = MakeKeyTest(m.GetColor(FrameOperations::GreenscreenColor), m.GetFloat(FrameOperations::HueTolerance),
                                    m.GetFloat(FrameOperations::MinBrightness));
    const int sw = src->width(), sh = src->height(), bpp = BytesPerPixel(src->format());
    const uint8_t* sp = src->pixels();
    // Source rows are taken as tightly packed, and the target as one byte per pixel, like the R8
    // mask DetectAlpha allocates.
    const auto srcStride = static_cast<size_t>(sw) * static_cast<size_t>(bpp);
    // Equal sizes need no resampling, so rows are read straight from the source.
    if (sw == tw && sh == th) {
        pass.ForBands(th, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                DetectRow(sp + static_cast<size_t>(y) * srcStride, bpp, dst + static_cast<size_t>(y) * static_cast<size_t>(tw),
                          tw, key);
        });
        return;
    }
    // Another size: nearest source pixel, one row gathered at a time.
    pass.ForBands(th, [&](int first, int end) {
        // Each thread keeps its own buffer, so bands cannot overwrite each other's row, and its
        // memory is reused by later passes. The resize adapts it to this target's width and pixel
        // size.
        thread_local std::vector<uint8_t> row;
        row.resize(static_cast<size_t>(tw) * static_cast<size_t>(bpp));
        for (int y = first; y < end; ++y) {
            // The half-size offset aims at the middle of the target row: from 480 rows to 240, row
            // 10 reads (4800 + 240) / 240 = 21. The product is taken in 64 bits so that large
            // sizes cannot overflow.
            const int sy = std::min(sh - 1, static_cast<int>((static_cast<int64_t>(y) * sh + sh / 2) / th));
            const uint8_t* srow = sp + static_cast<size_t>(sy) * srcStride;
            for (int x = 0; x < tw; ++x) {
                const int sx = std::min(sw - 1, static_cast<int>((static_cast<int64_t>(x) * sw + sw / 2) / tw));
                std::copy_n(srow + static_cast<size_t>(sx) * static_cast<size_t>(bpp), bpp,
                            row.data() + static_cast<size_t>(x) * static_cast<size_t>(bpp));
            }
            DetectRow(row.data(), bpp, dst + static_cast<size_t>(y) * static_cast<size_t>(tw), tw, key);
        }
    });
}

}  // namespace cvx::kernels
