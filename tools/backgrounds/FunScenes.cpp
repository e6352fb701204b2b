// Playful sets: under the sea, and inside a striped circus tent.
#include <cmath>

#include "backgrounds/Props.h"
#include "backgrounds/Scenes.h"

namespace bg {

// Paints from back to front, each layer over the ones before, so the order of the blocks is the
// depth of the scene. One generator with a fixed seed feeds them all: the picture is repeatable,
// but an extra draw in one block shifts everything random after it.
void PaintUnderwater(Canvas& c) {
    Rng rng(41);
    c.Shade([&](float x, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x4FD0E0)}, {0.35f, Hex(0x1C8DB8)}, {1.0f, Hex(0x08305E)}}, y / c.h());
        // Ripples of light below the surface.
        if (y < c.h() * 0.25f) {
            // The fourth power leaves only the bright crests as thin lines. The factor on the next
            // line falls to zero at a quarter of the height, so no edge shows where the ripples
            // stop.
            const float caustic = std::pow(Ridged(x / 90.0f, y / 40.0f, 2, 42), 4.0f);
            o = o + Rgb{0.7f, 1.0f, 1.0f} * (caustic * 0.25f * (1.0f - y / (c.h() * 0.25f)));
        }
    });
    // Shafts of light from above.
    const float sx = c.w() * 0.55f, sy = -c.h() * 0.5f;
    c.Shade([&](float x, float y, Rgb& o) {
        // Measured from straight down around a point half a canvas above the top. The noise
        // depends on this angle alone, so each shaft runs straight and they spread out downwards.
        const float angle = std::atan2(x - sx, y - sy);
        const float rays = SmoothStep(0.2f, 0.85f, 0.5f + 0.5f * Fbm(angle * 14.0f, 2.0f, 3, 43));
        const float fade = Clamp01(1.0f - y / (c.h() * 0.95f));
        o = o + Hex(0xB8F4FF) * (rays * fade * fade * 0.22f);
    });
    // Distant fish, tinted by the water.
    for (int i = 0; i < 14; ++i) {
        const float fx = c.w() * rng.Unit(), fy = c.h() * rng.Range(0.25f, 0.6f), s = rng.Range(10, 22);
        const float dir = rng.Unit() < 0.5f ? -1.0f : 1.0f;
        // The tail reaches 1.6 s behind the middle of the fish, so the box is wider than the body.
        // The smaller of the two distances joins body and tail into one shape, which keeps the 0.6
        // opacity even where they overlap.
        c.Fill(c.Around(fx, fy, s * 2.2f, s),
               [&](float x, float y) {
                   const float body = Ellipse(x, y, fx, fy, s, s * 0.45f);
                   const float tail = Triangle(x, y, {fx - dir * s * 0.8f, fy}, {fx - dir * s * 1.6f, fy - s * 0.5f},
                                               {fx - dir * s * 1.6f, fy + s * 0.5f});
                   return std::min(body, tail);
               },
               Hex(0x0E5A86), 0.6f);
    }
    // The sandy floor with ripples.
    auto floorLine = [&](float x) { return HillLine(x, c.h() * 0.86f, 50, 600, 44); };
    c.FillBelow(floorLine, [&](float x, float y, float d) {
        // Noise added to the phase bends the ripples, which would otherwise be straight parallel
        // bands.
        const float ripple = 0.5f + 0.5f * std::sin(x * 0.04f + y * 0.1f + Fbm(x / 150, y / 50, 3, 45) * 5.0f);
        const Rgb sand = Mix(Hex(0xC9B98A), Hex(0xE6D4A0), ripple * 0.5f + 0.3f * std::exp(-d / 60));
        return Mix(sand, Hex(0x1A5A80), 0.35f);
    });
    // Rocks, then swaying seaweed, kept to the sides.
    for (float rx : {0.08f, 0.9f, 0.22f, 0.76f}) {
        const float x = c.w() * rx, y = floorLine(x) + 20, r = rng.Range(60, 110);
        // The larger of the two distances keeps only what lies inside both: the ellipse, cut off
        // flat 0.4 r below its middle.
        c.Paint(c.Around(x, y, r * 1.4f, r),
                [&](float px, float py) { return std::max(Ellipse(px, py, x, y, r * 1.4f, r * 0.8f), py - y - r * 0.4f); },
                [&](float px, float py) {
                    return Mix(Hex(0x3C5C70), Hex(0x1E3344), SmoothStep(x - r, x + r, px) * 0.6f + SmoothStep(y - r, y, py) * 0.3f);
                });
    }
    for (int i = 0; i < 16; ++i) {
        // Even plants go to the left 30 % and odd ones to the right 30 %, which leaves the middle
        // of the scene free.
        const float side = i % 2 == 0 ? rng.Range(0.0f, 0.3f) : rng.Range(0.7f, 1.0f);
        const float baseX = c.w() * side, baseY = floorLine(baseX) + 25;
        const float height = rng.Range(220, 480), phase = rng.Range(0, 6.28f);
        const Rgb col = Mix(Hex(0x2E8B57), Hex(0x5FBF6A), rng.Unit());
        const int segments = 14;
        P2 prev{baseX, baseY};
        for (int s = 1; s <= segments; ++s) {
            const float t = Fi(s) / Fi(segments);
            // The sway is multiplied by t, so the root stays put and the tip moves most, by up to
            // 28 pixels.
            const P2 next{baseX + std::sin(t * 3.0f + phase) * 28.0f * t, baseY - height * t};
            // r0 is the radius at the end of the previous piece, so the 14 capsules join without
            // steps as the stalk thins from 11 to 3.
            const float r0 = Lerp(11, 3, t - 1.0f / Fi(segments)), r1 = Lerp(11, 3, t);
            c.Fill(c.Around((prev.x + next.x) * 0.5f, (prev.y + next.y) * 0.5f, 30, height / Fi(segments) + 14),
                   [&](float x, float y) { return Capsule(x, y, prev, next, r0, r1); },
                   Mix(col, Hex(0x1A5A80), 0.25f * (1.0f - t)));
            prev = next;
        }
    }
    // Bubbles: a clear body, a bright rim and a highlight.
    for (int i = 0; i < 70; ++i) {
        const float bx = c.w() * rng.Unit(), by = c.h() * rng.Range(0.05f, 0.85f);
        // The cube favours small bubbles: a draw of 0.5 gives a radius of 5.75, while the largest
        // come close to 25.
        const float r = 3.0f + std::pow(rng.Unit(), 3.0f) * 22.0f;
        c.Shade(c.Around(bx, by, r + 3, r + 3), [&](float x, float y, Rgb& o) {
            const float d = Circle(x, y, bx, by, r);
            const float inside = Clamp01(0.5f - d);
            // Brightest one pixel inside the edge. The width never drops below 1, so the rim of a
            // small bubble does not vanish between pixels.
            const float rim = std::exp(-std::pow((d + 1.0f) / std::max(1.0f, r * 0.12f), 2.0f));
            const float hx = bx - r * 0.35f, hy = by - r * 0.35f;
            const float highlight = std::exp(-std::pow(std::hypot(x - hx, y - hy) / (r * 0.22f), 2.0f));
            // The highlight is limited to the inside, but the rim light may spill slightly over
            // the edge, which the 3 extra pixels of the box allow for.
            o = Mix(o, Hex(0xCFF6FF), inside * 0.1f) + Hex(0xDFFAFF) * (rim * 0.55f + highlight * 0.7f * inside);
        });
    }
}

