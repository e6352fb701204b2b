/*
 * Draws a moving figure, its shadow and a lit backdrop, and answers which pixels belong to the
 * figure. Layout turns a frame number and size into three ellipses, and each ellipse yields one
 * run of pixels per row. The picture, the mask and the single-pixel test all use the same layout
 * and runs, so they agree exactly. Any change to the figure's shape therefore belongs in those
 * shared helpers.
 */
#include "platform/camera/SyntheticStudio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace cvx::SyntheticStudio {

namespace {

struct Span {
    int begin = 0;
    int end = 0;  // exclusive; empty when begin >= end
    bool contains(int x) const { return x >= begin && x < end; }
};

struct Ellipse {
    double cx, cy, rx, ry;

    // The pixels of row y whose centres lie inside.
    Span Row(int y, int width) const {
        // Distances are taken from pixel centres, hence the 0.5. With cx 10 and rx 3 on the row
        // where dy is 0, half is 3, b is 7 and e is 13: pixels 7 to 12, whose centres run from 7.5
        // to 12.5.
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1.0) return {};
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int b = static_cast<int>(std::ceil(cx - half - 0.5));
        const int e = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        return {std::clamp(b, 0, width), std::clamp(e, 0, width)};
    }
};

struct Scene {
    Ellipse body, head, shadow;
};

Scene Layout(int64_t frameNumber, int width, int height) {
    const double s = std::min(width, height);
    // The remainder of a negative number is negative in C++, so the cycle is added and reduced
    // again: frame -1 becomes step 119.
    const int64_t step = ((frameNumber % CYCLE_FRAMES) + CYCLE_FRAMES) % CYCLE_FRAMES;
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(step) / static_cast<double>(CYCLE_FRAMES);
    // The sway scales with the width while the figure scales with the shorter side. At step 30 the
    // sine is 1, which puts the body's centre at 0.78 of the width.
    const double cx = width * (0.5 + 0.28 * std::sin(phase));
    const double cy = height * 0.6 + 0.02 * s * std::sin(2.0 * phase);
    Scene scene;
    scene.body = {cx, cy, 0.13 * s, 0.2 * s};
    scene.head = {cx + 0.015 * s * std::sin(3.0 * phase), cy - 0.28 * s, 0.1 * s, 0.1 * s};
    scene.shadow = {cx + 0.09 * s, cy + 0.05 * s, 0.15 * s, 0.2 * s};
    return scene;
}

// Sensor-like noise in [-4, 4], fixed by position and frame.
int Noise(int x, int y, int64_t frameNumber) {
    // Unsigned arithmetic wraps by definition, which keeps the hash identical on every platform.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(frameNumber) * 83492791u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<int>(h % 9u) - 4;
}

// Light levels are fixed point with 1024 for full light, so that a picture
// is cheap to draw at camera rates and exactly the same on every run.
constexpr int FULL_LIGHT = 1024;
constexpr int SHADOW_LIGHT = 737;  // 0.72

void Shade(uint8_t* out, const uint8_t* rgb, int light, int noise) {
    // Adding 512 before the shift rounds to nearest: 200 at light 737 gives 147912 >> 10, or 144.
    // Clamping comes last because noise, or light above 1024, can leave the byte range.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(((rgb[c] * light + 512) >> 10) + noise, 0, 255));
}

// How much darker the backdrop gets towards the edges, along one axis.
int EdgeFalloff(int i, int size) {
    const double v = 2.0 * (i + 0.5) / size - 1.0;
    // Grows with the square of the distance from the middle, up to 71. Both axes are subtracted,
    // so a corner of a 640x480 picture gets 1024 - 71 - 71 = 882.
    return static_cast<int>(0.07 * FULL_LIGHT * v * v);
}

}  // namespace

void Render(int64_t frameNumber, PictureData& into) {
    assert(into.format() == PixelFormat::RGB24);
    const int w = into.width(), h = into.height();
    const Scene scene = Layout(frameNumber, w, h);
    const double top = scene.head.cy - scene.head.ry;
    const double figureHeight = scene.body.cy + scene.body.ry - top;
    // Per column, kept per thread so that drawing picture after picture
    // allocates nothing.
    thread_local std::vector<int> columnFalloff;
    // The width may differ from the last call on this thread; each entry is rewritten below, so no
    // old value remains.
    columnFalloff.resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) columnFalloff[static_cast<size_t>(x)] = EdgeFalloff(x, w);
    uint8_t* px = into.pixels();
    for (int y = 0; y < h; ++y) {
        const Span body = scene.body.Row(y, w), head = scene.head.Row(y, w), shadow = scene.shadow.Row(y, w);
        const int rowLight = FULL_LIGHT - EdgeFalloff(y, h);
        // The figure is lit from above: lighter towards its head.
        const int clayLight =
            static_cast<int>(FULL_LIGHT * (1.08 - 0.3 * std::clamp((y - top) / figureHeight, 0.0, 1.0)));
        uint8_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            uint8_t* o = row + static_cast<size_t>(x) * 3;
            const int noise = Noise(x, y, frameNumber);
            // The figure is tested first, so the shadow falls on the backdrop only.
            if (body.contains(x) || head.contains(x)) {
                Shade(o, CLAY_RGB, clayLight, noise);
                continue;
            }
            int light = rowLight - columnFalloff[static_cast<size_t>(x)];
            if (shadow.contains(x)) light = light * SHADOW_LIGHT / FULL_LIGHT;
            Shade(o, BACKDROP_RGB, light, noise);
        }
    }
}

void RenderMask(int64_t frameNumber, PictureData& mask) {
    assert(mask.format() == PixelFormat::R8);
    const int w = mask.width(), h = mask.height();
    const Scene scene = Layout(frameNumber, w, h);
    uint8_t* px = mask.pixels();
    for (int y = 0; y < h; ++y) {
        const Span body = scene.body.Row(y, w), head = scene.head.Row(y, w);
        uint8_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) row[x] = (body.contains(x) || head.contains(x)) ? 255 : 0;
    }
}

bool IsFigure(int64_t frameNumber, int width, int height, int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    // The layout is worked out anew on each call; for a whole picture RenderMask does it once.
    const Scene scene = Layout(frameNumber, width, height);
    return scene.body.Row(y, width).contains(x) || scene.head.Row(y, width).contains(x);
}

}  // namespace cvx::SyntheticStudio
