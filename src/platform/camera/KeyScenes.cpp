/*
 * Paints each scene from back to front into per-pixel planes of doubles and turns them into 8-bit
 * pictures at the end. Render takes a look for the name, writes the lit and shadowed cloth
 * straight into the colour plane, then lays the block, figure, hair, balls and swatches over it
 * through Layers::Over, which updates colour and coverage together. Only the colour picture gets
 * noise and the JPEG pass; the masks come straight from the planes, so they stay exact. The
 * variation comes from hashing fixed seeds and indices, which makes a scene repeatable for a given
 * size.
 */
#include "platform/camera/KeyScenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/image/JpegCodec.h"

namespace cvx::KeyScenes {

namespace {

using Rgb = std::array<double, 3>;

// The planes are parallel arrays indexed by At, row by row. Each must hold w * h entries before
// anything is drawn, because neither At nor Over checks its index.
struct Layers {
    int w = 0, h = 0;
    std::vector<Rgb> color;           // linear 0..255
    std::vector<double> alpha;        // subject coverage so far
    std::vector<double> others;       // coverage by everything but hair
    std::vector<double> hair;         // hair coverage
    std::vector<double> light;        // shadows on the backdrop
    size_t At(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); }

    // Lays colour `c` with coverage `a` over pixel i.
    void Over(size_t i, double a, const Rgb& c, bool isHair = false) {
        if (a <= 0) return;
        // The cap keeps 1 - a from going negative, which would subtract the colour underneath.
        a = std::min(a, 1.0);
        for (int k = 0; k < 3; ++k) color[i][static_cast<size_t>(k)] = a * c[static_cast<size_t>(k)] + (1 - a) * color[i][static_cast<size_t>(k)];
        // Coverages combine as if independent: two layers of 0.5 give 0.5 + 0.5 * 0.5 = 0.75, not
        // 1. The colour above uses the same weights, so the backdrop's share of a pixel is exactly
        // 1 - alpha.
        alpha[i] = a + (1 - a) * alpha[i];
        // Hair is counted apart from the rest so that Render can tell strands over bare cloth from
        // strands over the head or another object.
        if (isHair) hair[i] = a + (1 - a) * hair[i];
        else others[i] = a + (1 - a) * others[i];
    }
};

// Mixes three numbers into 32 well-spread bits. Unsigned multiplication wraps by definition, so
// the result is the same on each platform; changing a constant changes the strands and noise of
// each scene.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Uniform in [0, 1) from a seed and an index.
double Random(uint32_t seed, uint32_t i) { return (Hash(seed, i, 77u) >> 8) / 16777216.0; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Coverage of a pixel by an area whose signed distance (pixels, negative
// inside) at the pixel's centre is `sd`.
double AreaCoverage(double sd) { return Clamp01(0.5 - sd); }

// Coverage of a pixel by a line `width` wide whose centre runs at distance d.
double LineCoverage(double d, double width) {
    return Clamp01(std::min(d + width / 2, 0.5) - std::max(d - width / 2, -0.5));
}

// Centre and radii are in pixels, and both radii must be above 0 because the methods divide by
// them.
struct Ellipse {
    double cx, cy, rx, ry;
    // Approximate signed distance in pixels.
    double Distance(double x, double y) const {
        const double ex = (x - cx) / rx, ey = (y - cy) / ry;
        // Exact for a circle. On a longer axis it understates the distance: with radii 10 and 18,
        // a point 1 pixel below the bottom gives (19/18 - 1) * 10 = 0.56, so the soft edge is a
        // little wider there.
        return (std::sqrt(ex * ex + ey * ey) - 1) * std::min(rx, ry);
    }
    // Shading of a lit sphere-like body: light from the upper left.
    double Shade(double x, double y) const {
        const double ex = (x - cx) / rx, ey = (y - cy) / ry;
        // Pixels on the soft edge can have their centre outside the ellipse; without the cap the
        // square root below would get a negative number and yield NaN.
        const double r2 = std::min(1.0, ex * ex + ey * ey);
        // The centre gets 0.62 + 0.38 = 1. The peak lies slightly up and left of it, at about
        // 1.04, so colours near 255 need a clamp after shading.
        return 0.62 + 0.38 * std::sqrt(1 - r2) - 0.12 * (ex + ey);
    }
    // The box leaves 2 pixels around the ellipse for its soft edge. X1 and Y1 are exclusive ends,
    // as ForBox expects.
    int X0() const { return static_cast<int>(std::floor(cx - rx - 2)); }
    int X1() const { return static_cast<int>(std::ceil(cx + rx + 2)); }
    int Y0() const { return static_cast<int>(std::floor(cy - ry - 2)); }
    int Y1() const { return static_cast<int>(std::ceil(cy + ry + 2)); }
};

// Calls f with each pixel's indices and its centre. The box is clipped to the picture, so shapes
// may reach past the border and f can index the planes without a check.
template <typename F>
void ForBox(const Layers& l, int x0, int y0, int x1, int y1, F&& f) {
    for (int y = std::max(0, y0); y < std::min(l.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(l.w, x1); ++x) f(x, y, x + 0.5, y + 0.5);
}

void Body(Layers& l, const Ellipse& e, const Rgb& base, double rimSpill, const Rgb& spill) {
    ForBox(l, e.X0(), e.Y0(), e.X1(), e.Y1(), [&](int x, int y, double px, double py) {
        const double a = AreaCoverage(e.Distance(px, py));
        if (a <= 0) return;
        const double shade = e.Shade(px, py);
        const double ex = (px - e.cx) / e.rx, ey = (py - e.cy) / e.ry;
        // The cube of the squared radius is its sixth power, which holds the spill to the rim:
        // about 0.02 at half the radius, 0.53 at 0.9 and 1 at the edge. Spill has negative
        // channels, hence the clamp at 0 below.
        const double rim = std::pow(Clamp01(ex * ex + ey * ey), 3) * rimSpill;
        Rgb c;
        for (size_t k = 0; k < 3; ++k) c[k] = std::clamp(base[k] * shade + spill[k] * rim, 0.0, 255.0);
        l.Over(l.At(x, y), a, c);
    });
}

struct Point {
    double x, y;
};

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Clamping t makes points beyond an end measure to that end. A segment of no length takes t =
    // 0, which avoids dividing by zero and measures to a.
    const double t = len2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0;
    const double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

// Dark strands growing from the upper half of the head, each a gentle curve.
void Hair(Layers& l, const Ellipse& head, int count, uint32_t seed) {
    std::vector<double> strand(static_cast<size_t>(l.w) * static_cast<size_t>(l.h), 0.0);
    for (int s = 0; s < count; ++s) {
        const auto si = static_cast<uint32_t>(s);
        // With y pointing down, angles from -0.92 pi to -0.08 pi point upwards, from nearly left
        // to nearly right.
        const double angle = std::numbers::pi * (-0.92 + 0.84 * Random(seed, 4 * si));
        const double length = head.ry * (1.0 + 1.4 * Random(seed, 4 * si + 1));
        const double bend = (Random(seed, 4 * si + 2) - 0.5) * 1.2;
        const double width = 0.7 + 0.7 * Random(seed, 4 * si + 3);
        // The root sits at 0.9 of the head's radii, inside its outline, so no gap shows between
        // head and strand.
        const Point a{head.cx + 0.9 * head.rx * std::cos(angle), head.cy + 0.9 * head.ry * std::sin(angle)};
        const double dirX = std::cos(angle), dirY = std::sin(angle);
        // The control point lies halfway along the strand, pushed sideways by up to 0.3 of its
        // length. The end point rises less than the direction says: a strand going straight up
        // ends 0.8 - 0.25 = 0.55 lengths above its root, so it droops.
        const Point c{a.x + dirX * length * 0.5 - dirY * length * bend * 0.5, a.y + dirY * length * 0.5 + dirX * length * bend * 0.5};
        const Point b{a.x + dirX * length + dirY * length * bend * 0.3, a.y + dirY * length * 0.8 + length * 0.25};
        constexpr int SEGMENTS = 24;
        std::array<Point, SEGMENTS + 1> pts;
        for (int i = 0; i <= SEGMENTS; ++i) {
            const double t = static_cast<double>(i) / SEGMENTS, u = 1 - t;
            // Samples a quadratic Bezier curve from a to b with control point c; the chords
            // between samples stand in for the curve.
            pts[static_cast<size_t>(i)] = {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
        }
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Point& p : pts) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // The colour draws start at 1000, 2000 and 3000 to stay clear of the shape draws, which
        // use 4 * si to 4 * si + 3. That holds for up to 250 strands; beyond that, shape and
        // colour would share random values.
        const Rgb colour{48 + 20 * Random(seed, 1000 + si), 34 + 12 * Random(seed, 2000 + si), 26 + 8 * Random(seed, 3000 + si)};
        ForBox(l, static_cast<int>(x0) - 2, static_cast<int>(y0) - 2, static_cast<int>(x1) + 3, static_cast<int>(y1) + 3,
               [&](int x, int y, double px, double py) {
                   // Takes the nearest chord first and lays the strand over the pixel once. Laying
                   // each chord separately would cover the pixels at the joints twice and thicken
                   // them.
                   double d = 1e9;
                   for (int i = 0; i < SEGMENTS; ++i)
                       d = std::min(d, SegmentDistance({px, py}, pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i) + 1]));
                   const double cov = LineCoverage(d, width);
                   if (cov > 0) l.Over(l.At(x, y), cov, colour, true);
               });
    }
}

// A red ball moving right during the exposure: its coverage averaged over
// the ball's positions.
void MovingBall(Layers& l, const Ellipse& start, double travel) {
    constexpr int STEPS = 16;
    // The box is stretched only to the right, so travel must not be negative.
    ForBox(l, start.X0(), start.Y0(), static_cast<int>(start.X1() + travel) + 1, start.Y1(), [&](int x, int y, double px, double py) {
        double a = 0;
        Rgb c{0, 0, 0};
        for (int s = 0; s < STEPS; ++s) {
            Ellipse e = start;
            // Positions are the middles of 16 equal steps, from 1/32 to 31/32 of the travel.
            e.cx += travel * (s + 0.5) / STEPS;
            const double cov = AreaCoverage(e.Distance(px, py)) / STEPS;
            if (cov <= 0) continue;
            const double shade = e.Shade(px, py);
            a += cov;
            c[0] += cov * 205 * shade;
            c[1] += cov * 40 * shade;
            c[2] += cov * 35 * shade;
        }
        // The summed colour is already weighted by coverage, and Over weights it again, so it is
        // divided by a first. A pixel covered in 4 of 16 steps gets a = 0.25 with the ball's full
        // colour, not a quarter of it.
        if (a > 0) l.Over(l.At(x, y), a, {c[0] / a, c[1] / a, c[2] / a});
    });
}

struct Look {
    Rgb cloth;
    double warm;      // red up and blue down across the picture, left to right
    double slopeLo;   // light at the left edge
    double slopeHi;   // at the right edge
    bool motion;
    uint32_t seed;
};

// Writes `known` in either case, so it must not be null. An unmatched name still gets a usable
// look: green cloth, even light and no motion.
Look LookOf(const std::string& name, bool* known) {
    *known = true;
    if (name == "green studio") return {{92, 192, 80}, 0.06, 0.90, 1.06, false, 11};
    if (name == "green motion") return {{96, 188, 84}, -0.05, 0.72, 1.12, true, 23};
    if (name == "blue studio") return {{38, 84, 196}, 0.05, 0.88, 1.06, false, 37};
    *known = false;
    return {{92, 192, 80}, 0, 1, 1, false, 1};
}

}  // namespace

// These strings must match the ones LookOf compares with; a new scene needs an entry in both
// places.
std::vector<std::string> Names() { return {"green studio", "green motion", "blue studio"}; }

// Sizes below 160 by 90 are raised, so the returned pictures can be larger than asked for; read
// the size from the pictures.
Scene Render(const std::string& name, int width, int height) {
    bool known = false;
    const Look look = LookOf(name, &known);
    const int w = std::max(width, 160), h = std::max(height, 90);
    const double W = w, H = h;
    Layers l;
    l.w = w;
    l.h = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    l.color.assign(n, {0, 0, 0});
    l.alpha.assign(n, 0);
    l.others.assign(n, 0);
    l.hair.assign(n, 0);
    l.light.assign(n, 1);

    // Centres follow the width across and the height down, but radii follow the height alone, so
    // shapes keep their proportions at any aspect ratio. The contact shadows are centred on the
    // lowest points: 0.60 + 0.18 = 0.78 for the body and 0.68 + 0.09 = 0.77 for the ball. Move a
    // shape and its shadow together.
    const Ellipse body{0.40 * W, 0.60 * H, 0.10 * H, 0.18 * H};
    const Ellipse head{0.40 * W, 0.33 * H, 0.085 * H, 0.09 * H};
    const Ellipse castShadow{0.40 * W + 0.16 * H, 0.62 * H, 0.12 * H, 0.19 * H};
    const Ellipse contactShadow{0.40 * W, 0.78 * H, 0.13 * H, 0.035 * H};
    const Ellipse ball{0.70 * W, 0.68 * H, 0.09 * H, 0.09 * H};
    const Ellipse ballContact{0.70 * W, 0.77 * H, 0.08 * H, 0.02 * H};

    // The cloth under its light, with the shadows.
    auto lightAt = [&](double x, double y) {
        const double vx = (x - 0.55 * W) / (0.8 * W), vy = (y - 0.42 * H) / (0.8 * H);
        const double vignette = 1 - 0.55 * (vx * vx + vy * vy);
        const double slope = look.slopeLo + (look.slopeHi - look.slopeLo) * x / W;
        const double fold = 1 + 0.06 * std::sin(2 * std::numbers::pi * (0.7 * x + y) / (0.3 * H) + 1.5 * std::sin(x / (0.2 * H)));
        return vignette * slope * fold;
    };
    // Taken at the centre of the vignette, where that factor is 1, and without shadow. The slope
    // and fold at that point still count.
    const double keyLight = lightAt(0.55 * W, 0.42 * H);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double shadow = 1;
            // Soft cast shadow and a deep, tight contact shadow.
            shadow *= 1 - 0.35 * Clamp01(0.5 - castShadow.Distance(px, py) / (0.06 * H));
            // Under the contact ellipse the light drops by the full 60 %; outside it the loss
            // fades by a factor of e for each 0.02 * H pixels.
            shadow *= 1 - 0.6 * std::exp(-std::max(0.0, contactShadow.Distance(px, py)) / (0.02 * H));
            shadow *= 1 - 0.5 * std::exp(-std::max(0.0, ballContact.Distance(px, py)) / (0.015 * H));
            const size_t i = l.At(x, y);
            l.light[i] = shadow;
            const double light = lightAt(px, py) * shadow;
            const double t = px / W - 0.5;
            // Written directly rather than through Over, so the cloth leaves alpha at 0. With warm
            // at 0.06, red runs from 3 % less at the left edge to 3 % more at the right, and blue
            // the other way.
            l.color[i] = {look.cloth[0] * light * (1 + look.warm * t), look.cloth[1] * light,
                          look.cloth[2] * light * (1 - look.warm * t)};
        }

