/*
 * Keeps a number within a range, shows it through the anchors of the fill and handle, and turns
 * pointer positions and arrow keys back into a number. Drags go through UpdateDrag and
 * setNormalizedValue, keys straight to setValue; both end in Set, which clamps, stores, redraws
 * and then notifies. The normalized value runs from minValue to maxValue whatever the direction,
 * which is applied only at the edges, by flipping the fraction or the step.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

namespace cvx {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Slider::setMinValue(float value) {
    if (!std::isfinite(value) || value == m_minValue) return;
    m_minValue = value;
    Set(m_value, true);
    // Needed even after Set, which returns early when the value still fits: 5 in 0..10 stays 5
    // when the minimum becomes -10, but its fraction moves from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::setMaxValue(float value) {
    if (!std::isfinite(value) || value == m_maxValue) return;
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    if (value == m_wholeNumbers) return;
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::setFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

int Slider::axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

float Slider::ClampValue(float input) const {
    const float lo = std::min(m_minValue, m_maxValue);
    const float hi = std::max(m_minValue, m_maxValue);
    float v = std::clamp(input, lo, hi);
    if (m_wholeNumbers) v = std::clamp(std::round(v), lo, hi);
    return v;
}

void Slider::Set(float input, bool notify) {
    if (std::isnan(input)) return;
    const float v = ClampValue(input);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    // Comes last, so that listeners read the new value with the anchors already moved.
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    const float range = m_maxValue - m_minValue;
    if (std::fabs(range) <= 1e-6f * std::max(1.0f, std::fabs(m_maxValue))) return 0;
    // Both differences keep their sign, so a range that runs downwards works too: 7 between 10 and
    // 0 gives -3 / -10 = 0.3.
    return Clamp01((m_value - m_minValue) / range);
}

void Slider::setNormalizedValue(float value) {
    if (std::isnan(value)) return;
    setValue(m_minValue + (m_maxValue - m_minValue) * Clamp01(value));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = m_fillRect.get()) {
        // At 0.3 a plain fill spans anchors 0 to 0.3, a reversed one 0.7 to 1; a filled image
        // keeps the full span.
        Vec2 lo{0, 0}, hi{1, 1};
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->setFillAmount(n);
        } else if (reversed()) {
            lo[a] = 1 - n;
        } else {
            hi[a] = n;
        }
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handle->setAnchors(lo, hi);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const { return MayReact() && e.button == PointerButton::Left; }

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!MayDrag(e)) return;
    m_grabOffset = {};
    RectTransform* handle = m_handleRect.get();
    Vec2 local;
    // A press on the handle only notes the offset from its centre and leaves the value alone.
    // Without the offset, the first drag would pull the handle's centre to the pointer.
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, local)) {
        m_grabOffset = local - handle->rect().center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (MayDrag(e)) UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the parent of the handle (or of the fill).
    RectTransform* track = m_handleRect ? m_handleRect->parentRect() : nullptr;
    if (!track && m_fillRect) track = m_fillRect->parentRect();
    if (!track) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
    const Rect r = track->rect();
    const int a = axis();
    const float length = r.size()[a];
    if (!(length > 0)) return;
    // On a track from -100 to 100, a pointer at 30 that grabbed the handle 10 past its centre
    // gives (30 - 10 + 100) / 200 = 0.6, or 0.4 when reversed.
    const float t = Clamp01(((local - m_grabOffset)[a] - r.min()[a]) / length);
    setNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnKey(KeyEventData& e) {
    if (!MayReact()) return;
    const bool horizontal = axis() == 0;
    int dir = 0;
    if (e.key == (horizontal ? KeyNames::Right : KeyNames::Up)) dir = 1;
    if (e.key == (horizontal ? KeyNames::Left : KeyNames::Down)) dir = -1;
    // Keys that do not run along the slider are left unused.
    if (dir == 0) return;
    if (reversed()) dir = -dir;
    e.Use();
    const float step = m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f;
    setValue(m_value + static_cast<float>(dir) * step);
}

}  // namespace cvx

