/*
 * Picks a noise row once in Start, then sets a uniform scale from the clock in every Update; with
 * the default increment 0.1 it stays between 1 and 1.1.
 */
#include "ui/NoiseScaleUp.h"

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/PerlinNoise.h"

namespace cvx {

void NoiseScaleUp::Start() { _offset = RandomSource::Or(randomSource).Range(0, 1); }

void NoiseScaleUp::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const float s = 1 + PerlinNoise(static_cast<float>(Time::time()) * speed, _offset) * scaleIncrement;
    rt->setLocalScale({s, s});
}

}  // namespace cvx
