/*
 * Tests screen points by taking them into the rectangle's local space, so rotation and scale need
 * no special handling; a collapsed rectangle contains no point.
 */
#include "platform/ui/RectTransformUtility.h"

namespace cvx::RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
    return rect.InverseTransformPoint(screenPoint, local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace cvx::RectTransformUtility
