#pragma once
// The needle of the speed dial: a 0..1 slider value turned into the
// needle's angle, +90° at 0 and −90° at 1. The invisible slider over the
// dial is what the user drags; the needle follows it.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace cvx {

class ArrowInteractor : public Component {
public:
    static constexpr float minAngle = 90.0f;
    static constexpr float maxAngle = -90.0f;

    // Configured in the layout.
    Ref<RectTransform> arrow;
    Ref<Slider> slider;  // runs 0..1

    std::function<void()> onArrowMoved;

    void Configure(std::function<void()> onMoved);
    // Puts the slider (without its change event) and the needle at `value01`.
    void SetValue(float value01);
    float GetValue() const;

protected:
    void Awake() override;

private:
    void Bind();
    bool m_bound = false;
};

}  // namespace cvx
