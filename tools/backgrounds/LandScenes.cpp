// Landscapes: a misty fir forest, a snowy winter valley, desert dunes.
#include <algorithm>
#include <cmath>

#include "backgrounds/Props.h"
#include "backgrounds/Scenes.h"

namespace bg {
namespace {

// Rows of firs from far to near; each row fades into the mist colour.
void ForestRows(Canvas& c, Rng& rng, int rows, float firstBase, float lastBase, Rgb mist, Rgb nearBody,
                Rgb nearShade, float snow, Rgb ground, uint32_t seed) {
    // Rows are painted back to front, so each one covers whatever the row behind shows below its
    // ground line. rows must be at least 2, because depth divides by rows - 1; the 5 rows
    // PaintForest asks for give depths of 0, 0.25, 0.5, 0.75 and 1.
    for (int row = 0; row < rows; ++row) {
        const float depth = Fi(row) / Fi(rows - 1);  // 0 far .. 1 near
        const float haze = 1.0f - depth;
        const float base = Lerp(firstBase, lastBase, std::pow(depth, 1.3f));
        // Squaring the depth keeps distant rows small and lets the last ones shoot up: five rows
        // give heights of 70, about 94, 167.5, about 289 and 460 pixels, before each tree's own
        // variation.
        const float treeH = Lerp(70, 460, depth * depth);
        const Rgb body = Mix(nearBody, mist, haze * 0.85f);
        const Rgb shade = Mix(nearShade, mist, haze * 0.85f);
        const Rgb rowGround = Mix(ground, mist, haze * 0.85f);
        const uint32_t rowSeed = seed + static_cast<uint32_t>(row) * 17u;
        auto groundLine = [&](float x) { return HillLine(x, base, 20 + depth * 30, 500, rowSeed); };
        float x = -rng.Range(0, treeH * 0.3f);
        std::vector<std::pair<float, float>> trees;
        const bool nearest = row == rows - 1;
        // A fir's lowest tier reaches 0.30 of its height to each side. Starting up to that far
        // outside the canvas and running on that far beyond it lets the edges cut through trees
        // instead of leaving bare strips.
        while (x < c.w() + treeH * 0.3f) {
            // The nearest row leaves the middle open for whoever stands in front.
            const bool inMiddle = std::abs(x - c.w() * 0.5f) < c.w() * 0.2f;
            if (!(nearest && inMiddle)) trees.push_back({x, treeH * rng.Range(0.7f, 1.2f)});
            x += treeH * (nearest ? rng.Range(0.3f, 0.55f) : rng.Range(0.2f, 0.45f));
        }
        for (const auto& [tx, th] : trees) {
            PineStyle style{body, shade, Mix(Hex(0x3B2A20), mist, haze * 0.85f), snow * (0.6f + 0.4f * depth),
                            Mix(Rgb{1, 1, 1}, mist, haze * 0.5f)};
            // The foot goes 6% of the tree's height below the ground line, and the fill that
            // follows hides it; a 460 pixel fir is sunk by about 28 pixels. Filling first would
            // leave the trunk ends standing on top of the ground.
            PineTree(c, tx, groundLine(tx) + th * 0.06f, th, style);
        }
        c.FillBelow(groundLine, [&](float, float, float d) { return Mix(rowGround, rowGround * 0.85f, Clamp01(d / 200)); });
        // Mist between the rows.
        c.Shade([&](float, float y, Rgb& o) {
            // The veil is thickest at the row's foot: 0.27 for the farthest row, 0.05 for the
            // nearest. It lies over everything painted so far, so distant rows gather more mist
            // from each later pass that reaches them.
            const float m = SmoothStep(base - treeH * 0.6f, base + 30, y) * (0.22f * haze + 0.05f);
            o = Mix(o, mist, m);
        });
    }
}

}  // namespace

void PaintForest(Canvas& c) {
    Rng rng(21);
    const Rgb mist = Hex(0xCFE3D6);
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x8EC3C9)}, {0.5f, Hex(0xD7EBDA)}, {1.0f, Hex(0xF2F4DA)}}, y / c.h());
    });
    c.Glow(c.w() * 0.25f, c.h() * 0.2f, 110, Rgb{1.0f, 0.96f, 0.8f}, 0.3f);
    ForestRows(c, rng, 5, c.h() * 0.5f, c.h() * 0.93f, mist, Hex(0x1F5A3A), Hex(0x143F2B), 0.0f, Hex(0x2F6B35), 210);
    // A meadow in front, with a few flowers.
    auto meadow = [&](float x) { return HillLine(x, c.h() * 0.91f, 30, 600, 230); };
    c.FillBelow(meadow, [&](float x, float y, float d) {
        const float grass = Fbm(x / 9.0f, y / 3.0f, 3, 231) * 0.05f;
        return Mix(Hex(0x7DB856), Hex(0x4E8F3A), Clamp01(d / 110)) + Rgb{grass, grass, grass * 0.3f};
    });
    const Rgb petals[] = {Hex(0xFFFFFF), Hex(0xFFE066), Hex(0xF59AC0)};
    for (int i = 0; i < 120; ++i) {
        const float fx = c.w() * rng.Unit();
        const float fy = meadow(fx) + rng.Range(12, c.h() * 0.1f);
        const float r = Lerp(2.0f, 5.0f, (fy - c.h() * 0.9f) / (c.h() * 0.1f));
        c.Fill(c.Around(fx, fy, r + 2, r + 2), [&](float x, float y) { return Circle(x, y, fx, fy, r); },
               petals[i % 3]);
    }
    // Sun rays slanting through the mist.
    const float sx = c.w() * 0.25f, sy = -c.h() * 0.1f;
    c.Shade([&](float x, float y, Rgb& o) {
        // The noise is sampled by direction from a point above the canvas, not by position, so it
        // is constant along each line from there and forms straight rays. The pass comes last so
        // that the rays also fall over firs and meadow.
        const float angle = std::atan2(x - sx, y - sy);
        const float rays = SmoothStep(0.25f, 0.9f, 0.5f + 0.5f * Fbm(angle * 9.0f, 0.5f, 3, 5));
        const float fade = std::exp(-std::hypot(x - sx, y - sy) / (c.h() * 0.9f));
        o = Mix(o, Rgb{1.0f, 0.98f, 0.9f}, rays * fade * 0.18f);
    });
}

