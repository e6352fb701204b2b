#pragma once
// Wrapping a whole picture in a sprite for the UI.
#include "platform/image/Picture.h"

namespace cvx::SpriteExtensions {

// A sprite over all of `texture`: rectangle (0, 0, width, height), pivot at
// the lower-left corner, 100 pixels per unit. None for a destroyed picture.
Sprite CreateSpriteQuickly(const Picture& texture);

}  // namespace cvx::SpriteExtensions
