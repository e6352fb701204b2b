/*
 * Turns a pointer drag into a fraction of the strip's width. The drag events store the pointer and
 * Update acts on it every frame, so a finger held still still scrolls the strip and moves the
 * selection end.
 */
#include "editing/MultiselectClamp.h"

#include "editing/PhotosScrollPanel.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransformUtility.h"

namespace cvx {

void MultiselectClamp::OnBeginDrag(PointerEventData& e) {
    UpdatePercentage(e.position);
    _dragging = true;
}

void MultiselectClamp::OnDrag(PointerEventData& e) { UpdatePercentage(e.position); }

void MultiselectClamp::OnEndDrag(PointerEventData& /*e*/) { _dragging = false; }

void MultiselectClamp::UpdatePercentage(Vec2 screenPoint) {
    _lastCursorPos = screenPoint;
    RectTransform* panel = _panel ? _panel->rectTransform() : nullptr;
    if (!panel) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screenPoint, local)) return;
    // Local x counts from the pivot: with width 400, pivot 0.5 and x -100, the result is 0.25.
    const float width = panel->rect().width;
    // A panel of no width keeps the last value.
    if (width > 0) _lastPercentage = (local.x + panel->pivot().x * width) / width;
}

void MultiselectClamp::Update() {
    if (!_dragging || !_panel) return;
    if (_scrollSpeedCurve) {
        const float s = _scrollSpeedCurve->Evaluate(_lastPercentage) * Time::deltaTime();
        // The sign flips past the middle, so the two halves scroll opposite ways.
        _panel->ScrollByOffset(_lastPercentage <= 0.5f ? s : -s);
    }
    _panel->AdjustClampToCursor(this, _lastCursorPos);
}

}  // namespace cvx