    // Derived from the cloth colour, and decides both the spill and which of green or blue appears
    // among the swatches, so that no swatch repeats the backdrop's hue.
    const bool blue = look.cloth[2] > look.cloth[1];
    // Green light bounced off the cloth onto the subject.
    const Rgb spill = blue ? Rgb{-12, -4, 34} : Rgb{-14, 34, -12};

    // Grey block, the figure, its hair, the white ball.
    ForBox(l, static_cast<int>(0.10 * W), static_cast<int>(0.50 * H), static_cast<int>(0.22 * W), static_cast<int>(0.80 * H),
           [&](int x, int y, double px, double) {
               const double g = 112 + 30 * (px - 0.10 * W) / (0.12 * W);
               l.Over(l.At(x, y), 1, {g, g, g});
           });
    // Later calls cover earlier ones, so the order is part of the picture: the head overlaps the
    // body, and the hair must follow the head to lie over it.
    Body(l, body, {205, 108, 58}, 0.5, spill);
    Body(l, head, {226, 170, 136}, 1.0, spill);
    Hair(l, head, 70, look.seed);
    ForBox(l, ball.X0(), ball.Y0(), ball.X1(), ball.Y1(), [&](int x, int y, double px, double py) {
        const double a = AreaCoverage(ball.Distance(px, py));
        if (a <= 0) return;
        const double shade = std::min(1.0, ball.Shade(px, py));
        Rgb c;
        // The white ball takes spill over its whole surface, not just its rim. At shade 1 on
        // green, red is 238 - 7.7 = 230.3, while green would be 256.7 and is clamped to 255.
        for (size_t k = 0; k < 3; ++k) c[k] = std::clamp(238 * shade + 0.55 * spill[k], 0.0, 255.0);
        l.Over(l.At(x, y), a, c);
    });
    if (look.motion) MovingBall(l, {0.72 * W, 0.30 * H, 0.06 * H, 0.06 * H}, 0.14 * H);

