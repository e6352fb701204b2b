/*
 * Bodies of the shared helpers for clearing an object's children and for aspect ratios.
 */
#include "foundation/Extensions.h"

#include "platform/engine/Engine.h"

namespace cvx {

void TransformExtensions::DestroyAllChildren(GameObject& element) {
    // Counting upwards works because destroyed children stay attached until the frame ends.
    for (size_t i = 0; i < element.childCount(); ++i) Engine::Instance().Destroy(element.GetChild(i));
}

float TextureExtensions::GetAspectRatio(const Picture& texture) {
    // Checks the height before dividing by it.
    if (!texture || texture->height() <= 0) return 0.0f;
    return static_cast<float>(texture->width()) / static_cast<float>(texture->height());
}

float SpriteAspect::GetAspectRatio(const Sprite& sprite) {
    if (!sprite || sprite->rectHeight <= 0) return 0.0f;
    return sprite->rectWidth / sprite->rectHeight;
}

}  // namespace cvx
