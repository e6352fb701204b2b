#pragma once
// Rocks the element about the screen axis: `rotIncrement` × sin(time ×
// `speed` + offset) × 0.5 degrees, the phase offset drawn once at start.
#include <memory>

#include "platform/engine/Component.h"
#include "ui/RandomSource.h"

namespace cvx {

class SineRotate : public Component {
public:
    // Configured in the layout.
    float speed = 4;
    float rotIncrement = 0.05f;
    // Null: the shared source.
    std::shared_ptr<RandomSource> randomSource;

    float offset() const { return _offset; }

protected:
    void Start() override;
    void Update() override;

private:
    float _offset = 0;  // in [0, 10]
};

}  // namespace cvx
