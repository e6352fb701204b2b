#pragma once
// The synthetic studio scene: a green backdrop, evenly lit but darker at the
// edges, with the shadow of a clay-coloured figure on it, and the figure (a
// body and a head) swaying across the picture. Every picture is a function
// of its frame number and size alone, so tests can compare pixels and check
// a key against the exact mask.
#include <cstdint>

#include "platform/image/Picture.h"

namespace cvx::SyntheticStudio {

// The backdrop at full light and the figure's clay before shading.
inline constexpr uint8_t BACKDROP_RGB[3] = {99, 200, 75};
inline constexpr uint8_t CLAY_RGB[3] = {196, 112, 74};
// One full sway of the figure, in frames.
inline constexpr int64_t CYCLE_FRAMES = 120;

// Draws picture `frameNumber` into `into` (RGB24, any size of at least 1×1).
void Render(int64_t frameNumber, PictureData& into);

// The figure's mask for the same picture into `mask` (R8, the size of the
// picture): 255 where the figure is, 0 on the backdrop (its shadow too).
void RenderMask(int64_t frameNumber, PictureData& mask);

// Whether pixel (x, y) of a width×height picture shows the figure.
bool IsFigure(int64_t frameNumber, int width, int height, int x, int y);

}  // namespace cvx::SyntheticStudio
