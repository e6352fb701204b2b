#include "imaging/kernels/KeyWideReference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gpu/KernelTargets.h"

namespace cvx::kernels {

namespace {

constexpr int SPREAD = 2;  // cells each way
// A cell is looked at closely when the strongest colour it holds itself
// (its cloth aside) lies between 1/8 and 3/4 of the strongest around it:
// a soft region, not the solid subject and not bare cloth.
constexpr int ACTIVE_LOW8 = 1, ACTIVE_HIGH8 = 6;
// Mixes: the pixel's chroma within 1/8 of its size plus the noise (six
// levels, in eighths) of the line from the key to the strongest colour.
constexpr int LINE_NOISE = 48;
// The wide reference takes over fully under 0.55 of the strongest colour
// and not at all from 0.7: a subject's own spill and shading stay above
// that, and a blur's half-covered pixels lie below it.
constexpr float FULL_BELOW = 0.55f, NONE_FROM = 0.7f;

int Strength(const ChromaPoint& p) { return p.towardsGrey + p.across; }

}  // namespace

ChromaPoint MeasureChroma(const uint8_t* rgb, const KeyChroma& k) {
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    const int along = k.along[0] * r + k.along[1] * g + k.along[2] * b;
    const int across = k.across[0] * r + k.across[1] * g + k.across[2] * b;
    ChromaPoint p;
    p.towardsGrey = static_cast<int16_t>(std::max(-along, 0));
    p.across = static_cast<int16_t>(std::abs(across));
    p.luma = static_cast<uint8_t>((k.luma[0] * r + k.luma[1] * g + k.luma[2] * b) >> 8);
    return p;
}

void WideReference::Resize(int width, int height) {
    // A cell boundary at the centre.
    shiftX_ = (CELL - (width / 2) % CELL) % CELL;
    shiftY_ = (CELL - (height / 2) % CELL) % CELL;
    columns_ = (width + shiftX_ + CELL - 1) / CELL;
    rows_ = (height + shiftY_ + CELL - 1) / CELL;
    const auto n = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cells_.assign(n, WideCell{});  // no allocation once the size is known
    spread_.resize(n);
    own_.assign(n, 0);
}

void WideReference::SampleRow(int cy, const uint8_t* row, int width, int bpp, int firstX, const KeyChroma& k) {
    // Each cell's samples of the row gathered in registers, then stored
    // once; without branches, as the samples' outcomes are as good as random.
    WideCell* cells = cells_.data() + static_cast<size_t>(cy) * static_cast<size_t>(columns_);
    int16_t* own = own_.data() + static_cast<size_t>(cy) * static_cast<size_t>(columns_);
    // The samples first, in a loop of loads alone, so that their cache
    // misses overlap.
    gathered_.resize(static_cast<size_t>(width / STEP + 1) * 3);
    uint8_t* samples = gathered_.data();
    for (int x = firstX, i = 0; x < width; x += STEP, i += 3)
        std::copy_n(row + static_cast<size_t>(x) * static_cast<size_t>(bpp), 3, samples + i);
    int cx = (firstX + shiftX_) / CELL;
    WideCell c = cells[cx];
    int ownHere = own[cx];
    for (int x = firstX, i = 0; x < width; x += STEP, i += 3) {
        const int at = (x + shiftX_) / CELL;
        if (at != cx) {
            cells[cx] = c;
            own[cx] = static_cast<int16_t>(ownHere);
            cx = at;
            c = cells[cx];
            ownHere = own[cx];
        }
        const uint8_t* rgb = samples + i;
        const ChromaPoint p = MeasureChroma(rgb, k);
        const int strength = Strength(p);
        const int inner = k.inner[0] * rgb[0] + k.inner[1] * rgb[1] + k.inner[2] * rgb[2];
        const int excess = std::max(strength - inner, 0);
        const int band = std::max((k.bandPerLuma * p.luma) >> 4, 4);
        const int value = std::max({rgb[0], rgb[1], rgb[2]});
        const bool cloth = (2 * excess < band) & (value > k.floorValue);
        c.cloth = std::max<uint8_t>(c.cloth, cloth ? p.luma : uint8_t{0});
        ownHere = std::max(ownHere, cloth ? 0 : strength);  // bare cloth holds none
        const bool stronger = strength > Strength(c.strongest);
        c.strongest.towardsGrey = stronger ? p.towardsGrey : c.strongest.towardsGrey;
        c.strongest.across = stronger ? p.across : c.strongest.across;
        c.strongest.luma = stronger ? p.luma : c.strongest.luma;
    }
    cells[cx] = c;
    own[cx] = static_cast<int16_t>(ownHere);
}

void WideReference::Spread() {
    auto index = [&](int cx, int cy) { return static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx); };
    auto merge = [](WideCell& into, const WideCell& from) {
        const bool stronger = Strength(from.strongest) > Strength(into.strongest);
        into.strongest.towardsGrey = stronger ? from.strongest.towardsGrey : into.strongest.towardsGrey;
        into.strongest.across = stronger ? from.strongest.across : into.strongest.across;
        into.strongest.luma = stronger ? from.strongest.luma : into.strongest.luma;
        into.cloth = std::max(into.cloth, from.cloth);
    };
    for (int cy = 0; cy < rows_; ++cy)
        for (int cx = 0; cx < columns_; ++cx) {
            WideCell c = cells_[index(cx, cy)];
            for (int dx = std::max(0, cx - SPREAD); dx <= std::min(columns_ - 1, cx + SPREAD); ++dx) merge(c, cells_[index(dx, cy)]);
            spread_[index(cx, cy)] = c;
        }
    for (int cy = 0; cy < rows_; ++cy)
        for (int cx = 0; cx < columns_; ++cx) {
            WideCell c = spread_[index(cx, cy)];
            for (int dy = std::max(0, cy - SPREAD); dy <= std::min(rows_ - 1, cy + SPREAD); ++dy) merge(c, spread_[index(cx, dy)]);
            const int strongest = Strength(c.strongest), own = own_[index(cx, cy)];
            c.active = c.cloth > 0 && 8 * own >= ACTIVE_LOW8 * strongest && 8 * own < ACTIVE_HIGH8 * strongest;
            cells_[index(cx, cy)] = c;
        }
}

