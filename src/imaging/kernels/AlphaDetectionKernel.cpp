// Per pixel: the chroma distance to the key colour at the pixel's own
// brightness gives a soft alpha (KeyChroma), with pixels darker than the
// shadow floor kept as subject. That distance grows with the subject's
// share of a pixel, so beside a stronger colour (the subject's own, next
// to its edge) an edge pixel's alpha is its distance relative to that
// colour's, not the band's: a steep band alone would count every mixed
// edge pixel as subject and leave a ring of cloth around the figure. Then thin dark strands (hair, threads) that
// mix into the backdrop without changing its chroma much: the luma of the
// backdrop-coloured pixels is closed (5×5 maximum, then 5×5 minimum), which
// fills dark lines narrower than about three pixels and keeps shadows,
// folds and their slopes as they are; a pixel darker than that by more than
// the noise gets alpha from the difference. Wide soft regions (motion
// blur) hold no pixel of the subject's pure colour within 5×5: there a
// pixel away from the backdrop that is a mix of the cloth and the
// strongest colour within about 64 pixels takes its share of that colour
// (KeyWideReference).
//
// All in 16-bit integers on rows, so that the loops vectorise; rings of
// rows per band; no state between pictures.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/ShaderPropertyIds.h"
#include "imaging/kernels/KeyChroma.h"
#include "imaging/kernels/KeyKernels.h"
#include "imaging/kernels/KeyWideReference.h"
#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

constexpr int RADIUS = 2;
constexpr int RING = 16;  // rows kept per stage (power of two)

// Per pixel: how far the chroma lies beyond the band's inner edge
// (eighths of a level; linear in the subject's coverage of the pixel), the
// same in 8 bits (1/16 as fine) for the neighbourhood's maximum, where it
// stands against the band (FinalRows::state), the floor's alpha, the luma,
// and the luma of backdrop-coloured pixels (0 on the subject) by the plain
// band.
template <int BPP>
CVX_KERNEL_INLINE void ChromaRowBody(const uint8_t* __restrict src, int16_t* __restrict excessOut, uint8_t* __restrict coarse,
                                     uint8_t* __restrict state, uint8_t* __restrict alpha, uint8_t* __restrict luma, uint8_t* __restrict backdropLuma, int n,
                                     const KeyChroma& k) {
    const int16_t l0 = k.luma[0], l1 = k.luma[1], l2 = k.luma[2];
    const int16_t a0 = k.along[0], a1 = k.along[1], a2 = k.along[2];
    const int16_t c0 = k.across[0], c1 = k.across[1], c2 = k.across[2];
    const int16_t i0 = k.inner[0], i1 = k.inner[1], i2 = k.inner[2];
    const int16_t floorValue = k.floorValue;
    const uint16_t bandPerLuma = k.bandPerLuma;
    for (int i = 0; i < n; ++i) {
        const int16_t r = src[BPP * i], g = src[BPP * i + 1], b = src[BPP * i + 2];
        const auto y = static_cast<uint16_t>(static_cast<uint16_t>(l0 * r + l1 * g + l2 * b) >> 8);
        const auto along = static_cast<int16_t>(a0 * r + a1 * g + a2 * b);
        const auto across = static_cast<int16_t>(c0 * r + c1 * g + c2 * b);
        const auto inner = static_cast<int16_t>(i0 * r + i1 * g + i2 * b);
        const auto absAcross = static_cast<int16_t>(across < 0 ? -across : across);
        const auto towardsGrey = static_cast<int16_t>(along < 0 ? -along : 0);
        const auto excess = std::max<int16_t>(static_cast<int16_t>(towardsGrey + absAcross - inner), 0);
        const int16_t value = std::max(r, std::max(g, b));
        const auto dark = static_cast<uint16_t>(std::clamp<int16_t>(static_cast<int16_t>((floorValue - value) * 32), 0, 255));
        // Half way through the band at this brightness, or darker than the floor.
        const auto band = static_cast<uint16_t>(static_cast<uint16_t>(bandPerLuma * y) >> 4);
        const bool backdrop = (static_cast<uint16_t>(2 * excess) < band) & (dark < 128);
        excessOut[i] = excess;
        const auto full = static_cast<int16_t>(std::max<uint16_t>(band, 4));  // as far as the band goes
        // Under 1/16 of the band counts as none at any neighbourhood's scale.
        state[i] = static_cast<uint8_t>(static_cast<uint8_t>(excess > (full >> 4)) |
                                        static_cast<uint8_t>(static_cast<uint8_t>(excess < full) << 1));
        coarse[i] = static_cast<uint8_t>(std::min<int16_t>(static_cast<int16_t>(excess >> 4), 255));
        alpha[i] = static_cast<uint8_t>(dark);
        luma[i] = static_cast<uint8_t>(y);
        backdropLuma[i] = backdrop ? static_cast<uint8_t>(y) : uint8_t{0};
    }
}

