/*
 * Press and drag share one step: the pointer becomes an angle around the centre, the angle a
 * fraction of the sweep, and the base slider stores it.
 */
#include "ui/DialSlider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

namespace cvx {

float DialSlider::FractionOfAngle(float degrees) const {
    // Negative when the dial turns clockwise; the signs cancel: from 90 to -90, 45 degrees gives
    // -45 / -180 = 0.25.
    const float sweep = endAngle - startAngle;
    if (sweep == 0) return 0;
    return std::clamp((degrees - startAngle) / sweep, 0.0f, 1.0f);
}

void DialSlider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (MayReact() && e.button == PointerButton::Left) Turn(e);
}

void DialSlider::OnDrag(PointerEventData& e) {
    if (MayReact() && e.button == PointerButton::Left) Turn(e);
}

void DialSlider::Turn(const PointerEventData& e) {
    const RectTransform* rt = RectTransform::Of(gameObject());
    Vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, local)) return;
    const Rect r = rt->rect();
    const Vec2 c{r.x + r.width * centre.x, r.y + r.height * centre.y};
    const float dx = local.x - c.x, dy = local.y - c.y;
    // The centre itself has no direction, so the value stays.
    if (dx == 0 && dy == 0) return;
    // Below the centre the pointer holds the end on its side.
    float degrees = std::atan2(-dx, dy) * 180.0f / std::numbers::pi_v<float>;
    // Left angles are positive: with 90 and -90, below left holds 90; straight below counts as
    // right.
    if (dy < 0) degrees = dx < 0 ? std::max(startAngle, endAngle) : std::min(startAngle, endAngle);
    setNormalizedValue(FractionOfAngle(degrees));
}

}  // namespace cvx
