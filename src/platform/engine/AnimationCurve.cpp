/*
 * Builds curves from keys sorted by time and evaluates them by finding the two keys around a time
 * and blending their values and tangents.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

namespace cvx {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float dt = t1 - t0;
    // Two keys at the same time would divide by zero, so the slope falls back to 0.
    const float slope = dt != 0 ? (v1 - v0) / dt : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0;
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The first key later than t; the clamps above mean it has a key before it.
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. EaseInOut(0, 0, 1,
    // 1) at 0.25 gives 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace cvx
