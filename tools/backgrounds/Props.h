#pragma once
// Pieces several scenes share: star fields, stylised pine trees, rolling
// hill lines.
#include <cstdint>

#include "backgrounds/Canvas.h"
#include "backgrounds/Noise.h"

namespace bg {

// `count` stars above `bottom`, thinning out towards it.
void StarField(Canvas& c, Rng& rng, int count, float bottom, float brightness);

struct PineStyle {
    Rgb body;
    Rgb shade;           // the side away from the light (the right)
    Rgb trunk;
    float snow = 0.0f;   // 0: none, 1: thick caps on every tier
    Rgb snowColor{1, 1, 1};
};
// A fir of `height` pixels standing on (x, baseY).
void PineTree(Canvas& c, float x, float baseY, float height, const PineStyle& style);

// A hill line: y = base + amplitude * smooth noise of x.
float HillLine(float x, float base, float amplitude, float wavelength, uint32_t seed);

}  // namespace bg