    // Swatches along the top.
    Scene scene;
    struct Patch {
        const char* name;
        Rgb c;
    };
    const Patch patches[] = {{"orange", {240, 130, 30}}, {"red", {210, 32, 30}},
                             {blue ? "green" : "blue", blue ? Rgb{60, 170, 60} : Rgb{40, 70, 210}},
                             {"light skin", {238, 198, 168}}, {"dark skin", {140, 92, 62}}, {"light grey", {200, 200, 200}},
                             {"grey", {128, 128, 128}}, {"dark grey", {62, 62, 62}}, {"yellow", {230, 208, 40}}};
    const double side = 0.07 * H;
    for (size_t p = 0; p < std::size(patches); ++p) {
        const double x0 = (0.04 + 0.105 * static_cast<double>(p)) * W, y0 = 0.05 * H;
        ForBox(l, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + side), static_cast<int>(y0 + side),
               [&](int x, int y, double, double) { l.Over(l.At(x, y), 1, patches[p].c); });
        // The reported rectangle stays 3 pixels inside the painted one, away from the edge where
        // JPEG mixes in the backdrop.
        const int inset = 3;
        scene.swatches.push_back({patches[p].name, static_cast<int>(x0) + inset, static_cast<int>(y0) + inset,
                                  static_cast<int>(x0 + side) - inset, static_cast<int>(y0 + side) - inset});
    }

    scene.name = known ? name : "green studio";
    Picture raw = CreatePicture(w, h, PixelFormat::RGB24, false);
    scene.alpha = CreatePicture(w, h, PixelFormat::R8, false);
    scene.hair = CreatePicture(w, h, PixelFormat::R8, false);
    scene.shadow = CreatePicture(w, h, PixelFormat::R8, false);
    scene.whiteBall = CreatePicture(w, h, PixelFormat::R8, false);
    uint8_t* rp = raw->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = l.At(x, y);
            for (int k = 0; k < 3; ++k) {
                // Sensor noise, about ±5 levels.
                const uint32_t r = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), look.seed * 3 + static_cast<uint32_t>(k));
                // The sum of two bytes is 0 to 510, so this spans -5 to 5, with values near 0 the
                // most frequent: bytes 255 and 0 give 5 - 5 = 0.
                const double noise = (static_cast<double>(r & 0xff) + static_cast<double>((r >> 8) & 0xff)) / 51.0 - 5.0;
                rp[3 * i + static_cast<size_t>(k)] =
                    static_cast<uint8_t>(std::clamp(std::lround(l.color[i][static_cast<size_t>(k)] + noise), 0L, 255L));
            }
            scene.alpha->pixels()[i] = static_cast<uint8_t>(std::lround(255 * l.alpha[i]));
            // Zero wherever anything but hair touches the pixel, however faintly, so strand roots
            // over the head do not count as hair to be kept.
            scene.hair->pixels()[i] = l.others[i] > 0 ? 0 : static_cast<uint8_t>(std::lround(255 * l.hair[i]));
            scene.shadow->pixels()[i] = static_cast<uint8_t>(std::lround(255 * l.light[i]));
            // Only pixels more than 3 pixels inside the ball count, which leaves out its soft
            // edge.
            scene.whiteBall->pixels()[i] = ball.Distance(x + 0.5, y + 0.5) < -3 ? 255 : 0;
        }
    const auto jpeg = JpegCodec::Encode(*raw, 75);
    // If encoding fails, the scene keeps the noisy picture without JPEG artefacts.
    scene.color = jpeg ? JpegCodec::Decode(*jpeg) : raw;
    const double k = keyLight;
    // The cloth colour scaled to 0..1, without the left-to-right tint, the shadows or the noise.
    scene.keyColor = {static_cast<float>(look.cloth[0] * k / 255), static_cast<float>(look.cloth[1] * k / 255),
                      static_cast<float>(look.cloth[2] * k / 255), 1.0f};
    return scene;
}

// The scenes come in the order of Names.
std::vector<Scene> RenderAll(int width, int height) {
    std::vector<Scene> all;
    for (const std::string& name : Names()) all.push_back(Render(name, width, height));
    return all;
}

}  // namespace cvx::KeyScenes
