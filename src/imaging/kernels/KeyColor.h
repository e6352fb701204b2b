#pragma once
// The key colour as the detection kernel tests it: hue in sixths of a turn
// (0 red, 2 green, 4 blue), tolerance in the same unit, the brightness and
// saturation a pixel needs to count as backdrop.
#include <algorithm>

#include "platform/core/Color.h"

namespace cvx::kernels {

struct KeyColor {
    float hue = 2;          // sixths, [0, 6)
    float tolerance = 0.9f; // sixths
    float minValue = 0;     // 0..255
    float minSaturation = 0;
    int dominantChannel = 1;  // the channel a spill raises
};

// Hue of an RGB colour in sixths of a turn, in [0, 6); 0 for grey.
inline float HueSixths(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d <= 0) return 0;
    float h;
    if (mx == r) h = (g - b) / d;
    else if (mx == g) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    return h < 0 ? h + 6 : h;
}

// A pale backdrop still has some colour: a pixel needs at least half the
// key's saturation, at most 0.15, so that greys and whites of the subject
// whose hue happens to match (sensor noise) stay subject.
inline KeyColor MakeKeyColor(Color key, float hueTolerance, float minBrightness) {
    KeyColor k;
    k.hue = HueSixths(key.r, key.g, key.b);
    k.tolerance = std::clamp(hueTolerance, 0.0f, 0.5f) * 6;
    k.minValue = std::clamp(minBrightness, 0.0f, 1.0f) * 255;
    const float mx = std::max({key.r, key.g, key.b}), mn = std::min({key.r, key.g, key.b});
    const float keySaturation = mx > 0 ? (mx - mn) / mx : 0;
    k.minSaturation = std::min(0.15f, 0.5f * keySaturation);
    k.dominantChannel = key.g >= key.r && key.g >= key.b ? 1 : (key.r >= key.b ? 0 : 2);
    return k;
}

}  // namespace cvx::kernels
