#pragma once
// A configured easing curve, set where a layout names one.
#include "platform/engine/AnimationCurve.h"

namespace cvx {

class AnimationCurveHolder {
public:
    AnimationCurveHolder() = default;
    explicit AnimationCurveHolder(AnimationCurve curve) : _curve(std::move(curve)) {}
    const AnimationCurve& curve() const { return _curve; }
    operator const AnimationCurve&() const { return _curve; }  // NOLINT: reads as the curve itself
    float Evaluate(float t) const { return _curve.Evaluate(t); }

private:
    AnimationCurve _curve;
};

}  // namespace cvx
