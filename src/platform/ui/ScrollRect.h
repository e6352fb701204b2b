#pragma once
// A scroll view: `content` moves inside `viewport` (this object's rectangle
// when none is set) as the pointer drags it or the wheel scrolls it, with
// elastic or clamped ends and optional inertia after the drag. The content
// is expected to be a child of the viewport.
//
// normalizedPosition: 0 shows the content's left (bottom) end, 1 its right
// (top) end. Content no larger than the viewport has nothing to scroll:
// reading gives 0 (or 1 when it sits beyond the start), setting puts it at
// rest; never a division by zero.
#include "platform/engine/Ref.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return m_content.get(); }
    void setContent(RectTransform* content);
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool value) { m_vertical = value; }
    MovementType movementType() const { return m_movementType; }
    void setMovementType(MovementType type) { m_movementType = type; }
    // Seconds the elastic ends take to pull the content back (about).
    float elasticity() const { return m_elasticity; }
    void setElasticity(float seconds) { m_elasticity = seconds; }
    bool inertia() const { return m_inertia; }
    void setInertia(bool value) { m_inertia = value; }
    // The fraction of the velocity left after one second.
    float decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(float rate) { m_decelerationRate = rate; }
    // Layout units per wheel step.
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void setScrollSensitivity(float value) { m_scrollSensitivity = value; }
    // Layout units per second.
    Vec2 velocity() const { return m_velocity; }
    void setVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }

    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() { return NormalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() { return NormalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Fires with the normalized position whenever the content moved.
    CallbackList<Vec2> onValueChanged;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Wheel steps, y positive away from the user (the content shows what is above).
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override { RecordPosition(); }
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateBounds();
    // How far the content must move to be back within the ends after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(float value, int axis);
    void NotifyIfMoved();
    // The place later changes are told against.
    void RecordPosition();

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1;
    Vec2 m_velocity;

    bool m_dragging = false;
    Vec2 m_pointerStartLocal;
    Vec2 m_contentStartPosition;
    Rect m_viewBounds, m_contentBounds;
    Rect m_prevViewBounds, m_prevContentBounds;
    Vec2 m_prevPosition;
};

}  // namespace cvx
