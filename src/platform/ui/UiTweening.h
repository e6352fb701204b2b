#pragma once
// Tweens bound to UI elements: anchored position (and its x), size, scale,
// punch scale, the alpha of canvas groups and graphics. The tweens run on
// the engine's tween system and stop silently once their element is
// destroyed.
#include "platform/engine/Engine.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace cvx::UiTweening {

// The tween target of an engine object: its identity and a liveness check.
TweenTarget TargetOf(const EngineObject& object);

TweenHandle AnchorPos(RectTransform& rt, Vec2 to, float duration, TweenOptions options = {});
TweenHandle AnchorPosX(RectTransform& rt, float x, float duration, TweenOptions options = {});
TweenHandle SizeDelta(RectTransform& rt, Vec2 to, float duration, TweenOptions options = {});
TweenHandle Scale(RectTransform& rt, Vec2 to, float duration, TweenOptions options = {});
TweenHandle PunchScale(RectTransform& rt, Vec2 punch, float duration, int vibrato, float elasticity,
                       TweenOptions options = {});
TweenHandle Fade(CanvasGroup& group, float to, float duration, TweenOptions options = {});
TweenHandle Fade(Graphic& graphic, float to, float duration, TweenOptions options = {});

// Stops the element's tweens, jumping to their ends (with completions) or not.
int Kill(const EngineObject& object, bool complete = false);
bool IsTweening(const EngineObject& object);

}  // namespace cvx::UiTweening
