/*
 * Takes the home position in Start and computes each position from it, so no drift builds up, but
 * moves made elsewhere are overwritten.
 */
#include "ui/SineFly.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void SineFly::Start() {
    if (const RectTransform* rt = RectTransform::Of(gameObject())) m_home = rt->anchoredPosition();
}

void SineFly::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    rt->setAnchoredPosition(m_home + _offset * std::sin(static_cast<float>(Time::time()) * _speed));
}

}  // namespace cvx
