#pragma once
// Uniform random numbers for the decorative motion helpers. Each helper
// draws from the shared source unless it is given its own, so a test (or a
// screen that wants the same look every time) can seed one.
#include <cstdint>
#include <memory>
#include <random>

namespace cvx {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed) : m_engine(seed) {}

    void Seed(uint32_t seed) { m_engine.seed(seed); }
    // Uniform in [a, b], both ends included; the same sequence for the same
    // seed on every platform.
    float Range(float a, float b);

    // Seeded from the system once, at first use.
    static const std::shared_ptr<RandomSource>& Shared();
    // `source`, or the shared one when it is null.
    static RandomSource& Or(const std::shared_ptr<RandomSource>& source);

private:
    std::mt19937 m_engine;
};

}  // namespace cvx