CVX_KERNEL_ROW void ChromaRow3(const uint8_t* __restrict src, int16_t* __restrict excess, uint8_t* __restrict coarse,
                               uint8_t* __restrict state, uint8_t* __restrict alpha, uint8_t* __restrict luma,
                               uint8_t* __restrict backdropLuma, int n, const KeyChroma& k) {
    ChromaRowBody<3>(src, excess, coarse, state, alpha, luma, backdropLuma, n, k);
}
CVX_KERNEL_ROW void ChromaRow4(const uint8_t* __restrict src, int16_t* __restrict excess, uint8_t* __restrict coarse,
                               uint8_t* __restrict state, uint8_t* __restrict alpha, uint8_t* __restrict luma,
                               uint8_t* __restrict backdropLuma, int n, const KeyChroma& k) {
    ChromaRowBody<4>(src, excess, coarse, state, alpha, luma, backdropLuma, n, k);
}

// Horizontal 5-wide maximum or minimum, edges clamped.
template <bool MAX>
CVX_KERNEL_INLINE void Horizontal5Body(const uint8_t* __restrict p, uint8_t* __restrict out, int n) {
    auto pick = [](uint8_t a, uint8_t b) { return MAX ? std::max(a, b) : std::min(a, b); };
    auto at = [&](int x) { return p[std::clamp(x, 0, n - 1)]; };
    const int edge = std::min(n, RADIUS);
    for (int x = 0; x < edge; ++x) out[x] = pick(pick(pick(at(x - 2), at(x - 1)), pick(at(x), at(x + 1))), at(x + 2));
    for (int x = RADIUS; x < n - RADIUS; ++x) out[x] = pick(pick(pick(p[x - 2], p[x - 1]), pick(p[x], p[x + 1])), p[x + 2]);
    for (int x = std::max(edge, n - RADIUS); x < n; ++x)
        out[x] = pick(pick(pick(at(x - 2), at(x - 1)), pick(at(x), at(x + 1))), at(x + 2));
}
CVX_KERNEL_ROW void HorizontalMax5(const uint8_t* __restrict p, uint8_t* __restrict out, int n) { Horizontal5Body<true>(p, out, n); }
CVX_KERNEL_ROW void HorizontalMin5(const uint8_t* __restrict p, uint8_t* __restrict out, int n) { Horizontal5Body<false>(p, out, n); }

CVX_KERNEL_ROW void VerticalMax5(const uint8_t* __restrict r0, const uint8_t* __restrict r1, const uint8_t* __restrict r2,
                                 const uint8_t* __restrict r3, const uint8_t* __restrict r4, uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) out[x] = std::max(std::max(std::max(r0[x], r1[x]), std::max(r2[x], r3[x])), r4[x]);
}

// The rows the last step reads, from the pixel `x` on.
struct FinalRows {
    const uint8_t* closing[5];    // the backdrop luma's vertical minimum's inputs
    const uint8_t* strongest[5];  // the coarse excess's horizontal maxima
    const int16_t* excess;
    const uint8_t* state;  // 1: more excess than the noise; 2: less than the band
    const uint8_t* alpha;
    const uint8_t* luma;
    const uint8_t* nearBackdrop;
};

// A pixel's closed luma, its darkening as a strand, and the excess that
// makes its chroma alpha full.
struct StrandAndFull {
    uint8_t closed;
    int16_t darker, full;
};

CVX_KERNEL_INLINE StrandAndFull Measure(const FinalRows& r, int x, int16_t offset, uint16_t bandPerLuma) {
    auto hi = [](int16_t a, int16_t b) { return a > b ? a : b; };
    const uint8_t* const* c = r.closing;
    const uint8_t* const* e = r.strongest;
    const uint8_t closed = std::min(std::min(std::min(c[0][x], c[1][x]), std::min(c[2][x], c[3][x])), c[4][x]);
    const auto expected = static_cast<int16_t>((closed * KeyChroma::STRAND_START256) >> 8);
    // Under 1/32 of the closed luma (alpha under 16) is noise.
    const auto by = static_cast<int16_t>(expected - r.luma[x] - offset);
    const int16_t darker = static_cast<int16_t>(by * 32) >= static_cast<int16_t>(closed) ? by : int16_t{0};
    const auto local = static_cast<int16_t>(std::max(std::max(std::max(e[0][x], e[1][x]), std::max(e[2][x], e[3][x])), e[4][x]));
    const auto band =
        static_cast<int16_t>(std::max<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>(bandPerLuma * r.luma[x]) >> 4), 4));
    const int16_t full = r.nearBackdrop[x] ? hi(static_cast<int16_t>(local * 10), band) : band;
    return {closed, darker, full};
}

