/*
 * Turns a pointer position on the track into a scroll fraction for the strip, and moves the thumb
 * from the strip's own position. Input never moves the thumb directly, so it also follows flings
 * and other scrolling.
 */
#include "editing/CustomScrollBar.h"

#include <algorithm>

#include "platform/ui/RectTransformUtility.h"

namespace cvx {

void CustomScrollBar::OnPointerDown(PointerEventData& e) {
    _dragging = true;
    ScrollToPointer(e.position);
}

void CustomScrollBar::OnPointerMove(PointerEventData& e) {
    // Moves without a press are ignored.
    if (_dragging) ScrollToPointer(e.position);
}

void CustomScrollBar::OnPointerUp(PointerEventData& e) {
    _dragging = false;
    ScrollToPointer(e.position);
}

void CustomScrollBar::OnDrag(PointerEventData& e) { ScrollToPointer(e.position); }

void CustomScrollBar::ScrollToPointer(Vec2 screenPoint) {
    if (!_slide || !_scrollPanel) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*_slide, screenPoint, local)) return;
    // A track of no width keeps the last fraction.
    const float width = _slide->rect().width;
    // On a track 400 wide, x = 100 gives 0.25; points beyond the ends give 0 or 1.
    if (width > 0) _lastFraction = std::clamp(local.x / width, 0.0f, 1.0f);
    _scrollPanel->ScrollToPercentage(_lastFraction);
}

void CustomScrollBar::Update() {
    if (!_slide || !_indicator || !_scrollPanel) return;
    _indicator->setAnchoredPositionX(_slide->rect().width * _scrollPanel->currentScrollPercentage());
}

}  // namespace cvx
