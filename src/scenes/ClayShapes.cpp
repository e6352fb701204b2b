/*
 * Paints white shapes pixel by pixel, with the form held in the alpha channel, and keeps every
 * finished sprite in a map. A request first turns layout units into whole pixels through UiScale
 * and Pixels, then looks up that pixel size and paints only when the entry is empty. Since the
 * keys are in pixels, a new screen size adds entries beside the old ones, which stay until
 * ClearShapeCache. The maps have no lock, so calls must not overlap between threads.
 */
#include "scenes/ClayShapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "model/SpriteExtensions.h"
#include "platform/image/SvgIconCache.h"
#include "platform/os/Paths.h"
#include "platform/ui/Screen.h"

namespace cvx::layout {

namespace {

using Key = std::tuple<char, int, int, int, int>;  // kind, width, height, radius, blur (pixels)

std::map<Key, Sprite>& Shapes() {
    static std::map<Key, Sprite> shapes;
    return shapes;
}
std::map<std::pair<std::string, int>, Sprite>& Icons() {
    static std::map<std::pair<std::string, int>, Sprite> icons;
    return icons;
}

// The floor of one pixel keeps a tiny or zero size drawable; a radius of 0 also becomes 1 pixel.
int Pixels(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

// Signed distance from a pixel centre to the edge of a rounded rectangle
// centred in a w×h area, `inset` pixels in from its border (negative inside).
float RoundedDistance(float x, float y, float w, float h, float inset, float radius) {
    const float hx = w * 0.5f - inset, hy = h * 0.5f - inset;
    // A radius larger than the half size is cut down to it: a 200×80 area with radius 100 uses 40,
    // which makes a pill.
    radius = std::min({radius, hx, hy});
    const float qx = std::fabs(x - w * 0.5f) - (hx - radius);
    const float qy = std::fabs(y - h * 0.5f) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

template <class AlphaOf>
Sprite Paint(int w, int h, AlphaOf alphaOf) {
    Picture picture = CreatePicture(w, h, PixelFormat::RGBA32, false);
    uint8_t* p = picture->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const float a = std::clamp(alphaOf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return SpriteExtensions::CreateSpriteQuickly(picture);
}

}  // namespace

float UiScale() {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    // Averaging the logarithms gives the geometric mean of both ratios: 3840×1080 gives 2 and 1,
    // so the scale is about 1.41.
    const float scale = std::exp2(0.5f * std::log2(w / 1920.0f) + 0.5f * std::log2(h / 1080.0f));
    return std::clamp(scale, 0.25f, 4.0f);
}

Sprite RoundedRectSprite(Vec2 size, float radius) {
    const float scale = UiScale();
    const int w = Pixels(size.x, scale), h = Pixels(size.y, scale), r = Pixels(radius, scale);
    Sprite& sprite = Shapes()[{'r', w, h, r, 0}];
    if (!sprite) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h), fr = static_cast<float>(r);
        // Alpha falls from 1 to 0 across one pixel: half a pixel inside is opaque, the edge itself
        // is 0.5, half a pixel outside is clear.
        sprite = Paint(w, h, [&](float x, float y) { return 0.5f - RoundedDistance(x, y, fw, fh, 0, fr); });
    }
    return sprite;
}

Sprite SoftShadowSprite(Vec2 size, float radius, float blur) {
    const float scale = UiScale();
    const int b = Pixels(blur, scale);
    // The blur is added on both sides, and passing it as the inset below puts the rectangle back
    // to its own size in the middle.
    const int w = Pixels(size.x, scale) + 2 * b, h = Pixels(size.y, scale) + 2 * b, r = Pixels(radius, scale);
    Sprite& sprite = Shapes()[{'s', w, h, r, b}];
    if (!sprite) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h), fr = static_cast<float>(r);
        const float fb = static_cast<float>(b);
        sprite = Paint(w, h, [&](float x, float y) {
            // A Gaussian-like fall-off that starts a little inside the edge.
            const float d = RoundedDistance(x, y, fw, fh, fb, fr) + fb * 0.35f;
            if (d <= 0) return 1.0f;
            const float t = d / (fb * 1.35f);
            // The exponential alone would still be about 0.018 at t = 1, a visible cut at the
            // sprite's border. The second factor fades the last quarter linearly to exactly 0.
            return std::exp(-4.0f * t * t) * (1.0f - std::clamp(t - 0.75f, 0.0f, 0.25f) * 4.0f);
        });
    }
    return sprite;
}

Sprite IconSprite(const std::string& name, float size) {
    const int px = Pixels(size, UiScale());
    Sprite& sprite = Icons()[{name, px}];
    if (!sprite) {
        SvgIconCache cache;
        Picture picture = cache.Get(Paths::AssetsDir() / "icons" / (name + ".svg"), px);
        // A missing icon leaves its entry empty, so the next request tries the file again.
        if (picture) sprite = SpriteExtensions::CreateSpriteQuickly(picture);
    }
    return sprite;
}

void ClearShapeCache() {
    Shapes().clear();
    Icons().clear();
}

}  // namespace cvx::layout
