#pragma once
// Breathes the element's scale with noise: 1 + noise(time × speed, offset)
// × scaleIncrement, the offset drawn once at start so that neighbours
// differ.
#include <memory>

#include "platform/engine/Component.h"
#include "ui/RandomSource.h"

namespace cvx {

class NoiseScaleUp : public Component {
public:
    // Configured in the layout.
    float speed = 1;
    float scaleIncrement = 0.1f;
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
