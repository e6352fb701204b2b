#pragma once
// The scale animation that dialogs and panels share: every frame the
// element's scale follows a curve over normalised time, until the time has
// passed `duration`. The last step may read the curve a little past 1, and
// the element keeps that last value.
#include <memory>

#include "foundation/AnimationCurveHolder.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

Routine ScaleByCurveCR(Ref<RectTransform> target, std::shared_ptr<const AnimationCurveHolder> curve, float duration);

}  // namespace cvx
