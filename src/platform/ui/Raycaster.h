#pragma once
// Ray casts of the UI: every graphic under a screen point, front to back.
// A graphic counts when it is drawn (see UiTraversal.h), is a ray-cast
// target, its canvas groups block ray casts, the point is inside every
// rectangular mask above it and inside its rectangle (rotation and scale
// included; a rectangle scaled to nothing catches nothing).
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/ui/RaycastResult.h"

namespace cvx::Raycaster {

// Clears `out` and fills it; reusing one list keeps casts from allocating.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);

}  // namespace cvx::Raycaster
