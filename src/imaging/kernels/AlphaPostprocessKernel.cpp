// A 5×5 box average of the raw mask pushed through a ramp of slope 2
// centred on one half. Specks and holes up to about two pixels across
// average out below or above the ramp and vanish; straight edges stay where
// they were and get soft pixels. A box also fills narrow notches of backdrop
// (where a figure's head meets its body), which would show as pure key
// colour: so a pixel the raw mask calls backdrop is held down by how much
// backdrop surrounds it (3×3), which spares one- and two-pixel holes.
// Separable: horizontal sums per row, then sums of such rows, kept in rings
// per band.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "imaging/kernels/KeyKernels.h"
#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

constexpr int RADIUS = 2;
constexpr int TAPS = 2 * RADIUS + 1;
constexpr int NEAR_TAPS = 3;
constexpr int16_t SPILL_MARK = 239;  // at most this where the raw mask says backdrop

CVX_KERNEL_ROW void HorizontalSum(const uint8_t* __restrict p, uint16_t* __restrict out, int n) {
    auto at = [&](int x) -> uint16_t { return p[std::clamp(x, 0, n - 1)]; };
    const int edge = std::min(n, RADIUS);
    for (int x = 0; x < edge; ++x) out[x] = static_cast<uint16_t>(at(x - 2) + at(x - 1) + at(x) + at(x + 1) + at(x + 2));
    for (int x = RADIUS; x < n - RADIUS; ++x)
        out[x] = static_cast<uint16_t>(p[x - 2] + p[x - 1] + p[x] + p[x + 1] + p[x + 2]);
    for (int x = std::max(edge, n - RADIUS); x < n; ++x)
        out[x] = static_cast<uint16_t>(at(x - 2) + at(x - 1) + at(x) + at(x + 1) + at(x + 2));
}

// Horizontal 3-sums of the backdrop amount (255 − mask).
CVX_KERNEL_ROW void HorizontalBackdropSum(const uint8_t* __restrict p, uint16_t* __restrict out, int n) {
    auto at = [&](int x) -> uint16_t { return static_cast<uint16_t>(255 - p[std::clamp(x, 0, n - 1)]); };
    out[0] = static_cast<uint16_t>(at(-1) + at(0) + at(1));
    for (int x = 1; x < n - 1; ++x) out[x] = static_cast<uint16_t>(765 - p[x - 1] - p[x] - p[x + 1]);
    if (n > 1) out[n - 1] = static_cast<uint16_t>(at(n - 2) + at(n - 1) + at(n));
}

// Where the raw mask says backdrop, the output is at most 382 − b/4 with b
// the 3×3 backdrop sum (0 from six backdrop pixels), and never fully
// subject: a filled hole stays a touch transparent, which tells the
// composite to take the key colour's spill out of it.
CVX_KERNEL_ROW void HoldDownBackdrop(const uint8_t* __restrict raw, const uint16_t* __restrict b0,
                                     const uint16_t* __restrict b1, const uint16_t* __restrict b2,
                                     uint8_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        // 16-bit signed throughout: the sums are at most 2295.
        const auto sum = static_cast<int16_t>(b0[x] + b1[x] + b2[x]);
        const int16_t cap = std::clamp<int16_t>(static_cast<int16_t>(382 - (sum >> 2)), 0, SPILL_MARK);
        const int16_t held = std::min<int16_t>(out[x], cap);
        out[x] = static_cast<uint8_t>(raw[x] < 128 ? held : out[x]);
    }
}

// out = clamp(2·A − ½) with A the box average (sum / (25·255)), in 0..255:
// (4·sum − 6375) / 50, as a 16-bit high multiply (1311 / 65536 ≈ 1 / 50).
CVX_KERNEL_ROW void VerticalSumAndRamp(const std::array<const uint16_t*, TAPS>& rows, uint8_t* __restrict out, int n) {
    const uint16_t* __restrict r0 = rows[0];
    const uint16_t* __restrict r1 = rows[1];
    const uint16_t* __restrict r2 = rows[2];
    const uint16_t* __restrict r3 = rows[3];
    const uint16_t* __restrict r4 = rows[4];
    for (int x = 0; x < n; ++x) {
        const auto sum4 = static_cast<uint16_t>(4 * (r0[x] + r1[x] + r2[x] + r3[x] + r4[x]));
        const auto above = static_cast<uint16_t>(std::max<uint16_t>(sum4, 6375) - 6375);
        const auto v = static_cast<uint16_t>((static_cast<uint32_t>(above) * 1311u) >> 16);
        out[x] = static_cast<uint8_t>(std::min<uint16_t>(v, 255));
    }
}

int Mod(int a, int m) { return ((a % m) + m) % m; }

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

    pass.ForBands(th, [&](int first, int end) {
        thread_local std::vector<uint16_t> ring, nearRing;
        thread_local std::vector<uint8_t> gathered;
        ring.resize(static_cast<size_t>(TAPS) * static_cast<size_t>(tw));
        nearRing.resize(static_cast<size_t>(NEAR_TAPS) * static_cast<size_t>(tw));
        gathered.resize(static_cast<size_t>(tw));
        auto slot = [&](int y) { return ring.data() + static_cast<size_t>(Mod(y, TAPS)) * static_cast<size_t>(tw); };
        auto nearSlot = [&](int y) {
            return nearRing.data() + static_cast<size_t>(Mod(y, NEAR_TAPS)) * static_cast<size_t>(tw);
        };
        // Row y of the mask at the target's size (edge rows repeat).
        auto sumRow = [&](int y) {
            y = std::clamp(y, 0, th - 1);
            const uint8_t* row;
            if (sameSize) {
                row = sp + static_cast<size_t>(y) * static_cast<size_t>(tw);
            } else {  // nearest source pixel; first channel of a wider source
                const int sy = std::min(sh - 1, static_cast<int>((static_cast<int64_t>(y) * sh + sh / 2) / th));
                for (int x = 0; x < tw; ++x) {
                    const int sx = std::min(sw - 1, static_cast<int>((static_cast<int64_t>(x) * sw + sw / 2) / tw));
                    gathered[static_cast<size_t>(x)] =
                        sp[(static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * static_cast<size_t>(bpp)];
                }
                row = gathered.data();
            }
            return row;
        };
        for (int y = first - RADIUS; y < first + RADIUS; ++y) HorizontalSum(sumRow(y), slot(y), tw);
        for (int y = first - 1; y < first + 1; ++y) HorizontalBackdropSum(sumRow(y), nearSlot(y), tw);
        for (int y = first; y < end; ++y) {
            HorizontalSum(sumRow(y + RADIUS), slot(y + RADIUS), tw);
            HorizontalBackdropSum(sumRow(y + 1), nearSlot(y + 1), tw);
            uint8_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(tw);
            VerticalSumAndRamp({slot(y - 2), slot(y - 1), slot(y), slot(y + 1), slot(y + 2)}, row, tw);
            HoldDownBackdrop(sumRow(y), nearSlot(y - 1), nearSlot(y), nearSlot(y + 1), row, tw);
        }
    });
}

}  // namespace cvx::kernels
