#include "ui/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace cvx {

namespace {

// 0..255 shuffled with a fixed seed by our own Fisher-Yates (the standard
// shuffle may differ between libraries), doubled to skip a wrap.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        std::mt19937 engine(20240611u);
        for (uint32_t i = 255; i > 0; --i) std::swap(p[i], p[engine() % (i + 1)]);
        std::array<uint8_t, 512> doubled{};
        for (size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// The dot product of one of eight unit-ish gradients with (x, y).
float Gradient(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells; wrap in double so large inputs stay exact enough.
    const auto wrap = [](float v) {
        return static_cast<int>(static_cast<int64_t>(std::fmod(static_cast<double>(v), 256.0) + 256.0) & 255);
    };
    const int xi = wrap(fx), yi = wrap(fy);
    const float dx = x - fx, dy = y - fy;
    const auto& p = Permutation();
    const auto at = [&](int i, int j) { return p[static_cast<size_t>(p[static_cast<size_t>(i)] + j)]; };
    const float u = Fade(dx), v = Fade(dy);
    const float n00 = Gradient(at(xi, yi), dx, dy);
    const float n10 = Gradient(at(xi + 1, yi), dx - 1, dy);
    const float n01 = Gradient(at(xi, yi + 1), dx, dy - 1);
    const float n11 = Gradient(at(xi + 1, yi + 1), dx - 1, dy - 1);
    const float n = Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);  // about -1..1
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

}  // namespace cvx
