#pragma once
// Pulses the element's scale: 1 + `scaleIncrement` × (offset + sin(time ×
// `speed`) + 1) × 0.5. The offset, drawn once at start, shifts the scale
// (not the phase).
#include <memory>

#include "platform/engine/Component.h"
#include "ui/RandomSource.h"

namespace cvx {

class SineScaleUp : public Component {
public:
    // Configured in the layout.
    float speed = 4;
    float scaleIncrement = 0.05f;
    // Null: the shared source.
    std::shared_ptr<RandomSource> randomSource;

    float offset() const { return _offset; }

protected:
    void Start() override;
    void Update() override;

private:
    float _offset = 0;  // in [0, 1]
};

}  // namespace cvx
