#pragma once
// An easing curve made of keys (time, value, in and out tangents), evaluated
// with cubic Hermite segments and clamped at both ends.
#include <vector>

namespace cvx {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // An empty curve evaluates to 0.
    float Evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return m_keys; }

private:
    std::vector<CurveKey> m_keys;  // sorted by time
};

}  // namespace cvx
