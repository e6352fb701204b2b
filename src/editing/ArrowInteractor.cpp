#include "editing/ArrowInteractor.h"

#include <algorithm>
#include <utility>

namespace cvx {

void ArrowInteractor::Awake() { Bind(); }

void ArrowInteractor::Bind() {
    // Also from Configure: a layout built outside a scene build wakes the
    // component before its references are set.
    if (!slider || m_bound) return;
    m_bound = true;
    slider->onValueChanged.Add([this](float value) {
        SetValue(value);
        // A copy: the listener may configure a new one.
        const std::function<void()> moved = onArrowMoved;
        if (moved) moved();
    });
}

void ArrowInteractor::Configure(std::function<void()> onMoved) {
    Bind();
    onArrowMoved = std::move(onMoved);
}

void ArrowInteractor::SetValue(float value01) {
    if (slider) slider->SetValueWithoutNotify(value01);
    const float v = std::clamp(value01, 0.0f, 1.0f);
    if (arrow) arrow->setLocalRotation(minAngle + v * (maxAngle - minAngle));
}

float ArrowInteractor::GetValue() const { return slider ? slider->value() : 0.0f; }

}  // namespace cvx
