#pragma once
// A value between `minValue` and `maxValue` picked by dragging along the
// slider. The fill rectangle spans from the start to the value and the
// handle sits at the value, both through their anchors within their
// parents (a filled Image as the fill takes the fraction as its fill
// amount instead). A press jumps to the point under the pointer (a press
// on the handle keeps the handle where it is grabbed), a drag follows it;
// the arrow keys along the slider step by 1 with `wholeNumbers`, by a tenth
// of the range otherwise.
//
// `value` is clamped to the range and, with `wholeNumbers`, rounded;
// `onValueChanged` fires whenever it changes, unless set through
// SetValueWithoutNotify. An empty range (min == max) has a normalized
// value of 0.
#include "platform/engine/Ref.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cvx {

class Slider : public Selectable, public IDragHandler, public IKeyHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return m_minValue; }
    void setMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool value);
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);

    float value() const { return m_value; }
    void setValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float value);

    RectTransform* fillRect() const { return m_fillRect.get(); }
    void setFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return m_handleRect.get(); }
    void setHandleRect(RectTransform* rect);

    CallbackList<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnKey(KeyEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float input, bool notify);
    float ClampValue(float input) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool MayDrag(const PointerEventData& e) const;
    int axis() const;
    bool reversed() const;

    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    Vec2 m_grabOffset;  // where the handle was grabbed, from its centre
};

}  // namespace cvx