// The whole row without the divisions, in 8 bits, final where a pixel has
// neither a soft chroma nor a strand; `soft` marks the others. Only a
// pixel beside the backdrop can have a stronger colour near it, so
// elsewhere the band alone says whether its chroma alpha is full.
CVX_KERNEL_ROW void FinalRowQuick(const FinalRows& r, uint8_t* __restrict soft, uint8_t* __restrict out, int n, uint8_t offset) {
    const uint8_t* const* c = r.closing;
    auto less = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::max(a, b) - b); };
    for (int x = 0; x < n; ++x) {
        const uint8_t closed = std::min(std::min(std::min(c[0][x], c[1][x]), std::min(c[2][x], c[3][x])), c[4][x]);
        // The strand test of Measure: 248/256 of the closed luma, less the
        // pixel and the offset, at least 1/32 of the closed luma.
        const auto start = static_cast<uint8_t>(closed - static_cast<uint8_t>((closed + 31) >> 5));
        const uint8_t by = less(less(start, r.luma[x]), offset);
        const auto least = static_cast<uint8_t>((closed + 31) >> 5);
        const auto strand = static_cast<uint8_t>(static_cast<uint8_t>(by > 0) & static_cast<uint8_t>(by >= least));
        const uint8_t state = r.state[x];
        const auto some = static_cast<uint8_t>(state & 1);
        const auto near = static_cast<uint8_t>(static_cast<uint8_t>(state >> 1) | static_cast<uint8_t>(r.nearBackdrop[x] != 0));
        soft[x] = static_cast<uint8_t>(strand | static_cast<uint8_t>(some & near));
        out[x] = std::max(r.alpha[x], static_cast<uint8_t>(-some));
    }
}

// The picture's row at the target's size, pixel by pixel.
struct SourceRow {
    const uint8_t* row;
    int bpp, sourceWidth, width;
    bool sameSize;
    const uint8_t* Pixel(int x) const {
        const int sx = sameSize ? x : std::min(sourceWidth - 1, static_cast<int>((static_cast<int64_t>(x) * sourceWidth + sourceWidth / 2) / width));
        return row + static_cast<size_t>(sx) * static_cast<size_t>(bpp);
    }
};

// The soft pixels' alpha, for the pixels x0 .. x0 + n.
CVX_KERNEL_ROW void FinalRowSoft(const FinalRows& r, int x0, uint8_t* __restrict out, int n, int16_t offset, uint16_t bandPerLuma,
                                 float strandGain) {
    for (int x = x0; x < x0 + n; ++x) {
        const StrandAndFull m = Measure(r, x, offset, bandPerLuma);
        const float strand =
            std::min(static_cast<float>(m.darker) * strandGain / static_cast<float>(std::max<uint8_t>(m.closed, 1)), 255.0f);
        const auto excess = static_cast<int16_t>(r.excess[x] > (m.full >> 4) ? r.excess[x] : 0);
        const float chroma = std::min(255.0f * static_cast<float>(excess) / static_cast<float>(m.full), 255.0f);
        const float pulled = m.darker > 0 ? 0.5f * (chroma + std::min(chroma, strand)) : chroma;
        out[x] = static_cast<uint8_t>(std::max(static_cast<float>(r.alpha[x]), std::max(strand, pulled)) + 0.5f);
    }
}

// Which pixels of a run may take the wide reference's share: those away
// from the backdrop, and beside it those whose 5×5 neighbourhood holds
// nothing near that colour (under 0.4 of `limit`'s 0.7 of its strength:
// the foot of a blur, not a hard edge of a darker shade) and that are no
// strand (the strand test of FinalRowQuick).
CVX_KERNEL_ROW void WideEligible(const FinalRows& r, int x0, uint8_t* __restrict eligible, int n, uint8_t offset, int limit) {
    const uint8_t* const* c = r.closing;
    const uint8_t* const* e = r.strongest;
    auto less = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::max(a, b) - b); };
    const auto localBelow = static_cast<int16_t>(std::clamp(limit / 28, 0, 256));
    for (int i = 0; i < n; ++i) {
        const int x = x0 + i;
        const uint8_t closed = std::min(std::min(std::min(c[0][x], c[1][x]), std::min(c[2][x], c[3][x])), c[4][x]);
        const auto start = static_cast<uint8_t>(closed - static_cast<uint8_t>((closed + 31) >> 5));
        const uint8_t by = less(less(start, r.luma[x]), offset);
        const auto least = static_cast<uint8_t>((closed + 31) >> 5);
        const bool strand = (by > 0) & (by >= least);
        const uint8_t local = std::max(std::max(std::max(e[0][x], e[1][x]), std::max(e[2][x], e[3][x])), e[4][x]);
        eligible[i] = static_cast<uint8_t>((r.nearBackdrop[x] == 0) | (!strand & (static_cast<int16_t>(local) < localBelow)));
    }
}

