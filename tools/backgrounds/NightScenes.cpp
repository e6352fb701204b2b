// Dark skies: a moonlit night over firs, a city skyline at dusk, outer space.
#include <cmath>

#include "backgrounds/Props.h"
#include "backgrounds/Scenes.h"

namespace bg {
namespace {

// A lit sphere: light from (lx, ly) on the picture plane, tinted by
// surface(u, v) where u, v are the point on the disc in [-1, 1].
template <class SurfaceF>
void Sphere(Canvas& c, float cx, float cy, float r, float lx, float ly, SurfaceF&& surface, float ambient = 0.08f) {
    // Completes (lx, ly) to a unit vector with the part that points at the viewer. lx * lx + ly *
    // ly should not exceed 1, or the vector ends up longer than 1. PaintSpace passes 0.55 and
    // -0.45, which gives about 0.70 here.
    const float lz = std::sqrt(std::max(0.0f, 1.0f - lx * lx - ly * ly));
    c.Paint(c.Around(cx, cy, r, r), [&](float x, float y) { return Circle(x, y, cx, cy, r); },
            [&](float x, float y) {
                const float u = (x - cx) / r, v = (y - cy) / r;
                // (u, v, w) is the sphere's normal at this pixel. The soft edge can ask for pixels
                // slightly outside the disc, where the clamp keeps the root from turning into NaN.
                const float w = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
                const float lambert = std::max(0.0f, u * lx + v * ly + w * lz);
                const float light = ambient + (1.0f - ambient) * std::pow(lambert, 0.8f);
                return surface(u, v, w) * light;
            },
            1.0f, 1.5f);
}

}  // namespace

void PaintNight(Canvas& c) {
    Rng rng(31);
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x040817)}, {0.5f, Hex(0x0E1A42)}, {0.8f, Hex(0x243A6E)}, {1.0f, Hex(0x2E4A80)}}, y / c.h());
    });
    // The milky way: a faint band of cloud across the sky.
    c.Shade(Box{0, 0, c.width(), static_cast<int>(c.h() * 0.8f)}, [&](float x, float y, Rgb& o) {
        // Distance from a slanted centre line, in units of 0.16 of the height. The line passes
        // through 0.1 of the width at 0.75 of the height and climbs to the right by 0.45 pixels
        // per pixel.
        const float d = std::abs((y - c.h() * 0.75f) + (x - c.w() * 0.1f) * 0.45f) / (c.h() * 0.16f);
        const float band = std::exp(-d * d) * (0.5f + 0.5f * Fbm(x / 180.0f, y / 180.0f, 5, 32));
        o = o + Mix(Hex(0x3A3F7A), Hex(0x6A5A8A), Fbm(x / 400.0f, y / 400.0f, 2, 33) * 0.5f + 0.5f) * (band * 0.35f);
    });
    // The stars come before the moon and the hills, which then cover those behind them, so the
    // field can reach down to 0.82 of the height although the hills average 0.80.
    StarField(c, rng, 2200, c.h() * 0.82f, 1.0f);
    // The moon with its glow, soft seas and a darker rim.
    const float mx = c.w() * 0.78f, my = c.h() * 0.2f, mr = 78;
    c.Glow(mx, my, 150, Hex(0x8FA8E0), 0.35f);
    c.Paint(c.Around(mx, my, mr, mr), [&](float x, float y) { return Circle(x, y, mx, my, mr); },
            [&](float x, float y) {
                const float u = (x - mx) / mr, v = (y - my) / mr;
                const float limb = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
                const float seas = SmoothStep(0.1f, 0.5f, Fbm(u * 1.6f + 3.0f, v * 1.6f, 4, 34));
                const Rgb base = Mix(Hex(0xF6F1DC), Hex(0xC9C4B4), seas * 0.7f);
                return base * (0.78f + 0.22f * limb);
            },
            1.0f, 1.5f);
    // Hills and fir silhouettes.
    c.FillBelow([&](float x) { return HillLine(x, c.h() * 0.80f, 60, 500, 35); },
                [&](float, float, float d) { return Mix(Hex(0x1A2A55), Hex(0x141F42), Clamp01(d / 150)); });
    const PineStyle far{Hex(0x111A3A), Hex(0x0E1633), Hex(0x0E1633)};
    for (int i = 0; i < 40; ++i) {
        const float x = c.w() * rng.Unit();
        // The HillLine arguments repeat those of the hill fill above and have to change with it;
        // 12 pixels more put the foot inside the hill.
        PineTree(c, x, HillLine(x, c.h() * 0.80f, 60, 500, 35) + 12, rng.Range(50, 110), far);
    }
    auto nearLine = [&](float x) { return HillLine(x, c.h() * 0.92f, 50, 700, 36) - 40 * std::sin(x / 500); };
    c.FillBelow(nearLine, [&](float, float, float) { return Hex(0x070C1E); });
    const PineStyle near{Hex(0x070C1E), Hex(0x060A19), Hex(0x060A19)};
    for (float nx : {0.04f, 0.11f, 0.9f, 0.97f, 0.83f}) {
        const float x = c.w() * nx;
        PineTree(c, x, nearLine(x) + 30, rng.Range(280, 420), near);
    }
}

