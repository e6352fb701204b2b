/*
 * Holds the canvas operations that are not templates: sampling a gradient, adding a glow, and
 * turning the float pixels into a smaller canvas or an 8-bit picture. Colours may exceed 1 while
 * painting, since glows simply add up; they are clamped only in ToPicture.
 */
#include "backgrounds/Canvas.h"

#include "backgrounds/Noise.h"

namespace bg {

// Needs at least one stop. Positions outside the stops take the nearest end colour; two stops at
// one position give a hard change.
Rgb Gradient(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            const float local = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
            return Mix(stops[i - 1].color, stops[i].color, SmoothStep(0.0f, 1.0f, local));
        }
    }
    return stops.back().color;
}

void Canvas::Glow(float cx, float cy, float radius, Rgb color, float strength) {
    const float reach = radius * 4.0f;
    Shade(Around(cx, cy, reach, reach), [&](float x, float y, Rgb& c) {
        const float d = std::hypot(x - cx, y - cy) / radius;
        const float falloff = std::exp(-d * d) * 0.6f + 0.4f / (1.0f + d * d * 4.0f);
        // At four radii the falloff is still about 0.4 / 65, or 0.006, so this fades it to zero
        // before the box ends.
        const float edge = 1.0f - SmoothStep(reach * 0.7f, reach, d * radius);
        c = c + color * (strength * falloff * edge);
    });
}

cvx::Picture Canvas::ToPicture(uint64_t ditherSeed) const {
    cvx::Picture picture = cvx::CreatePicture(m_width, m_height, cvx::PixelFormat::RGB24, false);
    uint8_t* out = picture->pixels();
    Rng rng(ditherSeed);
    for (const Rgb& c : m_pixels) {
        for (float v : {c.r, c.g, c.b}) {
            const float dither = rng.Unit() - rng.Unit();  // triangular, one step wide
            const float q = std::round(Clamp01(v) * 255.0f + dither * 0.5f);
            *out++ = static_cast<uint8_t>(std::clamp(q, 0.0f, 255.0f));
        }
    }
    return picture;
}

// Leftover pixels are dropped: width 101 at factor 2 gives 50 columns.
Canvas Canvas::Downscaled(int factor) const {
    Canvas small(m_width / factor, m_height / factor);
    const float inv = 1.0f / Fi(factor * factor);
    for (int y = 0; y < small.m_height; ++y)
        for (int x = 0; x < small.m_width; ++x) {
            Rgb sum;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum = sum + m_pixels[static_cast<size_t>(y * factor + j) * static_cast<size_t>(m_width) +
                                         static_cast<size_t>(x * factor + i)];
            small.At(x, y) = sum * inv;
        }
    return small;
}

}  // namespace bg
