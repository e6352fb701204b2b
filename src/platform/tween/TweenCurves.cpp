/*
 * Turns normalised tween time into eased progress or a decaying punch offset by arithmetic alone,
 * keeping no state between calls.
 */
#include "platform/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cvx {

namespace {
float Clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    return t < 1.0f ? t : 1.0f;
}
}  // namespace

float Eased(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // Mirrors the first half about (0.5, 0.5): t = 0.75 gives u = 0.5 and 0.875.
            float u = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * u * u;
        }
    }
    return t;
}

float PunchOffset(float t, int vibrato, float elasticity) {
    t = Clamp01(t);
    if (vibrato <= 0 || t >= 1.0f) return 0.0f;
    elasticity = Clamp01(elasticity);
    // The amplitude changes only where the sine crosses zero, so the motion
    // stays continuous.
    float phase = static_cast<float>(vibrato) * t;  // in whole swings
    float halfSwings = 2.0f * static_cast<float>(vibrato);
    // Counts finished half swings: vibrato 2 at t = 0.3 gives phase 0.6, half 1 and amplitude
    // 0.75, swinging back.
    float half = std::floor(2.0f * phase);
    float amplitude = 1.0f - half / halfSwings;
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * phase);
    bool outward = std::fmod(half, 2.0f) == 0.0f;
    // Clipping by direction drops a wrong-signed sine that rounding can leave near a crossing.
    return outward ? amplitude * std::max(wave, 0.0f) : amplitude * elasticity * std::min(wave, 0.0f);
}

}  // namespace cvx
