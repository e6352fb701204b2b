#pragma once
// Sweeps the element from the `_start` marker to the `_end` marker at
// `_speed` lengths per second, wobbling across the line with noise, and
// jumps back to the start once past the end. Markers at one place keep the
// element at the start without a wobble.
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class LineMover : public Component {
public:
    // Configured in the layout.
    Ref<RectTransform> _start;
    Ref<RectTransform> _end;
    float _speed = 4;
    float _noiseSpeed = 1;
    float _noiseScale = 0.1f;
    float _t = 0.2f;  // phase along the line

    // Worked out at start, in the parent's space.
    Vec2 startPosition() const { return m_startPosition; }
    Vec2 direction() const { return m_direction; }
    Vec2 normal() const { return m_normal; }

protected:
    void Start() override;
    void Update() override;

private:
    // A marker's pivot in this element's parent space.
    Vec2 InParentSpace(const RectTransform& marker) const;

    Vec2 m_startPosition, m_direction, m_normal;
    bool m_ready = false;
};

}  // namespace cvx