void PaintCity(Canvas& c) {
    Rng rng(32);
    c.Shade([&](float, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x141A45)}, {0.35f, Hex(0x3E3A7E)}, {0.6f, Hex(0xB35C7F)}, {0.75f, Hex(0xF08C6A)},
                      {0.88f, Hex(0xFFC27A)}},
                     y / c.h());
    });
    StarField(c, rng, 250, c.h() * 0.4f, 0.7f);
    // A crescent moon.
    const float mx = c.w() * 0.15f, my = c.h() * 0.16f;
    c.Glow(mx, my, 70, Hex(0xFFE8C0), 0.2f);
    // Taking the maximum with a negated distance cuts the second circle, shifted 18 right and 10
    // up, out of the first; a crescent open to the upper right remains.
    c.Fill(c.Around(mx, my, 50, 50),
           [&](float x, float y) { return std::max(Circle(x, y, mx, my, 42), -Circle(x, y, mx + 18, my - 10, 38)); },
           Hex(0xFFF4D8), 1, 1.5f);
    // Three layers of towers, far to near; nearer ones darker, with more lit windows.
    struct Layer {
        Rgb body;
        // litShare is the chance that a window is lit. windowLight scales the brightness of
        // windows and antenna lamps, and 0 leaves both out altogether.
        float minH, maxH, litShare, windowLight;
    };
    const Layer layers[] = {{Hex(0x8A5A8E), 120, 330, 0.0f, 0.0f},
                            {Hex(0x4A3266), 180, 480, 0.15f, 0.55f},
                            {Hex(0x1C1533), 220, 680, 0.35f, 1.0f}};
    const float ground = c.h() * 0.93f;
    for (const Layer& layer : layers) {
        float x = -rng.Range(0, 60);
        while (x < c.w()) {
            const float bw = rng.Range(90, 210);
            const float bh = rng.Range(layer.minH, layer.maxH);
            const float x0 = x, x1 = x + bw, top = ground - bh;
            const bool stepped = rng.Unit() < 0.35f;
            const float stepW = bw * 0.6f, stepH = rng.Range(40, 110);
            auto tower = [=](float px, float py) {
                float d = RoundedBox(px, py, x0, top, x1, ground + 10, 1);
                // The upper block dips 2 pixels into the lower one so that no seam shows. The
                // walls go 10 pixels below ground, where the street painted at the end hides them.
                if (stepped) d = std::min(d, RoundedBox(px, py, x0 + (bw - stepW) * 0.5f, top - stepH, x1 - (bw - stepW) * 0.5f, top + 2, 1));
                return d;
            };
            c.Fill(Box{static_cast<int>(x0) - 2, static_cast<int>(top - stepH) - 2, static_cast<int>(x1) + 2, c.height()}, tower,
                   layer.body);
            if (rng.Unit() < 0.3f) {  // an antenna with a red light
                const float ax = (x0 + x1) * 0.5f, at = (stepped ? top - stepH : top) - rng.Range(40, 90);
                c.Fill(c.Around(ax, at, 4, 100),
                       [&](float px, float py) { return Capsule(px, py, {ax, at}, {ax, stepped ? top - stepH : top}, 1.5f, 2.0f); },
                       layer.body);
                if (layer.windowLight > 0) c.Glow(ax, at, 5, Rgb{1.0f, 0.25f, 0.2f}, 0.7f * layer.windowLight);
            }
            if (layer.windowLight > 0) {
                const float ww = 10, wh = 14, gx = 22, gy = 28;
                const Rgb warm = Hex(0xFFD27A), orange = Hex(0xFFA95A);
                // Windows sit on a 22 by 28 grid with a margin to the walls: a tower 100 wide gets
                // columns at 12, 34, 56 and 78. Rows start below top, so the upper block of a
                // stepped tower has no windows.
                for (float wy = top + 18; wy + wh < ground - 10; wy += gy)
                    for (float wx = x0 + 12; wx + ww < x1 - 8; wx += gx) {
                        const float roll = rng.Unit();
                        if (roll > layer.litShare) continue;
                        const Rgb col = Mix(warm, orange, rng.Unit()) * (0.6f + 0.4f * layer.windowLight);
                        c.Fill(c.Around(wx + ww * 0.5f, wy + wh * 0.5f, ww, wh),
                               [&](float px, float py) { return RoundedBox(px, py, wx, wy, wx + ww, wy + wh, 1.5f); }, col,
                               0.95f);
                    }
            }
            // A negative roll overlaps neighbours by up to 20 pixels, a positive one opens a gap
            // of up to 25. Towers are at least 90 wide, so x still moves on by 70 or more and the
            // loop ends.
            x += bw + rng.Range(-20, 25);
        }
        // Haze at the feet of each layer.
        c.Shade(Box{0, static_cast<int>(ground - 300), c.width(), c.height()}, [&](float, float y, Rgb& o) {
            // Run after each layer, this adds up: at the foot the farthest towers pass through it
            // three times and take on about 32% of the haze colour, the nearest only 12%.
            o = Mix(o, Hex(0xF08C6A), SmoothStep(ground - 300, ground, y) * 0.12f);
        });
    }
    // The street with lamps.
    c.Fill(Box{0, static_cast<int>(ground) - 2, c.width(), c.height()}, [&](float, float y) { return ground - y; }, Hex(0x100C1E));
    for (float lx = 60; lx < c.w(); lx += 240) c.Glow(lx, ground - 4, 10, Hex(0xFFD9A0), 0.8f);
}

