/*
 * Supplies the two non-template helpers of the walk: bounds of a transformed rectangle, and the
 * group state gathered from an object's ancestors.
 */
#include "platform/ui/UiTraversal.h"

#include <algorithm>

namespace cvx::UiTraversal {

Rect ScreenBounds(const Affine2& world, const Rect& local) {
    // All four corners are needed: a square turned by 45 degrees has its min and max corners on
    // one vertical line, so those two alone give zero width.
    const Vec2 corners[4] = {world.Apply(local.min()), world.Apply({local.xMin(), local.yMax()}),
                             world.Apply(local.max()), world.Apply({local.xMax(), local.yMin()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

UiWalkState InheritedGroupState(const GameObject& object) {
    UiWalkState s;
    // Starts at the parent because Visit applies the object's own group itself.
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        s.alpha *= g->alpha();
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
        s.interactable = s.interactable && g->interactable();
        // The ignoring group has already been counted; only those above it are cut off.
        if (g->ignoreParentGroups()) break;
    }
    return s;
}

}  // namespace cvx::UiTraversal