// The closed luma's last step (vertical minimum) and the strand alpha: how
// much darker than that the pixel is, relative to it (a strand darkens the
// cloth by its share of the pixel, in proportion to the light on it). The
// chroma alpha: the excess over 5/8 of the largest in its 5×5
// neighbourhood (the subject's own colour beside a soft edge), or over the
// band where that is less, so an edge pixel takes about the share of the
// subject it holds instead of all of it. In a dark strand narrower than the
// closing the chroma is smeared over two pixels (cameras and JPEG keep it
// at half resolution) while the luma is sharp: there the chroma alpha is
// pulled half way down to the luma's. Runs (the row's part in one wide
// cell, at most 32 pixels) with neither a soft chroma nor a strand skip
// the divisions (and give what they would give), so the answer does not
// depend on where a run starts; a run in a cell with a wide soft region
// then looks for mixes with that region's strongest colour.
void FinalRow(const FinalRows& r, uint8_t* out, int n, const KeyChroma& k, std::vector<uint8_t>& soft, const WideReference& wide, int y,
              const SourceRow& source) {
    constexpr int RUN = WideReference::CELL;
    soft.resize(static_cast<size_t>(n) + RUN);  // whole runs of flags
    FinalRowQuick(r, soft.data(), out, n, static_cast<uint8_t>(k.strandOffset));
    std::fill(soft.begin() + n, soft.end(), uint8_t{0});
    // Runs of at most RUN pixels, within one cell each.
    const WideCell* cell = wide.CellsOfRow(y);
    for (int x0 = 0, end = std::min(n, wide.FirstCellEnd()); x0 < n; x0 = end, end = std::min(n, end + RUN), ++cell) {
        const int count = end - x0;
        uint64_t words[RUN / 8];
        if (count == RUN) {
            std::memcpy(words, soft.data() + x0, sizeof words);
        } else {
            uint8_t flags[RUN] = {};  // not the next cell's
            std::copy_n(soft.data() + x0, count, flags);
            std::memcpy(words, flags, sizeof words);
        }
        uint64_t any = 0;
        for (const uint64_t w : words) any |= w;
        if (any != 0) FinalRowSoft(r, x0, out, count, k.strandOffset, k.bandPerLuma, k.strandGain);
        if (cell->active) {
            uint8_t copied[3 * RUN], eligible[RUN];
            const uint8_t* rgb = source.row + static_cast<size_t>(x0) * 3;
            if (!source.sameSize || source.bpp != 3) {
                for (int i = 0; i < count; ++i) std::copy_n(source.Pixel(x0 + i), 3, copied + 3 * i);
                rgb = copied;
            }
            WideEligible(r, x0, eligible, count, static_cast<uint8_t>(k.strandOffset), WideLimit(*cell));
            WideRow(rgb, r.excess + x0, r.luma + x0, eligible, r.alpha + x0, out + x0, count, k, *cell);
        }
    }
}

