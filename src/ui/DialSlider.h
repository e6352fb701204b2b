#pragma once
// A slider turned like a dial: the pointer's direction from a centre point
// sets the value, so the needle of a dial points where the user drags.
// The value's range is swept from `startAngle` (at the minimum) to
// `endAngle` (at the maximum), degrees counter-clockwise from straight up;
// directions outside the sweep hold the nearer end. Keys still step it as
// a plain slider does.
#include "platform/ui/Slider.h"

namespace cvx {

class DialSlider : public Slider {
public:
    float startAngle = 90.0f;
    float endAngle = -90.0f;
    // The centre, as a fraction of the slider's own rectangle.
    Vec2 centre{0.5f, 0.0f};

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    // The value fraction 0..1 of a direction (degrees counter-clockwise from up).
    float FractionOfAngle(float degrees) const;

private:
    void Turn(const PointerEventData& e);
};

}  // namespace cvx
