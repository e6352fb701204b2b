/*
 * Turns a sprite and the image settings into one set of draw data. PopulateDrawData starts from
 * the base data, fits the sprite, then crops it for a filled image or adds an inner rectangle for
 * a sliced one. The order matters, because cropping and slicing both work on the rectangle and
 * texture coordinates that fitting leaves behind. The sprite's size in layout units also serves as
 * the preferred size.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/RectTransform.h"

namespace cvx {

void Image::setSprite(Sprite sprite) {
    const Vec2 before = SpriteSize();
    m_sprite = std::move(sprite);
    // A swap between sprites of equal size leaves the layout as it is and asks for no new pass.
    if (SpriteSize() != before) SetLayoutDirty();
}

// NaN needs its own test because std::clamp would let it through.
void Image::setFillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Vec2 Image::SpriteSize() const {
    const SpriteData* s = m_sprite.get();
    if (!s) return {};
    // A 64 by 32 sprite at 50 pixels per unit measures 128 by 64; without a positive density, one
    // pixel counts as one unit.
    const float unitsPerPixel = s->pixelsPerUnit > 0 ? 100.0f / s->pixelsPerUnit : 1.0f;
    return Vec2{s->rectWidth, s->rectHeight} * unitsPerPixel;
}

float Image::preferredWidth() const { return SpriteSize().x; }
float Image::preferredHeight() const { return SpriteSize().y; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !m_sprite) return;
    const Vec2 s = SpriteSize();
    // Bringing the anchors together makes the size delta the whole size, not an addition to the
    // parent's span.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(s);
}

void Image::PopulateDrawData(GraphicDrawData& out, const Rect& rect) const {
    FillBase(out, rect);
    const SpriteData* s = m_sprite.get();
    if (s) FitSprite(*s, out);
    // Cropping works without a sprite, so a plain colour can be filled too; slicing needs the
    // sprite's borders.
    if (m_type == Type::Filled && m_fillAmount < 1) ApplyFill(out);
    if (m_type == Type::Sliced && s) ApplySlices(*s, out);
}

void Image::FitSprite(const SpriteData& s, GraphicDrawData& out) const {
    out.texture = s.texture;
    if (const PictureData* tex = s.texture.get(); tex && tex->width() > 0 && tex->height() > 0) {
        const auto tw = static_cast<float>(tex->width());
        const auto th = static_cast<float>(tex->height());
        // The sprite's place in its texture as fractions: rectX 32 in a texture 128 wide gives
        // 0.25.
        out.uvRect = {s.rectX / tw, s.rectY / th, s.rectWidth / tw, s.rectHeight / th};
    }
    Rect& r = out.rect;
    if (!m_preserveAspect || s.rectWidth <= 0 || s.rectHeight <= 0 || r.width <= 0 || r.height <= 0) return;
    // Has to be taken before the rectangle changes. An x of -50 with width 100 gives a pivot of
    // 0.5.
    const Vec2 pivot{-r.x / r.width, -r.y / r.height};  // the rectangle is placed about the pivot
    const float spriteRatio = s.rectWidth / s.rectHeight;
    // A sprite wider in shape than the rectangle keeps the width and loses height. A 200 by 100
    // sprite in a 100 by 100 rectangle becomes 50 high, and a centred pivot moves y up by 25.
    if (spriteRatio > r.width / r.height) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
}

void Image::ApplySlices(const SpriteData& s, GraphicDrawData& out) const {
    const PictureData* tex = s.texture.get();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    if (s.borderLeft <= 0 && s.borderRight <= 0 && s.borderBottom <= 0 && s.borderTop <= 0) return;
    const float unitsPerPixel = (s.pixelsPerUnit > 0 ? 100.0f / s.pixelsPerUnit : 1.0f) / m_pixelsPerUnitMultiplier;
    const Rect& r = out.rect;
    float l = s.borderLeft * unitsPerPixel, rt = s.borderRight * unitsPerPixel;
    float b = s.borderBottom * unitsPerPixel, t = s.borderTop * unitsPerPixel;
    // Borders larger than the rectangle shrink together, keeping their proportion.
    if (l + rt > r.width && l + rt > 0) {
        // Left 30 and right 10 in a width of 20 give k = 0.5, so 15 and 5, with no middle left.
        // The max turns a negative width into borders of 0.
        const float k = std::max(0.0f, r.width) / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = std::max(0.0f, r.height) / (b + t);
        b *= k;
        t *= k;
    }
    const auto tw = static_cast<float>(tex->width());
    const auto th = static_cast<float>(tex->height());
    const Rect& uv = out.uvRect;
    out.sliced = true;
    out.innerRect = {r.x + l, r.y + b, r.width - l - rt, r.height - b - t};
    // Uses the borders in texture pixels, not the scaled ones, so shrunken borders still show
    // their whole part of the picture.
    out.innerUv = {uv.x + s.borderLeft / tw, uv.y + s.borderBottom / th,
                   uv.width - (s.borderLeft + s.borderRight) / tw, uv.height - (s.borderBottom + s.borderTop) / th};
}

// Rectangle and texture coordinates are cut by the same fraction, so the sprite is cropped and not
// squashed. At amount 0.25 from the far edge, a width of 100 moves x by 75 and becomes 25; the
// move has to use the width before it shrinks.
void Image::ApplyFill(GraphicDrawData& out) const {
    Rect& r = out.rect;
    Rect& uv = out.uvRect;
    const float cut = 1 - m_fillAmount;
    const bool fromFarEdge = m_fillOrigin == 1;
    if (m_fillMethod == FillMethod::Horizontal) {
        if (fromFarEdge) {
            r.x += r.width * cut;
            uv.x += uv.width * cut;
        }
        r.width *= m_fillAmount;
        uv.width *= m_fillAmount;
    } else {
        if (fromFarEdge) {
            r.y += r.height * cut;
            uv.y += uv.height * cut;
        }
        r.height *= m_fillAmount;
        uv.height *= m_fillAmount;
    }
}

}  // namespace cvx
