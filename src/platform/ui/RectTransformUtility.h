#pragma once
// Screen points and UI rectangles. Canvases draw straight onto the screen,
// so world space is screen space (pixels, origin lower-left).
#include "platform/ui/RectTransform.h"

namespace cvx::RectTransformUtility {

// The screen point in the rectangle's local space (origin at its pivot);
// false, leaving `local` unchanged, when the rectangle or a parent is
// scaled to nothing.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
// Whether the point lies in the rectangle (edges included). Geometry only:
// activity, masks and canvas groups do not count.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
// A world point on the screen (the same point for our canvases).
inline Vec2 WorldToScreenPoint(Vec2 world) { return world; }

}  // namespace cvx::RectTransformUtility
