/*
 * Hit-tests one screen point against the graphics in draw order, cheap checks before the exact
 * one, and collects those it lands in.
 */
#include "platform/ui/Raycaster.h"

#include <algorithm>

#include "platform/ui/UiTraversal.h"

namespace cvx::Raycaster {

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    int depth = 0;
    UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) {
        // Rejected graphics are counted too, so a hit's depth does not depend on where the point
        // is.
        const int here = depth++;
        const UiWalkState& s = v.state;
        if (!v.graphic.raycastTarget() || !s.blocksRaycasts) return;
        if (s.clipped && !s.clip.Contains(screenPoint)) return;
        // The screen bounds turn most graphics away before the exact test.
        if (!UiTraversal::ScreenBounds(s.world, s.rect).Contains(screenPoint)) return;
        Affine2 inverse;
        if (!s.world.Invert(inverse)) return;
        // The exact test runs in the rectangle's own space, where its rotation no longer matters.
        if (!s.rect.Contains(inverse.Apply(screenPoint))) return;
        RaycastResult& r = out.emplace_back();
        r.gameObject = &v.graphic.gameObject();
        r.graphic = &v.graphic;
        r.screenPosition = screenPoint;
        r.sortingOrder = v.canvas.sortingOrder();
        r.depth = here;
        r.interactable = s.interactable;
    });
    // Hits were collected back to front; callers get the front graphic first.
    std::reverse(out.begin(), out.end());
}

}  // namespace cvx::Raycaster
