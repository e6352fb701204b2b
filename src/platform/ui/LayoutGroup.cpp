/*
 * Shared steps for groups that place their children: collecting them, offsetting the content by
 * padding and alignment, and writing positions. The horizontal input step fills m_children, so it
 * has to run before code that reads the list. A changed setting queues a rebuild and moves nothing
 * at once.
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

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::CollectChildren() {
    m_children.clear();
    const GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* child = go.GetChild(i);
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        m_children.push_back(rt);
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
    // With width 200, padding 10 on both sides and content 100, the surplus is 80, so an alignment
    // of 0.5 starts at 10 + 40 = 50. Content that is too long makes the surplus negative and,
    // unless the alignment is 0, starts before the padding edge.
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
    // itself.
    child.setAnchors({0, 1}, {0, 1});
    Vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.setSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.setAnchors({0, 1}, {0, 1});
    const float size = child.sizeDelta()[axis];
    Vec2 p = child.anchoredPosition();
    // The pivot is what gets positioned, and y grows upward from the top edge, hence the minus:
    // pos 10, height 20 and pivot 0.25 give -10 - 15 = -25.
    p[axis] = axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1 - child.pivot()[axis]);
    child.setAnchoredPosition(p);
}

}  // namespace cvx
