/*
 * Scrolls by writing the content's anchoredPosition, from drags, wheel steps and the per-frame
 * motion in LateUpdate. UpdateBounds first brings view and content into the view's local space,
 * and CalculateOffset then tells how far the content is past an end. LateUpdate springs back or
 * coasts, measures the drag's velocity, and last compares with the recorded state to fire
 * onValueChanged. Code that moves the content therefore does not fire the callback itself; the
 * next LateUpdate does.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiTraversal.h"

namespace cvx {

namespace {

// How far an elastic end gives when pulled `overStretching` past it.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The give grows ever more slowly and stays below the view's size: a pull of 100 in a view of
    // 100 yields about 35.5.
    const float pulled = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return pulled * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // Keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // If the step crossed the target, land on it and stop rather than swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

void ScrollRect::setContent(RectTransform* content) {
    m_content = content;
    // Makes the new content the baseline, so the swap alone is not reported as a movement.
    RecordPosition();
}

void ScrollRect::RecordPosition() {
    UpdateBounds();
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_prevPosition = m_content ? m_content->anchoredPosition() : Vec2{};
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    RectTransform* content = m_content.get();
    m_viewBounds = view ? view->rect() : Rect{};
    // Cleared first, so a missing or collapsed view leaves empty content bounds instead of old
    // ones.
    m_contentBounds = {};
    if (!view || !content) return;
    Affine2 toView;
    if (!view->worldToLocalMatrix(toView)) return;
    m_contentBounds = UiTraversal::ScreenBounds(toView * content->localToWorldMatrix(), content->rect());
    // Content smaller than the view scrolls nowhere: grow its bounds to the
    // view's size about the content's pivot, so it rests at its pivot side.
    const Vec2 pivot = content->pivot();
    // In a view 300 high, content 100 high with pivot y 1 has an excess of 200: its bottom drops
    // by 200 and its top stays in place.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = m_viewBounds.size()[axis] - m_contentBounds.size()[axis];
        if (excess <= 0) continue;
        if (axis == 0) {
            m_contentBounds.x -= excess * pivot.x;
            m_contentBounds.width = m_viewBounds.width;
        } else {
            m_contentBounds.y -= excess * pivot.y;
            m_contentBounds.height = m_viewBounds.height;
        }
    }
}

// A correction is needed where a gap would open between an end of the content and the view. With
// the view at 0 to 300 and content at -20 to 480, a delta of 50 puts the left end at 30, so the
// offset is -30. An axis that is turned off gets 0, and the small tolerance absorbs rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    Vec2 min = m_contentBounds.min() + delta;
    Vec2 max = m_contentBounds.max() + delta;
    if (m_horizontal) {
        const float minOffset = m_viewBounds.xMin() - min.x;
        const float maxOffset = m_viewBounds.xMax() - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_vertical) {
        const float minOffset = m_viewBounds.yMin() - min.y;
        const float maxOffset = m_viewBounds.yMax() - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = m_content.get();
    if (!content) return;
    const Vec2 current = content->anchoredPosition();
    // An axis that is turned off keeps its present value, so callers may pass both.
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position == current) return;
    content->setAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewport();
    if (e.button != PointerButton::Left || !view || !m_content) return;
    Affine2 toView;
    if (!view->worldToLocalMatrix(toView)) return;
    UpdateBounds();
    // Grabbing the content stops any coasting.
    m_velocity = {};
    m_pointerStartLocal = toView.Apply(e.position);
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewport();
    if (!m_dragging || e.button != PointerButton::Left || !view || !m_content) return;
    Affine2 toView;
    if (!view->worldToLocalMatrix(toView)) return;
    UpdateBounds();
    // Measured from the start of the drag, not the last event, so clamping and elastic give do not
    // build up from one event to the next.
    Vec2 position = m_contentStartPosition + (toView.Apply(e.position) - m_pointerStartLocal);
    const Vec2 offset = CalculateOffset(position - m_content->anchoredPosition());
    // First puts the content exactly at the end; the elastic case then gives back a reduced part
    // of the overshoot, with the sign of the offset reversed.
    position += offset;
    if (m_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_viewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // The velocity is kept, so LateUpdate can carry the motion on.
    if (e.button == PointerButton::Left) m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!m_content) return;
    UpdateBounds();
    // Content must move down to show what is above, hence the flipped y.
    Vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    // A view that scrolls one way takes the stronger of the two wheel axes, so a sideways wheel
    // also moves a vertical list.
    if (m_vertical && !m_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_horizontal && !m_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = m_content->anchoredPosition() + delta * m_scrollSensitivity;
    // Elastic content may pass the end here; LateUpdate pulls it back.
    if (m_movementType == MovementType::Clamped) position += CalculateOffset(position - m_content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// Forgets the drag and the speed, so the view is at rest when enabled again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_content.get();
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an end the spring takes over from inertia, axis by axis, starting with the
            // speed the content already has.
            if (m_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, m_elasticity, dt);
                // Speeds below one unit per second count as rest, otherwise the motion would trail
                // on.
                if (std::fabs(speed) < 1) speed = 0;
                m_velocity[axis] = speed;
            } else if (m_inertia) {
                // The power makes the slowdown independent of the frame rate: at rate 0.135, a
                // speed of 1000 is about 367 after half a second.
                m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                if (std::fabs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0;
            }
        }
        if (m_movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0) {
        // m_prevPosition still holds the last recorded place, which is why NotifyIfMoved must come
        // after this.
        const Vec2 newVelocity = (content->anchoredPosition() - m_prevPosition) / dt;
        // Smooths the speed: a frame of 0.02 s takes in 20 percent of the new value. Holding the
        // pointer still draws it towards zero, so a pause before release weakens the throw.
        m_velocity = Lerp(m_velocity, newVelocity, std::min(dt * 10, 1.0f));
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    const RectTransform* content = m_content.get();
    if (!content) return;
    const Vec2 position = content->anchoredPosition();
    if (m_viewBounds == m_prevViewBounds && m_contentBounds == m_prevContentBounds && position == m_prevPosition) return;
    // Recorded before the callback, so a move made by a listener is noticed at the next check.
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_prevPosition = position;
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::NormalizedPosition(int axis) {
    // Pending layouts could still change the content's size, so they are settled before measuring.
    if (LayoutRebuilder::pendingCount() > 0) LayoutRebuilder::RebuildDirtyLayouts();
    UpdateBounds();
    const float content = m_contentBounds.size()[axis];
    const float view = m_viewBounds.size()[axis];
    const float viewMin = m_viewBounds.min()[axis];
    const float contentMin = m_contentBounds.min()[axis];
    // UpdateBounds has grown smaller content to the view's size, so this catches the near-zero
    // divisor.
    if (content - view <= 0.001f) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
    // With the view starting at 0 and 300 long, content from -350 to 650 gives 350 / 700 = 0.5.
    return (viewMin - contentMin) / (content - view);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_content.get();
    if (!content || !std::isfinite(value)) return;
    if (LayoutRebuilder::pendingCount() > 0) LayoutRebuilder::RebuildDirtyLayouts();
    UpdateBounds();
    const float hidden = std::max(0.0f, m_contentBounds.size()[axis] - m_viewBounds.size()[axis]);
    // The inverse of the reading: with 700 hidden and the view starting at 0, a value of 0.5 wants
    // the content to start at -350. Values outside 0 to 1 are not limited.
    const float wantedMin = m_viewBounds.min()[axis] - value * hidden;
    Vec2 p = content->anchoredPosition();
    const float moved = p[axis] + wantedMin - m_contentBounds.min()[axis];
    if (std::fabs(moved - p[axis]) <= 0.01f) return;
    p[axis] = moved;
    // Written directly, so this also works on an axis whose scrolling is turned off.
    content->setAnchoredPosition(p);
    m_velocity[axis] = 0;
    UpdateBounds();
}

Vec2 ScrollRect::normalizedPosition() { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::setNormalizedPosition(Vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

}  // namespace cvx