int Mod(int a) { return a & (RING - 1); }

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
    const KeyChroma key = MakeKeyChroma(m.GetColor(FrameOperations::GreenscreenColor), m.GetFloat(FrameOperations::HueTolerance),
                                        m.GetFloat(FrameOperations::MinBrightness));
    const int sw = src->width(), sh = src->height(), bpp = BytesPerPixel(src->format());
    const uint8_t* sp = src->pixels();
    const auto srcStride = static_cast<size_t>(sw) * static_cast<size_t>(bpp);
    const bool sameSize = sw == tw && sh == th;
    const auto width = static_cast<size_t>(tw);

    auto sourceRowOf = [&](int y) {
        const int sy = sameSize ? y : std::min(sh - 1, static_cast<int>((static_cast<int64_t>(y) * sh + sh / 2) / th));
        return SourceRow{sp + static_cast<size_t>(sy) * srcStride, bpp, sw, tw, sameSize};
    };
    // Built afresh for each picture, in memory kept from the last. At
    // another size the sampled rows go through the row's own mapping.
    thread_local WideReference wideCells;
    thread_local std::vector<uint8_t> wideRow;
    const WideReference& wide = wideCells;  // the bands' threads read this thread's
    wideCells.Build(tw, th, bpp, key, [&](int y) -> const uint8_t* {
        const SourceRow row = sourceRowOf(y);
        if (sameSize) return row.row;
        wideRow.resize(width * static_cast<size_t>(bpp));
        for (int x = 0; x < tw; ++x) std::copy_n(row.Pixel(x), bpp, wideRow.data() + static_cast<size_t>(x) * static_cast<size_t>(bpp));
        return wideRow.data();
    });

    pass.ForBands(th, [&](int first, int end) {
        // Per stage a ring of rows: alpha, luma, horizontal maximum of the
        // backdrop luma, and the horizontal minimum of its vertical maximum.
        thread_local std::vector<uint8_t> alphaRing, lumaRing, maxRing, nearRing, minRing, backdrop, gathered;
        thread_local std::vector<int16_t> excessRing;
        thread_local std::vector<uint8_t> coarse, excessMaxRing, stateRing;
        stateRing.resize(RING * width);
        excessRing.resize(RING * width);
        coarse.resize(width);
        excessMaxRing.resize(RING * width);
        thread_local std::vector<uint8_t> soft;
        alphaRing.resize(RING * width);
        lumaRing.resize(RING * width);
        maxRing.resize(RING * width);
        minRing.resize(RING * width);
        backdrop.resize(width);
        nearRing.resize(RING * width);
        auto slot = [&](auto& ring, int y) { return ring.data() + static_cast<size_t>(Mod(y)) * width; };
        auto sourceRow = [&](int y) -> const uint8_t* {
            y = std::clamp(y, 0, th - 1);
            if (sameSize) return sp + static_cast<size_t>(y) * srcStride;
            // Another size: nearest source pixel.
            gathered.resize(width * static_cast<size_t>(bpp));
            const int sy = std::min(sh - 1, static_cast<int>((static_cast<int64_t>(y) * sh + sh / 2) / th));
            const uint8_t* srow = sp + static_cast<size_t>(sy) * srcStride;
            for (int x = 0; x < tw; ++x) {
                const int sx = std::min(sw - 1, static_cast<int>((static_cast<int64_t>(x) * sw + sw / 2) / tw));
                std::copy_n(srow + static_cast<size_t>(sx) * static_cast<size_t>(bpp), bpp,
                            gathered.data() + static_cast<size_t>(x) * static_cast<size_t>(bpp));
            }
            return gathered.data();
        };
        auto stageA = [&](int y) {
            const uint8_t* row = sourceRow(y);
            if (bpp == 4)
                ChromaRow4(row, slot(excessRing, y), coarse.data(), slot(stateRing, y), slot(alphaRing, y), slot(lumaRing, y), backdrop.data(), tw, key);
            else
                ChromaRow3(row, slot(excessRing, y), coarse.data(), slot(stateRing, y), slot(alphaRing, y), slot(lumaRing, y), backdrop.data(), tw, key);
            HorizontalMax5(backdrop.data(), slot(maxRing, y), tw);
            HorizontalMax5(coarse.data(), slot(excessMaxRing, y), tw);
        };
        auto stageB = [&](int y) {
            VerticalMax5(slot(maxRing, y - 2), slot(maxRing, y - 1), slot(maxRing, y), slot(maxRing, y + 1), slot(maxRing, y + 2),
                         slot(nearRing, y), tw);
            HorizontalMin5(slot(nearRing, y), slot(minRing, y), tw);
        };
        for (int y = first - 2 * RADIUS; y < first + 2 * RADIUS; ++y) stageA(y);
        for (int y = first - RADIUS; y < first + RADIUS; ++y) stageB(y);
        for (int y = first; y < end; ++y) {
            stageA(y + 2 * RADIUS);
            stageB(y + RADIUS);
            const FinalRows rows{{slot(minRing, y - 2), slot(minRing, y - 1), slot(minRing, y), slot(minRing, y + 1), slot(minRing, y + 2)},
                                 {slot(excessMaxRing, y - 2), slot(excessMaxRing, y - 1), slot(excessMaxRing, y),
                                  slot(excessMaxRing, y + 1), slot(excessMaxRing, y + 2)},
                                 slot(excessRing, y), slot(stateRing, y), slot(alphaRing, y), slot(lumaRing, y), slot(nearRing, y)};
            FinalRow(rows, dst + static_cast<size_t>(y) * width, tw, key, soft, wide, y, sourceRowOf(y));
        }
    });
}

}  // namespace cvx::kernels
