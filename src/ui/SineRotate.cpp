/*
 * Sets the angle afresh from the clock in every Update; the default increment 0.05 gives a swing
 * of 0.025 degrees either way.
 */
#include "ui/SineRotate.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

void SineRotate::Start() { _offset = RandomSource::Or(randomSource).Range(0, 10); }

void SineRotate::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    rt->setLocalRotation(rotIncrement * std::sin(static_cast<float>(Time::time()) * speed + _offset) * 0.5f);
}

}  // namespace cvx
