#include "ui/IconTitleRow.h"

#include <algorithm>

#include "platform/ui/LayoutRebuilder.h"

namespace cvx {

void IconTitleRow::Configure(RectTransform& icon, Text& title, float gap, float padding) {
    m_icon = &icon;
    m_title = &title;
    m_gap = gap;
    m_padding = padding;
    title.setAlignment(TextAnchor::MiddleCenter);
    SetDirty();
}

void IconTitleRow::SetDirty() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void IconTitleRow::SetLayoutHorizontal() {
    const RectTransform* self = GetComponent<RectTransform>();
    RectTransform* icon = m_icon.get();
    Text* title = m_title.get();
    if (!self || !icon || !title) return;
    RectTransform* titleRect = title->GetComponent<RectTransform>();
    if (!titleRect) return;
    const float iconWidth = icon->sizeDelta().x;
    const float room = std::max(0.0f, self->size().x - 2 * m_padding - iconWidth - m_gap);
    // A little slack: a title measured to the pixel must not wrap.
    const float titleWidth = std::min(title->preferredWidth() + 2, room);
    const float left = -(iconWidth + m_gap + titleWidth) * 0.5f;
    const Ref<IconTitleRow> alive(this);  // the moves below tell sizes to handlers
    icon->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->setPivot({0.5f, 0.5f});
    icon->setAnchoredPosition({left + iconWidth * 0.5f, 0});
    if (!alive || !m_title) return;
    titleRect->setAnchors({0.5f, 0}, {0.5f, 1});
    titleRect->setPivot({0.5f, 0.5f});
    titleRect->setSizeDelta({titleWidth, 0});
    titleRect->setAnchoredPosition({left + iconWidth + m_gap + titleWidth * 0.5f, 0});
}

}  // namespace cvx
