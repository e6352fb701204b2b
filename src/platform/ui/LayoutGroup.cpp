/*
 * Turns padding, alignment and a list of children into positions for the layout groups built on
 * it. The horizontal input step gathers the children that take part, and the placement helpers
 * then write each child's anchors, size and position. Changed settings only mark the layout dirty,
 * so the work itself is left to LayoutRebuilder.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace cvx {

void LayoutGroup::setPadding(RectOffset padding) {
    if (padding == m_padding) return;
    m_padding = padding;
    SetDirty();
}

void LayoutGroup::setChildAlignment(TextAnchor alignment) {
    if (alignment == m_childAlignment) return;
    m_childAlignment = alignment;
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// The list is gathered only in this step, so a group that overrides it must still call
// CollectChildren before it reads m_children.
void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::CollectChildren() {
    m_children.clear();
    const GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        m_children.emplace_back(rt);
    }
}

Vec2 LayoutGroup::RectSize() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vec2{};
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(m_childAlignment) : VerticalFractionFromTop(m_childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float required = requiredSpaceWithoutPadding + padding;
    const float surplus = RectSize()[axis] - required;
    const float start = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    // In a group 200 wide with 10 of padding on each side, content 100 long leaves a surplus of
    // 80; at fraction 0.5 it starts at 10 + 40 = 50. Content that is too long gives a negative
    // surplus, which moves the start back before the padding unless the fraction is 0.
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

// Each change may tell the child its new size, and its handlers may
// destroy it: check it is still there after each.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    const Ref<RectTransform> alive(&child);
    // With both anchors on one point the size delta is the size itself, whatever the size of the
    // group.
    child.setAnchors({0, 1}, {0, 1});
    if (!alive) return;
    Vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.setSizeDelta(sd);
    if (alive) SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    const Ref<RectTransform> alive(&child);
    child.setAnchors({0, 1}, {0, 1});
    if (!alive) return;
    const float size = child.sizeDelta()[axis];
    Vec2 p = child.anchoredPosition();
    // The anchored position is that of the pivot, and y grows upwards while `pos` is measured down
    // from the top. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    p[axis] = axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1 - child.pivot()[axis]);
    child.setAnchoredPosition(p);
}

}  // namespace cvx
