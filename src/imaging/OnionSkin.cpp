/*
 * Turns a strip of frames into one translucent picture. Layers picks the frames around the
 * insertion point and gives each its opacity; Merge stacks pictures in that same far-to-near
 * order. The order matters, because each source dims what lies beneath it.
 */
#include "imaging/OnionSkin.h"

#include <algorithm>
#include <cmath>

namespace cvx::OnionSkin {

float EarlierOpacity(int k) {
    if (k < 1) return 0;
    // For k = 3 this gives 0.25 × 0.6² = 0.09.
    return NEAREST_OPACITY * std::pow(FALLOFF, static_cast<float>(k - 1));
}

std::vector<Layer> Layers(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int depth,
                          bool withNext) {
    std::vector<Layer> layers;
    const int count = static_cast<int>(strip.size());
    const int at = std::clamp(insertIndex, 0, count);
    depth = std::clamp(depth, 0, MAX_DEPTH);
    if (withNext && depth > 0 && at < count && strip[static_cast<size_t>(at)])
        layers.push_back({strip[static_cast<size_t>(at)], NEXT_OPACITY, true});
    // Starting at min(depth, at) keeps at - k from going below 0: inserting at 2 with depth 5
    // gives frame 0 at 0.15, then frame 1 at 0.25. A null frame is left out without changing the
    // others' opacity.
    for (int k = std::min(depth, at); k >= 1; --k)
        if (const auto& f = strip[static_cast<size_t>(at - k)]) layers.push_back({f, EarlierOpacity(k), false});
    return layers;
}

void Merge(const std::vector<Source>& farToNear, int width, int height, Picture& into) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!into) into = CreatePicture(width, height, PixelFormat::RGBA32, false);
    // The sources are read after this, so none of them may be the picture in `into`.
    into->Reinitialize(width, height, PixelFormat::RGBA32, false);
    // Premultiplied colour and coverage, stacked with "over", then divided out.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<float> acc(n * 4, 0.0f);
    std::vector<int> columns(static_cast<size_t>(width));
    for (const Source& s : farToNear) {
        if (!s.picture || s.opacity <= 0 || s.picture->width() <= 0 || s.picture->height() <= 0) continue;
        // The loop below reads three colour channels per pixel.
        if (s.picture->format() == PixelFormat::R8) continue;
        const auto bpp = static_cast<size_t>(BytesPerPixel(s.picture->format()));
        const bool hasAlpha = s.picture->format() == PixelFormat::RGBA32;
        const int sw = s.picture->width(), sh = s.picture->height();
        // Samples near the middle of each target pixel: 4 source columns over 2 target ones pick
        // columns 1 and 3.
        for (int x = 0; x < width; ++x) columns[static_cast<size_t>(x)] = std::min(sw - 1, (x * sw + sw / 2) / width);
        const float a = std::clamp(s.opacity, 0.0f, 1.0f);
        for (int y = 0; y < height; ++y) {
            const int sy = std::min(sh - 1, (y * sh + sh / 2) / height);
            const uint8_t* row = s.picture->pixels() + static_cast<size_t>(sy) * static_cast<size_t>(sw) * bpp;
            float* out = acc.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
            for (int x = 0; x < width; ++x, out += 4) {
                const uint8_t* p = row + static_cast<size_t>(columns[static_cast<size_t>(x)]) * bpp;
                const float pa = hasAlpha ? a * (p[3] / 255.0f) : a;
                const float keep = 1.0f - pa;
                out[0] = p[0] * pa + out[0] * keep;
                out[1] = p[1] * pa + out[1] * keep;
                out[2] = p[2] * pa + out[2] * keep;
                // Opacities 0.15, then 0.25 over it, cover 0.25 + 0.15 × 0.75 = 0.3625, stored as
                // alpha 92.
                out[3] = pa + out[3] * keep;
            }
        }
    }
    uint8_t* dst = into->pixels();
    for (size_t i = 0; i < n; ++i, dst += 4) {
        const float* p = acc.data() + i * 4;
        const float cover = p[3];
        // Nothing was drawn here, and dividing by zero coverage must be avoided.
        if (cover <= 0) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<uint8_t>(std::clamp(std::lround(p[c] / cover), 0L, 255L));
        dst[3] = static_cast<uint8_t>(std::clamp(std::lround(cover * 255.0f), 0L, 255L));
    }
}

}  // namespace cvx::OnionSkin
