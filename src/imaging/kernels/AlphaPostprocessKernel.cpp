// Cleans the soft mask without touching fine detail: a pixel whose 5×5
// ring (the 16 pixels two steps away) is all backdrop sits in a speck of at
// most 3×3 pixels and becomes backdrop; one whose ring is all subject sits
// in a hole of at most 3×3 and becomes subject. A strand or an edge always
// crosses the ring, so thin hair, soft edges and motion blur pass as the
// detection made them. A filled hole stays a touch transparent, which tells
// the composite to take the key colour's spill out of it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/kernels/KeyKernels.h"
#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

constexpr int RADIUS = 2;
constexpr int RING = 8;                // rows of horizontal extremes kept (power of two)
constexpr uint8_t SPECK_BELOW = 48;    // a ring under this everywhere is backdrop
constexpr uint8_t HOLE_ABOVE = 208;    // a ring over this everywhere is subject
constexpr uint8_t FILLED_HOLE = 239;

// Horizontal 5-wide maximum or minimum of a row, edges clamped.
template <bool MAX>
CVX_KERNEL_INLINE void Horizontal5Body(const uint8_t* __restrict p, uint8_t* __restrict out, int n) {
    auto pick = [](uint8_t a, uint8_t b) { return MAX ? std::max(a, b) : std::min(a, b); };
    auto at = [&](int x) { return p[std::clamp(x, 0, n - 1)]; };
    const int head = std::min(n, RADIUS);
    for (int x = 0; x < head; ++x) out[x] = pick(pick(pick(at(x - 2), at(x - 1)), pick(at(x), at(x + 1))), at(x + 2));
    for (int x = RADIUS; x < n - RADIUS; ++x) out[x] = pick(pick(pick(p[x - 2], p[x - 1]), pick(p[x], p[x + 1])), p[x + 2]);
    for (int x = std::max(head, n - RADIUS); x < n; ++x)
        out[x] = pick(pick(pick(at(x - 2), at(x - 1)), pick(at(x), at(x + 1))), at(x + 2));
}
CVX_KERNEL_ROW void Max5(const uint8_t* __restrict p, uint8_t* __restrict out, int n) { Horizontal5Body<true>(p, out, n); }
CVX_KERNEL_ROW void Min5(const uint8_t* __restrict p, uint8_t* __restrict out, int n) { Horizontal5Body<false>(p, out, n); }
void Extremes5(const uint8_t* p, uint8_t* hi, uint8_t* lo, int n) {
    Max5(p, hi, n);
    Min5(p, lo, n);
}

// Vertical 3-high maximum and minimum of the rows above, at and below.
CVX_KERNEL_ROW void Column3(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
                            uint8_t* __restrict hi, uint8_t* __restrict lo, int n) {
    for (int x = 0; x < n; ++x) {
        hi[x] = std::max(std::max(a[x], b[x]), c[x]);
        lo[x] = std::min(std::min(a[x], b[x]), c[x]);
    }
}

// The ring's extremes from the rows two above and below (5 wide) and the
// columns two left and right (3 high; `colHi` and `colLo` padded by two
// repeated pixels on each side), then the rule.
CVX_KERNEL_ROW void CleanRow(const uint8_t* __restrict raw, const uint8_t* __restrict hiTop, const uint8_t* __restrict loTop,
                             const uint8_t* __restrict hiBottom, const uint8_t* __restrict loBottom,
                             const uint8_t* __restrict colHi, const uint8_t* __restrict colLo, uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        const uint8_t hi = std::max(std::max(hiTop[x], hiBottom[x]), std::max(colHi[x], colHi[x + 2 * RADIUS]));
        const uint8_t lo = std::min(std::min(loTop[x], loBottom[x]), std::min(colLo[x], colLo[x + 2 * RADIUS]));
        uint8_t v = raw[x];
        v = hi < SPECK_BELOW ? uint8_t{0} : v;
        v = lo > HOLE_ABOVE ? std::max(v, FILLED_HOLE) : v;
        out[x] = v;
    }
}

}  // namespace

void AlphaPostprocessPass(PassContext& pass) {
    const PictureData* src = pass.source.pixels();
    PictureData& out = pass.target.picture();
    const int tw = out.width(), th = out.height();
    uint8_t* dst = out.pixels();
    if (!src) {
        std::fill(dst, dst + out.LevelByteSize(0), uint8_t{255});
        return;
    }
    const int sw = src->width(), sh = src->height(), bpp = BytesPerPixel(src->format());
    const uint8_t* sp = src->pixels();
    const bool sameSize = sw == tw && sh == th && bpp == 1;
    const auto width = static_cast<size_t>(tw);

    pass.ForBands(th, [&](int first, int end) {
        thread_local std::vector<uint8_t> hiRing, loRing, colHi, colLo;
        thread_local std::vector<std::vector<uint8_t>> gathered;
        hiRing.resize(RING * width);
        loRing.resize(RING * width);
        colHi.resize(width + 2 * RADIUS);
        colLo.resize(width + 2 * RADIUS);
        gathered.resize(RING);
        auto slot = [&](std::vector<uint8_t>& ring, int y) { return ring.data() + static_cast<size_t>(y & (RING - 1)) * width; };
        // Row y of the mask at the target's size (edge rows repeat).
        auto maskRow = [&](int y) -> const uint8_t* {
            y = std::clamp(y, 0, th - 1);
            if (sameSize) return sp + static_cast<size_t>(y) * width;
            std::vector<uint8_t>& row = gathered[static_cast<size_t>(y & (RING - 1))];
            row.resize(width);
            const int sy = std::min(sh - 1, static_cast<int>((static_cast<int64_t>(y) * sh + sh / 2) / th));
            for (int x = 0; x < tw; ++x) {  // nearest source pixel; first channel of a wider source
                const int sx = std::min(sw - 1, static_cast<int>((static_cast<int64_t>(x) * sw + sw / 2) / tw));
                row[static_cast<size_t>(x)] =
                    sp[(static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * static_cast<size_t>(bpp)];
            }
            return row.data();
        };
        for (int y = first - RADIUS; y < first + RADIUS; ++y) Extremes5(maskRow(y), slot(hiRing, y), slot(loRing, y), tw);
        for (int y = first; y < end; ++y) {
            Extremes5(maskRow(y + RADIUS), slot(hiRing, y + RADIUS), slot(loRing, y + RADIUS), tw);
            Column3(maskRow(y - 1), maskRow(y), maskRow(y + 1), colHi.data() + RADIUS, colLo.data() + RADIUS, tw);
            for (int i = 0; i < RADIUS; ++i) {
                colHi[static_cast<size_t>(i)] = colHi[RADIUS];
                colLo[static_cast<size_t>(i)] = colLo[RADIUS];
                colHi[width + RADIUS + static_cast<size_t>(i)] = colHi[width + RADIUS - 1];
                colLo[width + RADIUS + static_cast<size_t>(i)] = colLo[width + RADIUS - 1];
            }
            CleanRow(maskRow(y), slot(hiRing, y - RADIUS), slot(loRing, y - RADIUS), slot(hiRing, y + RADIUS),
                     slot(loRing, y + RADIUS), colHi.data(), colLo.data(), dst + static_cast<size_t>(y) * width, tw);
        }
    });
}

}  // namespace cvx::kernels
