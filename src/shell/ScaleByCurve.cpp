/*
 * Steps a scale along a curve once per frame; the arguments are taken by value because the routine
 * outlives the call.
 */
#include "shell/ScaleByCurve.h"

#include "platform/engine/Time.h"

namespace cvx {

Routine ScaleByCurveCR(Ref<RectTransform> target, std::shared_ptr<const AnimationCurveHolder> curve, float duration) {
    if (!curve) co_return;
    if (duration <= 0) {
        if (target) target->setLocalScale(Vec2{1, 1} * curve->Evaluate(1));
        co_return;
    }
    float elapsed = 0;
    // With a duration of 0.25 and frames of 0.1, the curve is read at 0.4, 0.8 and 1.2.
    while (elapsed <= duration) {
        elapsed += Time::deltaTime();
        if (!target) co_return;  // the element went with its screen
        target->setLocalScale(Vec2{1, 1} * curve->Evaluate(elapsed / duration));
        co_await NextFrame();
    }
}

}  // namespace cvx
