#pragma once
// A picture (a camera texture, a frame) drawn over the rectangle, showing
// the part `uvRect` of it (fractions, origin at its lower-left corner).
#include "platform/image/Picture.h"
#include "platform/ui/Graphic.h"

namespace cvx {

class RawImage : public Graphic {
public:
    const Picture& texture() const { return m_texture; }
    void setTexture(Picture texture) { m_texture = std::move(texture); }
    Rect uvRect() const { return m_uvRect; }
    void setUvRect(Rect uv) { m_uvRect = uv; }

    // Resizes the rectangle to the texture's size in pixels.
    void SetNativeSize();

    void PopulateDrawData(GraphicDrawData& out, const Rect& rect) const override;

private:
    Picture m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace cvx
