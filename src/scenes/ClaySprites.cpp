/*
 * Draws small white sprites whose borders hold the corners, so a sliced image can stretch the two
 * middle pixels to any size without bending the corners. ShapeSprite measures each pixel's
 * distance to the shape and lets the caller's function turn it into alpha. The rectangle and the
 * shadow are built on their first call and then shared; icons are kept by name and pixel size.
 */
#include "scenes/ClaySprites.h"

#include "scenes/LayoutKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/image/SvgIconCache.h"
#include "platform/os/Paths.h"

namespace cvx::layout {

namespace {

// Signed distance from a pixel centre to a rounded rectangle's edge
// (negative inside); `half` is the rectangle's half size.
float RoundedDistance(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::fabs(px) - (halfW - radius);
    const float qy = std::fabs(py) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A white picture whose alpha is `coverage(distance)`, sliced at `border`.
template <class Coverage>
Sprite ShapeSprite(int border, float shapeInset, float radius, Coverage coverage) {
    // A border of 96 gives a 194 pixel square; the shadow's border of 96 + 48 gives 290.
    const int size = border * 2 + 2;  // two stretchable pixels in the middle
    Picture picture = CreatePicture(size, size, PixelFormat::RGBA32, false);
    uint8_t* p = picture->pixels();
    // The inset leaves room for the blur: the shadow's half size is 145 - 48 = 97, the same as the
    // plain rectangle's, so both shapes match under one slicing scale.
    const float half = static_cast<float>(size) * 0.5f - shapeInset;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float cx = static_cast<float>(x) + 0.5f - static_cast<float>(size) * 0.5f;
            const float cy = static_cast<float>(y) + 0.5f - static_cast<float>(size) * 0.5f;
            const float a = std::clamp(coverage(RoundedDistance(cx, cy, half, half, radius)), 0.0f, 1.0f);
            uint8_t* px = p + (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    Sprite sprite = Sprite::Make();
    sprite->texture = picture;
    sprite->rectWidth = sprite->rectHeight = static_cast<float>(size);
    sprite->pivotX = sprite->pivotY = static_cast<float>(size) * 0.5f;
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = static_cast<float>(border);
    return sprite;
}

}  // namespace

Sprite RoundedRectSprite() {
    static const Sprite sprite = ShapeSprite(kRoundCornerPixels, 0, static_cast<float>(kRoundCornerPixels),
                                             [](float d) { return 0.5f - d / 1.5f; });  // a 1.5 pixel soft edge
    return sprite;
}

Sprite SoftShadowSprite() {
    // Being constexpr, this can be read inside the lambda without a capture.
    constexpr float blur = kShadowBlurPixels;
    static const Sprite sprite =
        ShapeSprite(kRoundCornerPixels + kShadowBlurPixels, blur, static_cast<float>(kRoundCornerPixels), [](float d) {
            // A smooth fall-off from just inside the shape to the blur's end.
            const float t = std::clamp((d + blur * 0.35f) / (blur * 1.35f), 0.0f, 1.0f);
            // An inverted smoothstep, squared below so that the shadow thins faster: halfway
            // through the fall-off s is 0.5 and alpha 0.25. It runs from 16.8 pixels inside the
            // edge to 48 outside, where it reaches 0 at the picture's border.
            const float s = 1 - t * t * (3 - 2 * t);
            return s * s;
        });
    return sprite;
}

// The size is in screen pixels, not layout units, so callers apply the UI scale or pick a fixed
// resolution themselves.
Sprite IconSprite(const char* name, int pixels) {
    static SvgIconCache icons;
    static std::map<std::pair<std::string, int>, Sprite> sprites;
    // The lookup inserts an empty sprite for a new key. If the picture is missing it stays empty,
    // and a later call tries again.
    Sprite& sprite = sprites[{name, pixels}];
    if (sprite) return sprite;
    Picture picture = icons.Get(Paths::AssetsDir() / "icons" / (std::string(name) + ".svg"), pixels);
    if (!picture) return {};
    sprite = Sprite::Make();
    sprite->texture = picture;
    sprite->rectWidth = sprite->rectHeight = static_cast<float>(pixels);
    sprite->pivotX = sprite->pivotY = static_cast<float>(pixels) * 0.5f;
    return sprite;
}

}  // namespace cvx::layout
