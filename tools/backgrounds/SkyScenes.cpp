// Open skies: a summer sky over meadows, and a sunset over layered hills.
#include <cmath>

#include "backgrounds/Props.h"
#include "backgrounds/Scenes.h"

namespace bg {
namespace {

// Paints two skies from back to front: a gradient, a glow and sun disc, and noise streaks, then
// clouds and meadows or hills and birds. Later layers cover earlier ones, so the order of the
// calls sets the depth. Solid shapes are given to the canvas as signed distances, with a colour or
// a colour function. Each scene makes its own generator from a fixed number and draws from it in
// sequence, so adding or moving a draw changes the shapes that follow it.
struct Puff {
    float dx, dy, r;
};

// A cumulus cloud: round puffs on a flat base, lit from above, with a
// fluffy edge from noise.
void Cloud(Canvas& c, Rng& rng, float cx, float cy, float size, float opacity, Rgb lit, Rgb shade, uint32_t seed) {
    std::vector<Puff> puffs;
    const int n = 5 + static_cast<int>(rng.Unit() * 3);
    // With n = 5, u runs -0.8, -0.4, 0, 0.4, 0.8. Before the random factor the middle radius is
    // 0.58 of size and the outer ones about 0.39, which gives the domed outline.
    for (int i = 0; i < n; ++i) {
        const float u = (Fi(i) + 0.5f) / Fi(n) * 2.0f - 1.0f;  // -1 .. 1 across the cloud
        const float r = size * (0.28f + 0.30f * (1.0f - u * u)) * rng.Range(0.8f, 1.2f);
        // Centres sit above cy by about half a radius, so a typical puff still reaches below the
        // base and gets cut flat there.
        puffs.push_back({u * size * 0.95f, -r * 0.55f + rng.Range(-0.05f, 0.05f) * size, r});
    }
    const float base = cy + size * 0.12f;
    auto sdf = [&](float x, float y) {
        // The huge start value makes the first SmoothUnion return the first puff unchanged.
        float d = 1e9f;
        for (const Puff& p : puffs) d = SmoothUnion(d, Circle(x, y, cx + p.dx, cy + p.dy, p.r), size * 0.12f);
        // Taking the larger distance keeps only what lies above the base. The noise is added after
        // this cut, so the flat underside wobbles a little too.
        d = std::max(d, y - base);
        return d + Fbm(x / (size * 0.3f), y / (size * 0.3f), 3, seed) * size * 0.07f;
    };
    auto color = [&](float x, float y) {
        // v goes from 0 at 0.9 of size above cy to 1 at 0.2 below it. Shading starts at v = 0.35,
        // so the crown keeps the pure lit colour.
        const float v = Clamp01((y - (cy - size * 0.9f)) / (size * 1.1f));
        const float puffShade = 0.5f + 0.5f * Fbm(x / (size * 0.35f), y / (size * 0.35f), 2, seed + 7);
        return Mix(lit, shade, SmoothStep(0.35f, 1.0f, v) * (0.75f + 0.25f * puffShade));
    };
    c.Paint(c.Around(cx, cy - size * 0.3f, size * 1.8f, size * 1.1f), sdf, color, opacity, size * 0.05f + 2.0f);
}

}  // namespace

void PaintSky(Canvas& c) {
    Rng rng(11);
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x2F6BC9)}, {0.45f, Hex(0x6FA8E8)}, {0.78f, Hex(0xC4E0F6)}, {1.0f, Hex(0xE4F1FA)}}, y / c.h());
    });
    c.Glow(c.w() * 0.82f, c.h() * 0.16f, 90, Rgb{1.0f, 0.93f, 0.75f}, 0.55f);
    c.Fill(c.Around(c.w() * 0.82f, c.h() * 0.16f, 50, 50),
           [&](float x, float y) { return Circle(x, y, c.w() * 0.82f, c.h() * 0.16f, 46); }, Rgb{1.0f, 0.99f, 0.93f}, 1, 2);
    // High thin streaks, then clouds from far (small, pale) to near.
    c.Shade(Box{0, 0, c.width(), static_cast<int>(c.h() * 0.5f)}, [&](float x, float y, Rgb& o) {
        // Dividing x by ten times as much as y stretches the noise into horizontal streaks.
        const float n = Fbm(x / 600.0f, y / 60.0f, 5, 3);
        // The last factor falls to zero at half height, where the box ends, so no seam shows.
        const float a = SmoothStep(0.15f, 0.6f, n) * 0.35f * (1.0f - y / (c.h() * 0.5f));
        o = Mix(o, Rgb{1, 1, 1}, a);
    });
    const Rgb lit{1, 1, 1}, shade = Hex(0xAFC2DC);
    const float far[][3] = {{0.12f, 0.55f, 55}, {0.36f, 0.6f, 45}, {0.62f, 0.57f, 60}, {0.9f, 0.62f, 40}};
    // The shade is mixed halfway to a colour of the sky gradient, which with the lower opacity
    // makes these clouds sink into the haze.
    for (const auto& f : far) Cloud(c, rng, c.w() * f[0], c.h() * f[1], f[2], 0.75f, lit, Mix(shade, Hex(0xC4E0F6), 0.5f), 20);
    const float near[][3] = {{0.2f, 0.3f, 150}, {0.55f, 0.42f, 120}, {0.85f, 0.36f, 170}, {0.02f, 0.5f, 100}};
    for (const auto& f : near) Cloud(c, rng, c.w() * f[0], c.h() * f[1], f[2], 0.97f, lit, shade, 30);
    // Meadows: a far ridge in haze, a near one in full colour.
    c.FillBelow([&](float x) { return HillLine(x, c.h() * 0.80f, 40, 500, 5) + 18 * std::sin(x / 260); },
                [&](float, float, float depth) { return Mix(Hex(0x8CC06E), Hex(0x6FAA55), Clamp01(depth / 120)); });
    // Must follow the far ridge, which it overlaps.
    c.FillBelow([&](float x) { return HillLine(x, c.h() * 0.89f, 45, 700, 6) - 30 * std::sin(x / 420 + 1); },
                [&](float x, float y, float depth) {
                    // Blue gets half the grass noise, so bright flecks lean towards yellow.
                    const float grass = Fbm(x / 14, y / 5, 3, 8) * 0.06f;
                    return Mix(Hex(0x5FA544), Hex(0x3E8030), Clamp01(depth / 140)) + Rgb{grass, grass, grass * 0.5f};
                });
}

