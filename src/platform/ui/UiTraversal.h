#pragma once
// Walks the drawn UI in draw order: the canvases' draw lists back to front,
// each list depth first in tree order (a parent before its children, later
// siblings over earlier ones). Inactive objects, disabled canvases and
// objects without a RectTransform end their subtree; a nested canvas with
// its own sorting is left to its own list. Along the way the walk carries
// the world matrix, the clipping of rectangular masks (screen space) and
// the canvas groups' alpha, ray-cast and interaction switches.
//
// The walk allocates nothing; the renderer and the ray casts share it.
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

struct UiWalkState {
    Affine2 world;  // local to screen
    Rect rect;      // local rectangle
    Rect clip;      // screen space, when `clipped`
    bool clipped = false;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

struct UiGraphicVisit {
    Graphic& graphic;
    RectTransform& rectTransform;
    Canvas& canvas;  // the canvas whose draw list holds it
    const UiWalkState& state;
};

namespace UiTraversal {

// The screen-aligned bounds of a local rectangle.
Rect ScreenBounds(const Affine2& world, const Rect& local);
// What the groups above `object` (not on it) pass down.
UiWalkState InheritedGroupState(const GameObject& object);

namespace detail {
template <class F>
void Visit(GameObject& go, const UiWalkState& parent, Canvas& list, bool isStart, F& visit) {
    if (!go.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return;
    const RectTransform::UiParts& parts = rt->uiParts();
    Canvas* canvas = parts.canvas;
    CanvasGroup* group = parts.group && parts.group->enabled() ? parts.group : nullptr;
    RectMask2D* mask = parts.mask && parts.mask->enabled() ? parts.mask : nullptr;
    Graphic* graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
    if (canvas && !isStart && (!canvas->enabled() || canvas->overrideSorting())) return;
    UiWalkState s = parent;
    if (isStart) {
        s.world = rt->localToWorldMatrix();
        s.rect = rt->rect();
    } else {
        s.world = parent.world * rt->LocalToParentMatrixFor(parent.rect);
        s.rect = rt->RectFor(parent.rect);
    }
    if (group) {
        if (group->ignoreParentGroups()) {
            s.alpha = group->alpha();
            s.blocksRaycasts = group->blocksRaycasts();
            s.interactable = group->interactable();
        } else {
            s.alpha *= group->alpha();
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts();
            s.interactable = s.interactable && group->interactable();
        }
    }
    if (mask) {
        const Rect bounds = ScreenBounds(s.world, s.rect);
        s.clip = s.clipped ? s.clip.Intersect(bounds) : bounds;
        s.clipped = true;
    }
    if (graphic) visit(UiGraphicVisit{*graphic, *rt, list, s});
    for (size_t i = 0; i < go.childCount(); ++i) Visit(*go.GetChild(i), s, list, false, visit);
}
}  // namespace detail

// The graphics of one canvas's draw list, back to front.
template <class F>
void ForEachGraphicInCanvas(Canvas& canvas, F&& visit) {
    const UiWalkState start = InheritedGroupState(canvas.gameObject());
    detail::Visit(canvas.gameObject(), start, canvas, true, visit);
}

// Every drawn graphic, back to front.
template <class F>
void ForEachGraphicInDrawOrder(F&& visit) {
    const auto& canvases = CanvasRegistry::SortedCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) ForEachGraphicInCanvas(*canvases[i], visit);
}

}  // namespace UiTraversal
}  // namespace cvx
