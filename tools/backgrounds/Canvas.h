#pragma once
// A floating-point RGB canvas the painters draw on, with anti-aliased fills
// from signed distances, soft glows and vertical gradients. Colours are
// display values in [0, 1]; pixel centres sit at x + 0.5, y + 0.5.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backgrounds/Shapes.h"
#include "platform/image/Picture.h"

namespace bg {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// 0xRRGGBB
inline Rgb Hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
}

// A colour stop of a gradient: position in [0, 1].
struct Stop {
    float at;
    Rgb color;
};
// Smooth between stops, which must be in ascending order.
Rgb Gradient(const std::vector<Stop>& stops, float t);

struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    float w() const { return static_cast<float>(m_width); }
    float h() const { return static_cast<float>(m_height); }
    Rgb& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)]; }

    Box All() const { return {0, 0, m_width, m_height}; }
    Box Around(float cx, float cy, float rx, float ry) const {
        return Clip({static_cast<int>(std::floor(cx - rx)) - 2, static_cast<int>(std::floor(cy - ry)) - 2,
                     static_cast<int>(std::ceil(cx + rx)) + 2, static_cast<int>(std::ceil(cy + ry)) + 2});
    }
    Box Clip(Box b) const {
        return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, m_width), std::min(b.y1, m_height)};
    }

    // f(x, y, colour&) for every pixel of the box, at pixel centres.
    template <class F>
    void Shade(Box box, F&& f) {
        box = Clip(box);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) f(Fi(x) + 0.5f, Fi(y) + 0.5f, At(x, y));
    }
    template <class F>
    void Shade(F&& f) { Shade(All(), f); }

    // Covers the inside of `sdf` with colour(x, y) at `opacity`; edges fade
    // over `soft` pixels (1 for a crisp anti-aliased edge).
    template <class Sdf, class ColorF>
    void Paint(Box box, Sdf&& sdf, ColorF&& color, float opacity = 1.0f, float soft = 1.0f) {
        Shade(box, [&](float x, float y, Rgb& c) {
            const float d = sdf(x, y);
            if (d > soft) return;
            const float coverage = Clamp01(0.5f - d / soft) * opacity;
            if (coverage <= 0.0f) return;
            c = Mix(c, color(x, y), coverage);
        });
    }
    template <class Sdf>
    void Fill(Box box, Sdf&& sdf, Rgb color, float opacity = 1.0f, float soft = 1.0f) {
        Paint(box, sdf, [color](float, float) { return color; }, opacity, soft);
    }

    // The ground below the curve y = top(x), coloured by color(x, y, depth)
    // where depth is how far below the curve the pixel is.
    template <class TopF, class ColorF>
    void FillBelow(TopF&& top, ColorF&& color, float opacity = 1.0f) {
        for (int x = 0; x < m_width; ++x) {
            const float cx = Fi(x) + 0.5f;
            const float t = top(cx);
            const float slope = (top(cx + 0.5f) - top(cx - 0.5f));
            const float norm = std::sqrt(1.0f + slope * slope);
            const int y0 = std::max(0, static_cast<int>(std::floor(t)) - 2);
            for (int y = y0; y < m_height; ++y) {
                const float cy = Fi(y) + 0.5f;
                const float coverage = Clamp01(0.5f + (cy - t) / norm) * opacity;
                if (coverage <= 0.0f) continue;
                Rgb& c = At(x, y);
                c = Mix(c, color(cx, cy, cy - t), coverage);
            }
        }
    }

    // Adds light around a point: strength * colour falling off smoothly
    // with distance over `radius`.
    void Glow(float cx, float cy, float radius, Rgb color, float strength);

    // Quantised with a little dither so gradients do not band.
    cvx::Picture ToPicture(uint64_t ditherSeed) const;
    // The mean of every factor x factor block.
    Canvas Downscaled(int factor) const;

private:
    int m_width, m_height;
    std::vector<Rgb> m_pixels;
};

}  // namespace bg
