#pragma once
// The animations the UI asks for, by what they do to an element. Each takes
// the element's target and the property it animates as getter/setter pairs,
// which the UI binds to a rectangle's anchored position, size and scale or
// to a group's alpha; `options` defaults to ease-out quadratic on game time.
#include "platform/tween/TweenSystem.h"

namespace cvx {

// Anchored position to `to`.
TweenHandle MoveAnchored(TweenSystem& tweens, TweenTarget target, Vec2Property anchoredPosition, Vec2 to,
                         float duration, TweenOptions options = {});
// Anchored x to `x`; y is left to whatever else moves it.
TweenHandle MoveAnchoredX(TweenSystem& tweens, TweenTarget target, Vec2Property anchoredPosition, float x,
                          float duration, TweenOptions options = {});
// Size (width, height) to `to`.
TweenHandle ResizeTo(TweenSystem& tweens, TweenTarget target, Vec2Property size, Vec2 to, float duration,
                     TweenOptions options = {});
// Scale to `to`.
TweenHandle ScaleTo(TweenSystem& tweens, TweenTarget target, Vec2Property scale, Vec2 to, float duration,
                    TweenOptions options = {});
// Scale pushed by `punch` and sprung back to where it was (a shake).
TweenHandle PunchScale(TweenSystem& tweens, TweenTarget target, Vec2Property scale, Vec2 punch, float duration,
                       int vibrato, float elasticity, TweenOptions options = {});
// Alpha (opacity, 0 to 1) to `to`.
TweenHandle FadeTo(TweenSystem& tweens, TweenTarget target, FloatProperty alpha, float to, float duration,
                   TweenOptions options = {});
// Any float to `to`.
TweenHandle TweenFloat(TweenSystem& tweens, TweenTarget target, FloatProperty value, float to, float duration,
                       TweenOptions options = {});

}  // namespace cvx
