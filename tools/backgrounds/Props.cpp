/*
 * Draws the pieces that several scenes share: star fields, layered firs and hill outlines. The
 * first two paint straight onto the canvas, so later calls cover earlier ones, and random choices
 * come only from the generator passed in. HillLine draws nothing; it returns a height that callers
 * use both to fill the ground and to stand trees on it.
 */
#include "backgrounds/Props.h"

#include <cmath>

namespace bg {

void StarField(Canvas& c, Rng& rng, int count, float bottom, float brightness) {
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(0, c.w());
        const float y = bottom * std::pow(rng.Unit(), 1.4f);  // denser high up
        const float size = rng.Unit();
        // The eighth power keeps most stars tiny: size 0.5 gives a radius of about 0.556, and only
        // values close to 1 approach 2.15. The same roll decides the halo below, for about 1.5% of
        // the stars.
        const float radius = 0.55f + std::pow(size, 8.0f) * 1.6f;
        const float light = brightness * (0.25f + 0.75f * std::pow(rng.Unit(), 2.0f)) * (1.0f - y / bottom * 0.7f);
        const float tint = rng.Unit();
        const Rgb color = tint < 0.2f ? Rgb{1.0f, 0.85f, 0.7f} : tint > 0.8f ? Rgb{0.75f, 0.85f, 1.0f} : Rgb{1, 1, 1};
        c.Shade(c.Around(x, y, radius * 3, radius * 3), [&](float px, float py, Rgb& o) {
            const float d = std::hypot(px - x, py - y) / radius;
            o = o + color * (light * std::exp(-d * d));
        });
        if (size > 0.985f) {  // the brightest get a soft halo and a glint
            c.Glow(x, y, radius * 3, color, light * 0.25f);
            c.Shade(c.Around(x, y, 14, 14), [&](float px, float py, Rgb& o) {
                const float dx = std::abs(px - x), dy = std::abs(py - y);
                const float glint = std::exp(-dy * dy * 1.5f) * std::exp(-dx / 5) + std::exp(-dx * dx * 1.5f) * std::exp(-dy / 5);
                o = o + color * (light * 0.5f * glint);
            });
        }
    }
}

void PineTree(Canvas& c, float x, float baseY, float height, const PineStyle& style) {
    const float trunkH = height * 0.12f, trunkW = std::max(height * 0.045f, 1.5f);
    c.Fill(c.Around(x, baseY - trunkH * 0.5f, trunkW, trunkH),
           [&](float px, float py) { return RoundedBox(px, py, x - trunkW * 0.5f, baseY - trunkH * 1.5f, x + trunkW * 0.5f, baseY, 0.5f); },
           style.trunk);
    const int tiers = 4;
    const float top = baseY - height;
    const float crownH = height - trunkH;
    for (int i = 0; i < tiers; ++i) {
        const float f = Fi(i) / Fi(tiers);
        // Each tier starts above the end of the one before: tier 0 covers 0 to 0.475 of the crown
        // and tier 1 starts at 0.18. Going from the top down lets the lower tiers lie over the
        // upper ones without gaps.
        const float apexY = top + crownH * f * 0.72f;
        const float baseTierY = top + crownH * (0.30f + 0.70f * (Fi(i + 1) / Fi(tiers)));
        const float halfW = height * (0.14f + 0.16f * (Fi(i + 1) / Fi(tiers)));
        const float drop = halfW * 0.12f;
        const P2 apex{x, apexY}, left{x - halfW, baseTierY + drop}, right{x + halfW, baseTierY + drop};
        // The tier's bottom edge droops towards the middle.
        auto tier = [=](float px, float py) {
            const float u = Clamp01(std::abs(px - x) / halfW);
            return std::max(Triangle(px, py, apex, left, right), py - (baseTierY + (1.0f - u * u) * drop));
        };
        c.Paint(c.Around(x, (apexY + baseTierY) * 0.5f, halfW, (baseTierY - apexY) * 0.6f), tier,
                [&](float px, float py) {
                    // Each tier darkens towards its bottom, so the tier below shows.
                    const Rgb side = Mix(style.body, style.shade, SmoothStep(-0.2f * halfW, 0.8f * halfW, px - x));
                    return Mix(side, side * 0.72f, SmoothStep(apexY, baseTierY + drop, py) * 0.8f);
                });
        if (style.snow > 0.0f) {
            const float capY = apexY + (baseTierY - apexY) * (0.18f + 0.22f * style.snow);
            auto cap = [=](float px, float py) {
                const float wave = std::sin(px * 0.9f / std::max(halfW * 0.08f, 1.0f)) * halfW * 0.04f;
                // The maximum intersects two shapes: snow is the part of the tier above a wavy
                // line, so it can't spill past the tier's sides. With style.snow at 1 that line is
                // about 40% of the way down.
                return std::max(tier(px, py), py - capY - wave);
            };
            c.Paint(c.Around(x, (apexY + capY) * 0.5f, halfW, (capY - apexY) * 0.6f + 4), cap,
                    [&](float px, float) {
                        return Mix(style.snowColor, style.snowColor * Rgb{0.78f, 0.85f, 0.95f},
                                   SmoothStep(0.0f, halfW, px - x));
                    });
        }
    }
}

float HillLine(float x, float base, float amplitude, float wavelength, uint32_t seed) {
    // The same arguments give the same line, which lets callers compute it again to place trees. y
    // grows downwards, so positive noise lowers the ground.
    return base + amplitude * Fbm(x / wavelength, Fi(static_cast<int>(seed % 1000u)) * 3.7f, 4, seed);
}

}  // namespace bg
