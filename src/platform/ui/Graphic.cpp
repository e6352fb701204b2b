/*
 * Gives drawn UI elements their common part: finding their rectangle, requesting a layout rebuild
 * and filling in a plain tinted quad.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// The inner rectangles, font size, alignment and wrap keep their old values, so code that then
// sets sliced or Kind::Text must fill them too.
void Graphic::FillBase(GraphicDrawData& out, const Rect& rect) const {
    out.kind = GraphicDrawData::Kind::Quad;
    out.rect = rect;
    out.color = {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
    out.texture.Reset();
    out.uvRect = {0, 0, 1, 1};
    out.sliced = false;
    out.material = m_material;
    out.text = nullptr;
    out.font = nullptr;
}

void Graphic::PopulateDrawData(GraphicDrawData& out, const Rect& rect) const { FillBase(out, rect); }

}  // namespace cvx
