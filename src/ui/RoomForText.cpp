/*
 * Configure records the label's height and position as built, and each layout pass computes from
 * those figures, not from the current ones, so repeated passes don't add up. It must therefore run
 * while the label and the rectangles below still stand where they were built.
 */
#include "ui/RoomForText.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LayoutRebuilder.h"

namespace cvx {

void RoomForText::Configure(Text& label, const std::vector<RectTransform*>& below, float gap) {
    m_label = &label;
    m_gap = gap;
    RectTransform* rt = label.rectTransform();
    m_baseHeight = rt ? rt->sizeDelta().y : 0;
    m_baseY = rt ? rt->anchoredPosition().y : 0;
    m_below.clear();
    for (RectTransform* b : below)
        if (b) m_below.push_back({b, b->anchoredPosition().y});
    m_applied = 0;
    if (rt) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void RoomForText::OnEnable() {
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void RoomForText::SetLayoutVertical() {
    Text* label = m_label.get();
    RectTransform* rt = label ? label->rectTransform() : nullptr;
    if (!rt) return;
    const float needed = std::ceil(label->preferredHeight());
    const float extra = std::max(0.0f, needed + m_gap - m_baseHeight);
    // A pass that needs the same room ends here, without moving anything or calling onExtra again.
    if (std::fabs(extra - m_applied) < 0.5f) return;
    m_applied = extra;
    const Ref<RoomForText> alive(this);  // the moves below tell sizes to handlers
    // The top edge stays where it was built: the box grows downwards.
    rt->setSizeDelta({rt->sizeDelta().x, m_baseHeight + extra});
    // Assumes resizing works about the pivot: with pivot y 0.5 and extra 20, moving down 10 keeps
    // the top still.
    rt->setAnchoredPosition({rt->anchoredPosition().x, m_baseY - extra * (1 - rt->pivot().y)});
    for (const Moved& m : m_below) {
        if (!alive) return;
        if (RectTransform* b = m.rect.get()) b->setAnchoredPosition({b->anchoredPosition().x, m.baseY - extra});
    }
    if (alive && onExtra) onExtra(extra);
}

}  // namespace cvx
