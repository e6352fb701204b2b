/*
 * Sizes a textured rectangle to its picture and fills in its draw data.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace cvx {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const PictureData* tex = m_texture.get();
    if (!rt || !tex) return;
    // Equal anchors make sizeDelta the size itself; a 640 wide texture with uv width 0.5 gives
    // 320.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({static_cast<float>(tex->width()) * m_uvRect.width, static_cast<float>(tex->height()) * m_uvRect.height});
}

void RawImage::PopulateDrawData(GraphicDrawData& out, const Rect& rect) const {
    FillBase(out, rect);
    out.texture = m_texture;
    out.uvRect = m_uvRect;
}

}  // namespace cvx
