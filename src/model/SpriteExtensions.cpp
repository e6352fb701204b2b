/*
 * Builds a sprite around an existing picture, taking the rectangle from the picture's own width
 * and height, which is why an empty picture is turned away first.
 */
#include "model/SpriteExtensions.h"

namespace cvx::SpriteExtensions {

Sprite CreateSpriteQuickly(const Picture& texture) {
    if (!texture) return {};
    Sprite sprite = Sprite::Make();
    sprite->texture = texture;
    sprite->rectX = 0;
    sprite->rectY = 0;
    sprite->rectWidth = static_cast<float>(texture->width());
    sprite->rectHeight = static_cast<float>(texture->height());
    sprite->pivotX = 0;
    sprite->pivotY = 0;
    sprite->pixelsPerUnit = 100;
    return sprite;
}

}  // namespace cvx::SpriteExtensions
