#pragma once
// Pictures of the clay-toned look, drawn once at start-up: white shapes
// that images tint, sliced so one small picture covers a panel of any size.
#include "platform/image/Picture.h"

namespace cvx::layout {

// Pixels of the rounded corner in the rounded-rectangle sprite.
inline constexpr int kRoundCornerPixels = 96;

// A white rounded rectangle, its corners as borders (sliced).
Sprite RoundedRectSprite();
// A soft dark-to-clear blur around a rounded rectangle, for shadows under
// cards and buttons: borders are the corner plus the blur (sliced).
Sprite SoftShadowSprite();
// Pixels of blur around the shadow's shape.
inline constexpr int kShadowBlurPixels = 48;

// An icon of assets/icons, drawn at `pixels` square; none when missing.
Sprite IconSprite(const char* name, int pixels);

}  // namespace cvx::layout