void PaintSunset(Canvas& c) {
    Rng rng(12);
    // The sky's bend, the glow and the disc share this centre. The first hill line has its base
    // just below it, at 0.62 of the height, so the hills painted later cover the lower part of the
    // disc.
    const float sunX = c.w() * 0.5f, sunY = c.h() * 0.6f;
    const std::vector<Stop> sky{{0.0f, Hex(0x231A4D)}, {0.25f, Hex(0x5B2B6E)}, {0.45f, Hex(0xC2456B)},
                                {0.58f, Hex(0xF2804A)}, {0.68f, Hex(0xFFC46B)}, {1.0f, Hex(0xFFE3A0)}};
    c.Shade([&](float x, float y, Rgb& o) {
        // The horizon glow bends up around the sun.
        const float dx = (x - sunX) / c.w();
        // At the left and right edges dx is 0.5, which adds 0.0875: a colour appears there about
        // 9% of the height further up than at the sun.
        o = Gradient(sky, y / c.h() + dx * dx * 0.35f);
    });
    c.Glow(sunX, sunY, 160, Rgb{1.0f, 0.75f, 0.4f}, 0.55f);
    c.Fill(c.Around(sunX, sunY, 120, 120), [&](float x, float y) { return Circle(x, y, sunX, sunY, 105); },
           Hex(0xFFF1C4), 1, 2);
    // Long thin clouds lit pink from below.
    c.Shade(Box{0, 0, c.width(), static_cast<int>(c.h() * 0.6f)}, [&](float x, float y, Rgb& o) {
        const float n = Fbm(x / 700.0f, y / 35.0f, 5, 41);
        // The second factor keeps the top 5% of the picture free of clouds and reaches full
        // strength at 30%.
        const float band = SmoothStep(0.1f, 0.45f, n) * SmoothStep(0.05f, 0.3f, y / c.h());
        const Rgb under = Mix(Hex(0xFF9A7A), Hex(0x6A2E6A), Clamp01(1.0f - y / (c.h() * 0.55f)));
        o = Mix(o, under, band * 0.8f);
    });
    // Hills from far (hazy, warm) to near (dark violet).
    const Rgb hills[] = {Hex(0xC0607A), Hex(0x8A3F6A), Hex(0x552B55), Hex(0x2C1734)};
    // Bases are fractions of the height, while the amplitudes below are pixels. The four arrays
    // are read with the same index and must stay equally long.
    const float bases[] = {0.62f, 0.70f, 0.79f, 0.90f};
    const float amps[] = {70, 100, 120, 100};
    for (int i = 0; i < 4; ++i) {
        const Rgb col = hills[i];
        c.FillBelow([&](float x) { return HillLine(x, c.h() * bases[i], amps[i], 380.0f + Fi(i) * 160.0f, 60u + static_cast<uint32_t>(i)); },
                    [&](float, float, float depth) { return Mix(col + Rgb{0.06f, 0.04f, 0.02f}, col, Clamp01(depth / 50)); });
    }
    // A few birds.
    for (int i = 0; i < 5; ++i) {
        const float bx = c.w() * rng.Range(0.25f, 0.45f), by = c.h() * rng.Range(0.28f, 0.42f), s = rng.Range(7, 13);
        c.Fill(c.Around(bx, by, s * 1.2f, s),
               [&](float x, float y) {
                   // wing is 0 at the body and 1 at a tip, so the sine draws one arch on each
                   // side. With s = 10, the arch peaks 5 pixels above by at 5 pixels from the
                   // middle. Past the tip, the added 100 puts the point outside the shape.
                   const float wing = std::abs(x - bx) / s;
                   return std::abs(y - (by - s * 0.5f * std::sin(std::min(wing, 1.0f) * PI))) - 1.1f + (wing > 1.0f ? 100.0f : 0.0f);
               },
               Hex(0x2C1734), 0.9f);
    }
}

}  // namespace bg
