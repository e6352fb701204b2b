/*
 * Supplies repeatable randomness for the painters: a generator whose state moves on with each
 * draw, and noise that depends on position and seed alone. Hash picks a direction for each lattice
 * point, Gradient turns it into a slope, Noise blends the four corners of a cell, and Fbm and
 * Ridged sum octaves of that.
 */
#include "backgrounds/Noise.h"

#include <cmath>

namespace bg {

uint64_t Rng::Next() {
    // splitmix64
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits are what a float holds exactly, so the largest result is 16777215 / 16777216 and
// rounding never reaches 1.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

namespace {

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Gradient(int32_t ix, int32_t iy, uint32_t seed, float dx, float dy) {
    const float angle = static_cast<float>(Hash(ix, iy, seed) & 0xFFFFu) * (6.2831853f / 65536.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Noise(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells even below zero: -0.3 falls in cell -1 at offset 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float n00 = Gradient(ix, iy, seed, dx, dy);
    const float n10 = Gradient(ix + 1, iy, seed, dx - 1.0f, dy);
    const float n01 = Gradient(ix, iy + 1, seed, dx, dy - 1.0f);
    const float n11 = Gradient(ix + 1, iy + 1, seed, dx - 1.0f, dy - 1.0f);
    const float u = Fade(dx), v = Fade(dy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    return (a + (b - a) * v) * 1.41f;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        amplitude *= 0.5f;
    }
    // octaves must be at least 1, or this is 0 / 0. Dividing by the sum of weights (0.875 for
    // three octaves) keeps the range independent of the count.
    return sum / norm;
}

float Ridged(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        const float n = 1.0f - std::abs(Noise(x, y, seed + static_cast<uint32_t>(i) * 131u));
        sum += amplitude * n * n;
        norm += amplitude;
        x = x * 2.03f + 5.3f;
        y = y * 2.03f + 11.9f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

}  // namespace bg
