/*
 * Forwards each UI animation to a single start call on the given TweenSystem and returns the
 * handle it gives, keeping nothing here. Targets, properties and options arrive by value and are
 * moved on, so their captured state ends up with the system.
 */
#include "platform/tween/UiTweens.h"

#include <utility>

namespace cvx {

TweenHandle MoveAnchored(TweenSystem& tweens, TweenTarget target, Vec2Property anchoredPosition, Vec2 to,
                         float duration, TweenOptions options) {
    return tweens.To(std::move(target), std::move(anchoredPosition), to, duration, std::move(options));
}

TweenHandle MoveAnchoredX(TweenSystem& tweens, TweenTarget target, Vec2Property anchoredPosition, float x,
                          float duration, TweenOptions options) {
    // AxisTo reads the vector again for each write and replaces only x, so a y changed from 5 to 8
    // during the move stays 8; To would write both components.
    return tweens.AxisTo(std::move(target), std::move(anchoredPosition), VecAxis::X, x, duration, std::move(options));
}

TweenHandle ResizeTo(TweenSystem& tweens, TweenTarget target, Vec2Property size, Vec2 to, float duration,
                     TweenOptions options) {
    return tweens.To(std::move(target), std::move(size), to, duration, std::move(options));
}

TweenHandle ScaleTo(TweenSystem& tweens, TweenTarget target, Vec2Property scale, Vec2 to, float duration,
                    TweenOptions options) {
    return tweens.To(std::move(target), std::move(scale), to, duration, std::move(options));
}

TweenHandle PunchScale(TweenSystem& tweens, TweenTarget target, Vec2Property scale, Vec2 punch, float duration,
                       int vibrato, float elasticity, TweenOptions options) {
    // The resting scale is whatever the getter returns when the punch begins. Starting one while
    // another still displaces the same scale makes the displaced scale its end value, so complete
    // the running punch first.
    return tweens.Punch(std::move(target), std::move(scale), punch, duration, vibrato, elasticity,
                        std::move(options));
}

TweenHandle FadeTo(TweenSystem& tweens, TweenTarget target, FloatProperty alpha, float to, float duration,
                   TweenOptions options) {
    return tweens.To(std::move(target), std::move(alpha), to, duration, std::move(options));
}

TweenHandle TweenFloat(TweenSystem& tweens, TweenTarget target, FloatProperty value, float to, float duration,
                       TweenOptions options) {
    return tweens.To(std::move(target), std::move(value), to, duration, std::move(options));
}

}  // namespace cvx