void PaintWinter(Canvas& c) {
    Rng rng(22);
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x5E8FC8)}, {0.45f, Hex(0xA9C6E6)}, {0.7f, Hex(0xE3ECF6)}}, y / c.h());
    });
    c.Glow(c.w() * 0.7f, c.h() * 0.28f, 120, Rgb{1.0f, 0.95f, 0.85f}, 0.35f);
    // Mountains: peaks with a lit face on the left and a shaded one on the
    // right, snow caps with ragged edges, rock lower down; the far range hazier.
    for (int range = 0; range < 2; ++range) {
        const float hazeAmount = range == 0 ? 0.55f : 0.2f;
        const Rgb sky = Hex(0xC9D8EC);
        const int peaks = range == 0 ? 9 : 6;
        for (int i = 0; i < peaks; ++i) {
            // Each peak is jittered inside its own slot of the width, which avoids both an even
            // row and large holes.
            const float ax = c.w() * (Fi(i) + rng.Range(0.1f, 0.9f)) / Fi(peaks) + (range == 0 ? 0.0f : 80.0f);
            const float baseY = c.h() * 0.74f;
            const float ay = c.h() * (range == 0 ? rng.Range(0.22f, 0.36f) : rng.Range(0.30f, 0.44f));
            const float halfW = (baseY - ay) * rng.Range(1.1f, 1.5f);
            const uint32_t seed = 400u + static_cast<uint32_t>(range * 20 + i);
            auto shape = [=](float x, float y) {
                const float jag = Fbm(y / 40.0f, Fi(i), 3, seed) * 18.0f + Fbm(x / 25.0f, y / 25.0f, 2, seed) * 6.0f;
                return Triangle(x, y, {ax, ay}, {ax - halfW, baseY + 40}, {ax + halfW, baseY + 40}) + jag * 0.3f;
            };
            auto color = [=](float x, float y) {
                const float ridge = ax + Fbm(y / 60.0f, Fi(i) + 0.5f, 3, seed + 1) * 40.0f * Clamp01((y - ay) / 200.0f);
                const float lit = x < ridge ? 1.0f : 0.0f;
                const float capLine = ay + (baseY - ay) * 0.45f + Fbm(x / 45.0f, 1.3f, 3, seed + 2) * 60.0f;
                // The edges are passed in descending order to get 1 above the cap line and 0 below
                // it, blended over 8 pixels.
                const float snow = SmoothStep(capLine + 4, capLine - 4, y);
                const Rgb snowCol = Mix(Hex(0xAFC2DE), Hex(0xFAFCFF), lit);
                const Rgb rockCol = Mix(Hex(0x5F7192), Hex(0x8496B4), lit);
                return Mix(Mix(rockCol, snowCol, snow), sky, hazeAmount);
            };
            c.Paint(c.Around(ax, (ay + baseY) * 0.5f, halfW + 20, (baseY - ay) * 0.5f + 60), shape, color);
        }
    }
    // Rolling snow fields, then firs with snow on their tiers.
    const float field1 = c.h() * 0.70f, field2 = c.h() * 0.86f;
    auto snowField = [&](float baseY, uint32_t seed, float amp) {
        auto top = [=](float x) { return HillLine(x, baseY, amp, 650, seed); };
        c.FillBelow(top, [&](float x, float, float depth) {
            // y grows downwards, so a positive slope means the field falls to the right, towards
            // the glow at 0.7 of the width, and counts as lit.
            const float slope = top(x + 2) - top(x - 2);
            const float lit = SmoothStep(-2.5f, 2.5f, slope);
            const float nearCrest = std::exp(-depth / 120.0f);
            // Slope loses its say with depth. At the crest the mix is 1.0 on a fully lit slope and
            // 0.4 on a dark one; deep down both settle at 0.36.
            const Rgb snow = Mix(Hex(0xD3E0F0), Hex(0xFBFDFF), Lerp(0.6f, lit, nearCrest) * 0.6f + 0.4f * nearCrest);
            return Mix(snow, Hex(0xAFC3DE), Clamp01(depth / 400) * 0.5f);
        });
    };
    snowField(field1, 31, 60);
    const PineStyle far{Hex(0x3E6A6A), Hex(0x2F5258), Hex(0x4A3C36), 0.9f, Hex(0xF2F6FB)};
    for (int i = 0; i < 14; ++i) {
        const float x = c.w() * rng.Unit();
        // HillLine has to get the same amplitude, wavelength and seed as snowField(field1, 31,
        // 60), or the firs leave the surface. The extra 30 to 70 pixels set them on the slope
        // below the crest.
        PineTree(c, x, HillLine(x, field1, 60, 650, 31) + 30 + rng.Range(0, 40), rng.Range(90, 150), far);
    }
    snowField(field2, 32, 70);
    const PineStyle near{Hex(0x2A5A48), Hex(0x1B3F36), Hex(0x4A3226), 1.0f, Hex(0xFFFFFF)};
    const float nearX[] = {0.08f, 0.16f, 0.86f, 0.95f, 0.78f};
    for (float nx : nearX) {
        const float x = c.w() * nx;
        PineTree(c, x, HillLine(x, field2, 70, 650, 32) + 40 + rng.Range(0, 40), rng.Range(330, 460), near);
    }
    // Falling snow: small sharp flakes far away, large soft ones near.
    for (int i = 0; i < 900; ++i) {
        const float x = c.w() * rng.Unit(), y = c.h() * rng.Unit();
        // Cubing favours small values: a roll of 0.5 gives 0.125, hence radius 2.1, opacity 0.81
        // and edge softness 1.6, while a roll near 1 gives a radius of about 8 and a paler,
        // blurrier flake.
        const float near_ = std::pow(rng.Unit(), 3.0f);
        const float r = 1.2f + near_ * 7.0f;
        c.Fill(c.Around(x, y, r + 4, r + 4), [&](float px, float py) { return Circle(px, py, x, y, r); },
               Rgb{1, 1, 1}, 0.55f + 0.3f * (1.0f - near_), 1.0f + near_ * 5.0f);
    }
}

