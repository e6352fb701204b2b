#pragma once
// Deterministic randomness for the painters: a small generator with a fixed
// sequence on every platform, and gradient noise with fractal sums.
#include <cstdint>

namespace bg {

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    float Unit();
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t m_state;
};

// Smooth gradient noise in about [-1, 1]; `seed` picks an independent field.
float Noise(float x, float y, uint32_t seed = 0);
// Octaves of Noise, each twice the frequency and half the amplitude; about [-1, 1].
float Fbm(float x, float y, int octaves, uint32_t seed = 0);
// 1 - |noise| summed the same way: sharp ridges, in about [0, 1].
float Ridged(float x, float y, int octaves, uint32_t seed = 0);

}  // namespace bg
