#pragma once
// The shapes a tween follows over its normalised time t in [0, 1].
#include <cstdint>

namespace cvx {

enum class Ease : std::int32_t {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,  // the default: fast start, gentle landing
    InOutQuad = 3,
};

// Eased progress at t; t is clamped to [0, 1], so the result is 0 at 0 and
// 1 at 1 for every ease.
float Eased(Ease ease, float t);

// The punch's offset from the start value, as a fraction of its strength,
// at t in [0, 1]: `vibrato` sine swings out along the strength, the first
// reaching it in full, each followed by a swing the opposite way
// `elasticity` times as far. Every half swing is smaller than the one
// before by the same step, down to nothing at t = 1, so the value ends
// exactly at its start. vibrato < 0 counts as 0 (no motion); elasticity
// is clamped to [0, 1].
float PunchOffset(float t, int vibrato, float elasticity);

}  // namespace cvx