namespace {

// The pixels' place against the key, as the detection's row measures it.
CVX_KERNEL_INLINE void ChromaOfRun(const uint8_t* __restrict rgb, int16_t* __restrict towardsGrey, int16_t* __restrict across,
                                   int16_t* __restrict luma, int n, const KeyChroma& k) {
    const int16_t a0 = k.along[0], a1 = k.along[1], a2 = k.along[2];
    const int16_t c0 = k.across[0], c1 = k.across[1], c2 = k.across[2];
    const int16_t l0 = k.luma[0], l1 = k.luma[1], l2 = k.luma[2];
    for (int i = 0; i < n; ++i) {
        const int16_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        const auto along = static_cast<int16_t>(a0 * r + a1 * g + a2 * b);
        const auto ac = static_cast<int16_t>(c0 * r + c1 * g + c2 * b);
        towardsGrey[i] = static_cast<int16_t>(along < 0 ? -along : 0);
        across[i] = static_cast<int16_t>(ac < 0 ? -ac : ac);
        luma[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(l0 * r + l1 * g + l2 * b) >> 8));
    }
}

CVX_KERNEL_INLINE void WideRowBody(const uint8_t* __restrict rgb, const int16_t* __restrict excess, const uint8_t* __restrict luma,
                                   const uint8_t* __restrict eligible, const uint8_t* __restrict dark, uint8_t* __restrict out, int n,
                                   const KeyChroma& k, const WideCell& c) {
    constexpr int MAX_RUN = WideReference::CELL;
    int16_t tgs[MAX_RUN], acs[MAX_RUN], ys[MAX_RUN];
    n = std::min(n, MAX_RUN);
    ChromaOfRun(rgb, tgs, acs, ys, n, k);
    const auto bandPerLuma = static_cast<float>(k.bandPerLuma) / 16;
    const auto TG = static_cast<float>(c.strongest.towardsGrey), AC = static_cast<float>(c.strongest.across);
    const float D = TG + AC, YR = static_cast<float>(c.strongest.luma), C = static_cast<float>(c.cloth);
    const float limit = NONE_FROM * D, gain = 255.0f * (NONE_FROM - FULL_BELOW), least = (NONE_FROM - FULL_BELOW) * D;
    for (int i = 0; i < n; ++i) {
        const auto tg = static_cast<float>(tgs[i]), ac = static_cast<float>(acs[i]), y = static_cast<float>(ys[i]);
        const float d = tg + ac;
        const auto e = static_cast<float>(excess[i]);
        const float band = std::max(std::floor(bandPerLuma * static_cast<float>(luma[i])), 4.0f);
        // On the line from the key to the strongest colour in the chroma plane.
        const float cross = tg * AC - ac * TG;
        const bool onLine = std::fabs(cross) <= D * (d * 0.125f + static_cast<float>(LINE_NOISE));
        // Lit as a mix with the cloth (both sides times D): the rest of the
        // light comes from cloth of about the brightness around. A shade
        // of the strongest colour lies on the same line but lacks it.
        const float rest = y * D - d * YR, cloth = (D - d) * C;
        const bool lit = (rest >= 0.85f * cloth - 4 * D) & (rest <= 1.3f * cloth + 8 * D);
        const float room = limit - d;  // > 0 below the strength left alone
        const bool mix = (e > std::floor(band * 0.0625f)) & (eligible[i] != 0) & onLine & lit & (room > 0);
        const float wide = std::max(static_cast<float>(dark[i]), gain * e / std::max(room, least)) + 0.5f;
        const auto value = static_cast<uint8_t>(std::min(wide, 255.0f));
        out[i] = mix ? std::min(out[i], value) : out[i];
    }
}

}  // namespace

CVX_KERNEL_ROW void WideRow(const uint8_t* __restrict rgb, const int16_t* __restrict excess, const uint8_t* __restrict luma,
                            const uint8_t* __restrict eligible, const uint8_t* __restrict dark, uint8_t* __restrict out, int n,
                            const KeyChroma& k, const WideCell& c) {
    WideRowBody(rgb, excess, luma, eligible, dark, out, n, k, c);
}

int WideLimit(const WideCell& c) { return static_cast<int>(NONE_FROM * static_cast<float>(Strength(c.strongest))); }

}  // namespace cvx::kernels