void PaintSpace(Canvas& c) {
    Rng rng(33);
    c.Shade([&](float x, float y, Rgb& o) {
        o = Gradient({{0.0f, Hex(0x03040C)}, {1.0f, Hex(0x0A0C24)}}, y / c.h());
        // Nebula: two coloured clouds of noise, added as light.
        const float n1 = Fbm(x / 520.0f, y / 520.0f, 6, 40);
        const float n2 = Fbm(x / 300.0f + 8.0f, y / 300.0f, 5, 41);
        const float band = std::exp(-std::pow((y - c.h() * 0.45f - (x - c.w() * 0.5f) * -0.3f) / (c.h() * 0.35f), 2.0f));
        o = o + Hex(0x7A2E8E) * (SmoothStep(-0.1f, 0.6f, n1) * band * 0.55f);
        o = o + Hex(0x1E7EA0) * (SmoothStep(0.0f, 0.7f, n2) * band * 0.45f);
        // The noise term equals n1 * (1 + 2 * n2): with n1 at 0.4 it is 0.4 where n2 is 0 and 0.64
        // where n2 is 0.3, so pink flares up where both clouds are strong.
        o = o + Hex(0xE06A9A) * (SmoothStep(0.35f, 0.8f, n1 * n2 * 2.0f + n1) * band * 0.25f);
    });
    StarField(c, rng, 3000, c.h(), 1.0f);
    const float lx = 0.55f, ly = -0.45f;  // light from the upper right
    // A banded giant rising from the lower left, with an atmosphere rim.
    const float gx = c.w() * 0.1f, gy = c.h() * 1.12f, gr = c.h() * 0.5f;
    // The centre lies below the canvas: for a height of 1000 it is at 1120 with radius 500, so the
    // planet shows from 620 down. The sphere painted next covers the inner glow and leaves the
    // outer part as the rim.
    c.Glow(gx, gy, gr * 0.62f, Hex(0xFF9A5A), 0.12f);
    Sphere(c, gx, gy, gr, lx, ly, [&](float u, float v, float) {
        const float lat = v + 0.25f * u;
        const float turb = Fbm(u * 2.0f, lat * 5.0f, 4, 42) * 0.07f;
        const float bands = 0.5f + 0.5f * std::sin((lat + turb) * 22.0f);
        const float fine = 0.5f + 0.5f * std::sin((lat + turb * 1.5f) * 71.0f);
        return Mix(Mix(Hex(0xB85A34), Hex(0xF0CFA0), bands), Hex(0xE09A60), fine * 0.18f);
    });
    // A ringed planet: back half of the ring, the planet, front half.
    const float px = c.w() * 0.76f, py = c.h() * 0.3f, pr = 120;
    const float tilt = -0.35f, squash = 0.3f;
    const float ct = std::cos(tilt), st = std::sin(tilt);
    // The ring spans 1.35 to 2.3 planet radii, but squashed to 0.3 it comes within about 49 pixels
    // of the centre, well inside the 120 pixel disc. It therefore has to be painted in two halves,
    // one before the planet and one after.
    auto ring = [&](bool front) {
        const float outer = pr * 2.3f;
        c.Shade(c.Around(px, py, outer, outer), [&](float x, float y, Rgb& o) {
            const float dx = x - px, dy = y - py;
            // Turns the pixel into the ring's own axes; dividing v by squash below then undoes the
            // flattening. With u = 0 and v = 54, 54 / 0.3 = 180, so rho is 1.5 and the pixel is on
            // the ring.
            const float u = dx * ct + dy * st, v = -dx * st + dy * ct;
            // y grows downwards, so v > 0 is the lower half, the one nearer the viewer.
            if ((v > 0) != front) return;
            const float rho = std::hypot(u, v / squash) / pr;
            if (rho < 1.35f || rho > 2.3f) return;
            const float edge = Clamp01(std::min(rho - 1.35f, 2.3f - rho) * pr * squash);
            const float gaps = 0.55f + 0.45f * std::sin(rho * 40.0f) * std::sin(rho * 13.0f);
            const float cassini = SmoothStep(0.02f, 0.05f, std::abs(rho - 1.95f));
            // The planet's shadow falls on the far side of the ring, behind it.
            const float shade = (!front && std::hypot(dx, dy) < pr * 1.05f) ? 0.3f : 1.0f;
            o = Mix(o, Mix(Hex(0xC9B48E), Hex(0xF2E6C8), gaps) * shade, edge * gaps * cassini * 0.85f);
        });
    };
    ring(false);
    Sphere(c, px, py, pr, lx, ly, [&](float u, float v, float) {
        // The same turn as the ring's v, which keeps the planet's bands parallel to the ring;
        // changing tilt moves both.
        const float lat = -u * st + v * ct;
        return Mix(Hex(0xD9B880), Hex(0xEAD7B0), 0.5f + 0.5f * std::sin(lat * 18.0f + Fbm(u * 2, lat * 6, 3, 43)));
    });
    ring(true);
    // A small cratered moon.
    const float mx = c.w() * 0.5f, my = c.h() * 0.14f, mr = 34;
    Sphere(c, mx, my, mr, lx, ly, [&](float u, float v, float) {
        const float craters = SmoothStep(0.2f, 0.6f, Ridged(u * 2.5f, v * 2.5f, 3, 44));
        return Mix(Hex(0xB8B8C0), Hex(0x7A7A88), craters * 0.6f);
    });
}

}  // namespace bg
