#pragma once
// Bobs the element about where it started: home + `_offset` × sin(time × `_speed`).
#include "platform/engine/Component.h"
#include "platform/core/Vec2.h"

namespace cvx {

class SineFly : public Component {
public:
    // Configured in the layout.
    Vec2 _offset{0, 3};  // amplitude
    float _speed = 1;

    Vec2 home() const { return m_home; }

protected:
    void Start() override;
    void Update() override;

private:
    Vec2 m_home;
};

}  // namespace cvx