void PaintDesert(Canvas& c) {
    const float sunX = c.w() * 0.78f, sunY = c.h() * 0.2f;
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x3C7BC8)}, {0.35f, Hex(0x7DB1DE)}, {0.55f, Hex(0xEBD9B8)}, {1.0f, Hex(0xF7E2B5)}}, y / c.h());
    });
    c.Glow(sunX, sunY, 120, Rgb{1.0f, 0.95f, 0.8f}, 0.7f);
    c.Fill(c.Around(sunX, sunY, 70, 70), [&](float x, float y) { return Circle(x, y, sunX, sunY, 62); }, Hex(0xFFFBEA), 1, 2);
    // Dunes: sharp crests from ridged noise; the face towards the sun is
    // light, the lee side in shadow; far dunes sink into the haze.
    const Rgb haze = Hex(0xF0D7AE);
    const float bases[] = {0.55f, 0.64f, 0.76f, 0.90f};
    const float heights[] = {70, 110, 150, 170};
    const float waves[] = {300, 420, 560, 720};
    for (int i = 0; i < 4; ++i) {
        const float depth = Fi(i) / 3.0f;
        const uint32_t seed = 70u + static_cast<uint32_t>(i);
        // Each dune reads its own row of noise with its own seed, and a single ridged octave keeps
        // the crests free of smaller ridges. Subtracting lifts the line, since y grows downwards.
        auto top = [=, &c](float x) {
            const float ridge = Ridged(x / waves[i], Fi(i) * 2.1f, 1, seed) * 0.8f + 0.2f * Fbm(x / (waves[i] * 0.4f), 0.7f, 2, seed);
            return c.h() * bases[i] - ridge * heights[i];
        };
        c.FillBelow(top, [&, i, depth](float x, float y, float d) {
            // The crest's slope decides light and shadow near the top; lower
            // down the face turns to even sand.
            const float slope = (top(x + 16.0f) - top(x - 16.0f)) / 32.0f;  // > 0 where the crest falls to the right
            const float light = Lerp(0.35f, SmoothStep(-0.2f, 0.2f, slope), std::exp(-d / (heights[i] * 0.9f)));
            const Rgb litSand = Mix(Hex(0xF3C27E), Hex(0xFAD9A0), depth * 0.3f);
            const Rgb shadowSand = Mix(Hex(0xB8743E), Hex(0xC98A50), depth * 0.3f);
            Rgb col = Mix(litSand, shadowSand, light);
            col = Mix(col, col * 0.88f, Clamp01(d / 300.0f));
            if (i == 3) {  // wind ripples on the nearest dune
                // The phase changes about four times faster with y than with x, so the ripples run
                // nearly level, about 28 pixels apart; the noise bends them by up to roughly one
                // whole wave.
                const float ripple = std::sin((x * 0.05f + y * 0.22f) + Fbm(x / 200, y / 60, 3, 88) * 6.0f);
                col = col * (1.0f + 0.035f * ripple);
            }
            return Mix(col, haze, (1.0f - depth) * 0.55f);
        });
    }
    // A saguaro on the near dune.
    const float cx = c.w() * 0.18f;
    // This repeats top() for i = 3 by hand: noise row 3 * 2.1 = 6.3, seed 70 + 3 = 73, base 0.90.
    // A change to the dune formula must be made here too, or the cactus floats or sinks. The added
    // 25 pixels plant it slightly below the crest line.
    const float groundY = c.h() * 0.90f - (Ridged(cx / waves[3], 6.3f, 1, 73) * 0.8f + 0.2f * Fbm(cx / (waves[3] * 0.4f), 0.7f, 2, 73)) * heights[3] + 25;
    const Rgb cactus = Hex(0x3F7A3A), cactusShade = Hex(0x2C5A2C);
    auto saguaro = [=](float x, float y) {
        // The minimum of the capsule distances joins trunk and arms into one shape. Each arm is a
        // level piece and an upright one sharing an end point, so the elbow comes out round and
        // closed.
        float d = Capsule(x, y, {cx, groundY}, {cx, groundY - 330}, 30, 26);
        d = std::min(d, Capsule(x, y, {cx - 28, groundY - 150}, {cx - 85, groundY - 150}, 17, 17));
        d = std::min(d, Capsule(x, y, {cx - 85, groundY - 150}, {cx - 85, groundY - 260}, 17, 15));
        d = std::min(d, Capsule(x, y, {cx + 26, groundY - 200}, {cx + 75, groundY - 200}, 16, 16));
        d = std::min(d, Capsule(x, y, {cx + 75, groundY - 200}, {cx + 75, groundY - 290}, 16, 14));
        return d;
    };
    c.Paint(c.Around(cx, groundY - 180, 130, 200), saguaro, [&](float x, float) {
        const float ribs = 0.5f + 0.5f * std::sin(x * 0.55f);
        return Mix(cactus, cactusShade, ribs * 0.35f + SmoothStep(cx - 20, cx + 40, x) * 0.4f);
    });
}

}  // namespace bg
