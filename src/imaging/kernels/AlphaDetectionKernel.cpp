// Per pixel: hue distance to the key, brightness and saturation; no state,
// so every picture is keyed the same however many came before it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/ShaderPropertyIds.h"
#include "imaging/kernels/KeyColor.h"
#include "imaging/kernels/KeyKernels.h"
#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

// Written as straight-line float code with selects so that the compiler
// vectorises it (which needs -fno-math-errno for fabs/min/max to stay
// inline).
template <int BPP>
CVX_KERNEL_INLINE void DetectRowBody(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyColor& key) {
    const float hk = key.hue, tol = key.tolerance, minV = key.minValue, minS = key.minSaturation;
    for (int i = 0; i < n; ++i) {
        const float r = src[BPP * i], g = src[BPP * i + 1], b = src[BPP * i + 2];
        const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b)), d = mx - mn;
        const float inv = 1.0f / std::max(d, 1.0f);
        const float hr = (g - b) * inv, hg = 2.0f + (b - r) * inv, hb = 4.0f + (r - g) * inv;
        float h = mx == g ? hg : hb;
        h = mx == r ? hr : h;
        h += h < 0.0f ? 6.0f : 0.0f;
        float diff = std::fabs(h - hk);
        diff = std::min(diff, 6.0f - diff);
        // Bitwise, not logical, so that there is no branch in the loop.
        const int backdrop = static_cast<int>(diff <= tol) & static_cast<int>(mx >= minV) & static_cast<int>(d >= minS * mx);
        dst[i] = backdrop ? 0 : 255;
    }
}

CVX_KERNEL_ROW void DetectRow3(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyColor& key) {
    DetectRowBody<3>(src, dst, n, key);
}
CVX_KERNEL_ROW void DetectRow4(const uint8_t* __restrict src, uint8_t* __restrict dst, int n, const KeyColor& key) {
    DetectRowBody<4>(src, dst, n, key);
}

void DetectRow(const uint8_t* src, int bpp, uint8_t* dst, int n, const KeyColor& key) {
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
    const KeyColor key = MakeKeyColor(m.GetColor(FrameOperations::GreenscreenColor),
                                      m.GetFloat(FrameOperations::HueTolerance),
                                      m.GetFloat(FrameOperations::MinBrightness));
    const int sw = src->width(), sh = src->height(), bpp = BytesPerPixel(src->format());
    const uint8_t* sp = src->pixels();
    const auto srcStride = static_cast<size_t>(sw) * static_cast<size_t>(bpp);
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
        thread_local std::vector<uint8_t> row;
        row.resize(static_cast<size_t>(tw) * static_cast<size_t>(bpp));
        for (int y = first; y < end; ++y) {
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
