#pragma once
// A sprite (or a plain colour without one) stretched over the rectangle.
// `preserveAspect` fits the sprite's shape inside the rectangle about its
// pivot. Filled images show `fillAmount` of the sprite from one edge.
// Sliced images keep the sprite's borders at their size and stretch the
// rest (a rounded panel of any size from one small picture); the borders
// shrink evenly when the rectangle is smaller than they are.
// Its preferred layout size is the sprite's size in layout units.
#include "platform/image/Picture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"

namespace cvx {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical };

    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite);
    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool value) { m_preserveAspect = value; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    // 0 fills from the left (bottom), 1 from the right (top).
    int fillOrigin() const { return m_fillOrigin; }
    void setFillOrigin(int origin) { m_fillOrigin = origin; }
    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    // Sliced: the borders' size in layout units is their pixels divided by
    // this (after the sprite's own pixels per unit).
    float pixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void setPixelsPerUnitMultiplier(float value) { m_pixelsPerUnitMultiplier = value > 0 ? value : 1; }

    // Resizes the rectangle to the sprite's size.
    void SetNativeSize();

    void PopulateDrawData(GraphicDrawData& out, const Rect& rect) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

private:
    // The sprite's size in layout units (pixels at 100 per unit), 0 without one.
    Vec2 SpriteSize() const;
    void FitSprite(const SpriteData& sprite, GraphicDrawData& out) const;
    void ApplyFill(GraphicDrawData& out) const;
    void ApplySlices(const SpriteData& sprite, GraphicDrawData& out) const;

    Sprite m_sprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1;
    float m_pixelsPerUnitMultiplier = 1;
};

}  // namespace cvx
