#pragma once
// The key colour as the detection kernel measures it.
//
// A pixel is compared with the key colour at the pixel's own brightness, in
// a chroma plane (blue and red minus luma): a shadow on the cloth darkens
// the key colour without moving it in that plane relative to its
// brightness, so it stays backdrop; what counts is how far the pixel is from
// the key towards grey (desaturation) and across it (another hue), in units
// of the key's own chroma. Grey is one unit away whatever the key, skin
// and clearly different hues more; the tolerance sets a band inside that,
// well short of one unit, so no setting can key such colours out.
//
// Everything is linear in the channels, so the kernel runs it as a few
// 16-bit multiply-adds a pixel.
#include <cstdint>

#include "platform/core/Color.h"

namespace cvx::kernels {

struct KeyChroma {
    // Luma weights, summing to 256.
    int16_t luma[3] = {77, 150, 29};
    // Linear forms in eighths of a level: distance along the key's chroma
    // (negative towards grey), across it, and the inner edge of the soft
    // band at this brightness.
    int16_t along[3] = {0, 0, 0};
    int16_t across[3] = {0, 0, 0};
    int16_t inner[3] = {0, 0, 0};
    // The band's width per level of luma, in sixteenths of an eighth: a
    // pixel's excess over its inner edge, relative to this, is its alpha
    // where nothing beside it is of a stronger colour.
    uint16_t bandPerLuma = 0;
    // Darker than this (brightest channel, 0..255) is subject whatever its chroma.
    int16_t floorValue = 0;
    // Thin dark strands: a pixel darker than 97 % of its surroundings'
    // luma with the strands closed over (by more than the noise) takes alpha
    // from how much darker it is.
    static constexpr int16_t STRAND_START256 = 248;
    int16_t strandOffset = 3;
    float strandGain = 0;  // alpha 255 at this share of the closed luma, over 255
    int dominantChannel = 1;  // the channel a spill raises
};

// `hueTolerance` 0.05 .. 0.35 (clamped), `minBrightness` 0..1 as handed to
// the detection material; the shadow floor is a fraction of it.
KeyChroma MakeKeyChroma(Color key, float hueTolerance, float minBrightness);

// The band's edges in units of the key's chroma, for a tolerance.
float InnerDistance(float hueTolerance);
float OuterDistance(float hueTolerance);

// The channel a key colour's spill raises (0 red, 1 green, 2 blue).
int DominantChannel(Color key);

}  // namespace cvx::kernels
