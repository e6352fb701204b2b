/*
 * Start fixes a line between the two markers in the parent's space, and Update places the element
 * on it each frame. Markers moved later are not followed.
 */
#include "ui/LineMover.h"

#include "platform/engine/Time.h"
#include "ui/PerlinNoise.h"

namespace cvx {

Vec2 LineMover::InParentSpace(const RectTransform& marker) const {
    const Vec2 world = marker.position();
    const RectTransform* self = RectTransform::Of(gameObject());
    const RectTransform* parent = self ? self->parentRect() : nullptr;
    Vec2 local = world;
    if (parent && !parent->InverseTransformPoint(world, local)) return world;
    return local;
}

void LineMover::Start() {
    const RectTransform* start = _start.get();
    const RectTransform* end = _end.get();
    if (!start || !end || !RectTransform::Of(gameObject())) return;
    m_startPosition = InParentSpace(*start);
    m_direction = InParentSpace(*end) - m_startPosition;
    const float length = m_direction.Length();
    // The direction turned by a quarter and scaled to length 1: (3, 4) gives (-0.8, 0.6). The
    // length check avoids dividing by zero.
    m_normal = length > 0.00001f ? Vec2{-m_direction.y / length, m_direction.x / length} : Vec2{};
    m_ready = true;
}

void LineMover::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!m_ready || !rt) return;
    _t += _speed * Time::deltaTime();
    const float wobble = PerlinNoise(static_cast<float>(Time::time()) * _noiseSpeed, 0) * _noiseScale;
    rt->setLocalPosition(m_startPosition + m_direction * _t + m_normal * wobble);
    // Reset after placing, so one frame can lie beyond the end.
    if (_t > 1) _t = 0;
}

}  // namespace cvx
