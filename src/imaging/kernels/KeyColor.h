#pragma once
// The key colour as the detection kernel tests it.
//
// Pixels of one hue form a half-plane through the grey axis of the RGB
// cube, so "hue within the tolerance of the key's hue" is a wedge between
// two such planes: two linear tests on the channels, in integers, with no
// hue computed per pixel. A wedge wider than half a turn is the union of
// the two half-spaces instead of their intersection.
#include <cstdint>

#include "platform/core/Color.h"

namespace cvx::kernels {

struct KeyTest {
    // Plane normals (their components sum to 0), scaled to at most 64.
    int16_t n1[3] = {0, 0, 0};
    int16_t n2[3] = {0, 0, 0};
    bool wideWedge = false;   // either half-space suffices
    bool anyHue = false;      // the tolerance covers every hue
    int16_t minValue = 0;     // brightest channel at least this (0..255)
    int16_t minSaturation64 = 0;  // (max − min) · 64 ≥ this · max
    int dominantChannel = 1;  // the channel a spill raises
};

// HSV hue of a colour in turns, [0, 1); 0 for grey.
float HueTurns(float r, float g, float b);

// `hueTolerance` in turns (0.15 = 54°), `minBrightness` 0..1. A pixel also
// needs at least half the key's saturation (at most 0.15), so that greys
// and whites of the subject whose hue happens to match stay subject.
KeyTest MakeKeyTest(Color key, float hueTolerance, float minBrightness);

// The test itself, for one pixel (the kernel runs the same arithmetic).
bool IsBackdrop(const KeyTest& k, int r, int g, int b);

}  // namespace cvx::kernels
