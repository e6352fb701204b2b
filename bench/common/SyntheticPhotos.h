#pragma once
// Deterministic photo-like pictures for benchmarks: a lit backdrop with
// smooth gradients, a few shaded shapes that move from frame to frame, and
// sensor-like noise. The same frame number always gives the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/image/Picture.h"

namespace cvx::bench {

inline uint32_t NoiseHash(uint32_t x, uint32_t y, uint32_t frame) {
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ frame * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

inline PictureData SyntheticPhoto(int width, int height, int frame) {
    PictureData picture(width, height, PixelFormat::RGB24, false);
    uint8_t* px = picture.pixels();
    const float t = static_cast<float>(frame);
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    struct Disc {
        float cx, cy, r;
        float color[3];
    };
    const Disc discs[] = {
        {w * (0.25f + 0.01f * t), h * 0.55f, h * 0.22f, {210, 70, 40}},
        {w * (0.70f - 0.006f * t), h * (0.40f + 0.004f * t), h * 0.16f, {60, 150, 210}},
        {w * 0.50f, h * (0.80f - 0.003f * t), h * 0.10f, {230, 200, 60}},
    };
    const float boxX0 = w * (0.05f + 0.004f * t), boxX1 = boxX0 + w * 0.18f;
    const float boxY0 = h * 0.12f, boxY1 = h * 0.42f;

    for (int y = 0; y < height; ++y) {
        const float fy = static_cast<float>(y);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            // Backdrop: a warm-to-cool wash with a soft light spot (vignette).
            const float dx = (fx - w * 0.6f) / w, dy = (fy - h * 0.3f) / h;
            const float light = 1.0f - 0.9f * (dx * dx + dy * dy);
            float c[3] = {(90 + 80 * fx / w) * light, (110 + 60 * fy / h) * light,
                          (160 - 70 * fx / w + 20 * std::sin(fy * 0.03f + t * 0.1f)) * light};
            // Shaded discs: brighter towards an upper-left light.
            for (const Disc& d : discs) {
                const float ex = (fx - d.cx) / d.r, ey = (fy - d.cy) / d.r;
                const float r2 = ex * ex + ey * ey;
                if (r2 < 1.0f) {
                    const float shade = 0.55f + 0.45f * std::sqrt(1.0f - r2) - 0.2f * (ex + ey);
                    for (int k = 0; k < 3; ++k) c[k] = d.color[k] * shade;
                }
            }
            // A box with a diagonal gradient.
            if (fx >= boxX0 && fx < boxX1 && fy >= boxY0 && fy < boxY1) {
                const float g = (fx - boxX0) / (boxX1 - boxX0) + (fy - boxY0) / (boxY1 - boxY0);
                c[0] = 40 + 60 * g;
                c[1] = 120 + 50 * g;
                c[2] = 60 + 20 * g;
            }
            const uint32_t n = NoiseHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                         static_cast<uint32_t>(frame));
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            for (int k = 0; k < 3; ++k) {
                // Roughly +-6 levels of noise, a little different per channel.
                const float noise = static_cast<float>(static_cast<int>((n >> (8 * k)) & 0xff) - 128) * 0.05f;
                o[k] = static_cast<uint8_t>(std::clamp(c[k] + noise, 0.0f, 255.0f));
            }
        }
    }
    return picture;
}

}  // namespace cvx::bench
