#include "ui/RandomSource.h"

namespace cvx {

float RandomSource::Range(float a, float b) {
    // The engine's raw output is fixed by the standard; the distributions are not.
    const double unit = static_cast<double>(m_engine()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * unit);
}

const std::shared_ptr<RandomSource>& RandomSource::Shared() {
    static const std::shared_ptr<RandomSource> shared = std::make_shared<RandomSource>(std::random_device{}());
    return shared;
}

RandomSource& RandomSource::Or(const std::shared_ptr<RandomSource>& source) { return source ? *source : *Shared(); }

}  // namespace cvx
