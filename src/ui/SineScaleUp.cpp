/*
 * Sets the scale afresh from the clock; with the default increment, offset 0 gives 1 to 1.05 and
 * offset 1 gives 1.025 to 1.075.
 */
#include "ui/SineScaleUp.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void SineScaleUp::Start() { _offset = RandomSource::Or(randomSource).Range(0, 1); }

void SineScaleUp::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const float s = 1 + scaleIncrement * (_offset + std::sin(static_cast<float>(Time::time()) * speed) + 1) * 0.5f;
    rt->setLocalScale({s, s});
}

}  // namespace cvx