// Works from the tent wall forward to the ring and the light, so later blocks cover earlier ones.
// There is no random generator here; the only noise has a fixed seed, so the result is repeatable.
void PaintCircus(Canvas& c) {

    const Rgb red = Hex(0xC8202E), cream = Hex(0xFBEFD8), gold = Hex(0xF2B33D), blue = Hex(0x2A4FA0);
    // Canvas stripes fanning out from the top of the tent, each bowing like cloth.
    const float ax = c.w() * 0.5f, ay = -c.h() * 0.45f;
    const float stripes = 22.0f;
    c.Shade([&](float x, float y, Rgb& o) {
        const float dist = std::hypot(x - ax, y - ay);
        const float angle = std::atan2(x - ax, y - ay);
        // One unit of phase is one stripe, PI / 22 of angle or about 8 degrees. The whole part
        // numbers the stripe and the fraction is the place across it.
        const float phase = angle * stripes / PI;
        const float k = std::floor(phase), frac = phase - k;
        // The width of a stripe in pixels at this distance, about 143 at 1000 pixels. It turns the
        // fraction into a pixel distance from the seam, so seams stay equally sharp from top to
        // bottom.
        const float pixelsPerPhase = dist * PI / stripes;
        const float edge = std::min(frac, 1.0f - frac) * pixelsPerPhase;
        // Stripes left of the centre have negative numbers. Comparing with 0 still works there, as
        // -3 % 2 is -1, while comparing with 1 would not.
        const bool even = static_cast<int>(k) % 2 == 0;
        const Rgb own = even ? red : cream, other = even ? cream : red;
        // On the seam both sides give an even mix of the two colours, so they meet without a jump;
        // half a pixel away the colour is pure.
        Rgb col = Mix(own, other, 0.5f - std::min(edge, 0.5f));
        col = col * (0.8f + 0.2f * std::sin(frac * PI));  // the cloth bows between seams
        const float dx = (x - c.w() * 0.5f) / c.w(), dy = (y - c.h() * 0.4f) / c.h();
        o = col * (1.0f - 0.9f * (dx * dx + dy * dy * 0.6f));  // darker towards the edges
    });
    // A scalloped valance across the top.
    const float valance = 70, scallop = 96;
    c.Paint(Box{0, 0, c.width(), static_cast<int>(valance + scallop)},
            [&](float x, float y) {
                // The middle of the scallop that x falls in: x = 100 is in the second one, centred
                // at 144. Only that circle needs testing, because circles of half the spacing just
                // touch their neighbours.
                const float cx = (std::floor(x / scallop) + 0.5f) * scallop;
                return std::min(y - valance, Circle(x, y, cx, valance, scallop * 0.5f));
            },
            [&](float x, float y) {
                const bool alt = static_cast<int>(std::floor(x / scallop)) % 2 == 0;
                return Mix(alt ? blue : Hex(0x1E3A7A), Hex(0x10204A), SmoothStep(0, valance + scallop * 0.5f, y) * 0.4f);
            });
    c.Fill(Box{0, 0, c.width(), static_cast<int>(valance + scallop)},
           [&](float x, float y) {
               const float cx = (std::floor(x / scallop) + 0.5f) * scallop;
               // Taking the absolute distance and subtracting 3 turns the circle into a band 6
               // pixels wide. The next line keeps only the part below the valance line, so no full
               // rings appear.
               const float ring = std::abs(Circle(x, y, cx, valance, scallop * 0.5f - 4)) - 3.0f;
               return std::max(ring, valance - y);
           },
           gold);
    c.Fill(Box{0, 0, c.width(), static_cast<int>(valance) + 6}, [&](float, float y) { return std::abs(y - valance + 8) - 4; }, gold);
    // Strings of pennants.
    const Rgb flags[] = {Hex(0xF2B33D), Hex(0x2A9FD6), Hex(0x6CC04A), Hex(0xE84A8A), Hex(0xF47A2A)};
    for (int string = 0; string < 2; ++string) {
        const float sag = c.h() * (0.12f + 0.06f * Fi(string)), top = c.h() * (0.2f + 0.08f * Fi(string));
        auto lineY = [&](float x) {
            // Runs from -1 at the left edge to 1 at the right, so the string hangs lowest, by the
            // full sag, in the middle.
            const float u = x / c.w() * 2.0f - 1.0f;
            return top + sag * (1.0f - u * u);
        };
        c.Fill(Box{0, static_cast<int>(top) - 4, c.width(), static_cast<int>(top + sag) + 4},
               [&](float x, float y) { return std::abs(y - lineY(x)) - 1.2f; }, Hex(0x5A3A2A));
        const float step = 80;
        for (int i = 0; Fi(i) * step < c.w(); ++i) {
            // The second string is shifted by 40, half a step, so its pennants hang between those
            // of the first. Each is 64 wide with a gap of 16.
            const float x0 = Fi(i) * step + 8 + Fi(string) * 40, x1 = x0 + step - 16;
            // Both upper corners lie on the curve, so a pennant tilts with its string, and the tip
            // hangs 70 below the string's middle point.
            const P2 a{x0, lineY(x0)}, b{x1, lineY(x1)}, tip{(x0 + x1) * 0.5f, lineY((x0 + x1) * 0.5f) + 70};
            const Rgb col = flags[(i + string * 2) % 5];
            c.Paint(c.Around(tip.x, (a.y + tip.y) * 0.5f, step * 0.6f, 60),
                    [&](float x, float y) { return Triangle(x, y, a, b, tip); },
                    [&](float x, float) { return Mix(col, col * 0.78f, SmoothStep(a.x, b.x, x)); });
        }
    }
    // The floor, then the ring: sawdust inside a red and gold curb.
    c.FillBelow([&](float x) { return c.h() * 0.8f - 20.0f * std::cos((x / c.w() - 0.5f) * PI); },
                [&](float, float, float d) { return Mix(Hex(0x6A2A22), Hex(0x3A1612), Clamp01(d / 200)); });
    const float rx = c.w() * 0.42f, ry = c.h() * 0.11f, cy = c.h() * 0.93f;
    // The curb is painted as a full ellipse, then the gold line, then the smaller sawdust ellipse
    // on top; what stays uncovered forms the rim. Painting the sawdust earlier would hide it.
    c.Paint(c.Around(c.w() * 0.5f, cy, rx + 40, ry + 40),
            [&](float x, float y) { return Ellipse(x, y, c.w() * 0.5f, cy, rx + 30, ry + 26); },
            [&](float, float y) { return Mix(red, Hex(0x8A1420), SmoothStep(cy - ry, cy + ry, y)); });
    c.Fill(c.Around(c.w() * 0.5f, cy, rx + 40, ry + 40),
           [&](float x, float y) { return std::abs(Ellipse(x, y, c.w() * 0.5f, cy, rx + 14, ry + 12)) - 4; }, gold);
    c.Paint(c.Around(c.w() * 0.5f, cy, rx, ry), [&](float x, float y) { return Ellipse(x, y, c.w() * 0.5f, cy, rx, ry); },
            [&](float x, float y) {
                const float grain = Fbm(x / 6.0f, y / 3.0f, 2, 46) * 0.06f;
                return Hex(0xD9A866) + Rgb{grain, grain, grain};
            });
    // Spotlights.
    c.Glow(c.w() * 0.5f, c.h() * 0.9f, 260, Hex(0xFFF0C0), 0.3f);
    c.Glow(c.w() * 0.5f, c.h() * 0.55f, 420, Hex(0xFFE0A0), 0.12f);
}

}  // namespace bg
