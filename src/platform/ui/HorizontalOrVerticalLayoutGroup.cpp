/*
 * Computes and applies row and column layouts with one shared algorithm, told apart by an axis (0
 * for width, 1 for height) and an isVertical flag. CalcAlongAxis adds up the children's sizes into
 * the group's totals; SetChildrenAlongAxis later compares those totals with the actual rectangle
 * to share out the room, so the calculation for an axis must come before its placement. Both get
 * child sizes from GetChildSizes, which keeps the two passes in agreement. The row and column
 * classes only refresh the child list and choose the flag.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"

namespace cvx {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void HorizontalOrVerticalLayoutGroup::setSpacing(float spacing) {
    // An unchanged value returns early here and in the setters below, so setting the same value
    // again does not dirty the layout.
    if (spacing == m_spacing) return;
    m_spacing = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::setChildControlWidth(bool value) {
    if (value == m_childControlWidth) return;
    m_childControlWidth = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::setChildControlHeight(bool value) {
    if (value == m_childControlHeight) return;
    m_childControlHeight = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth(bool value) {
    if (value == m_childForceExpandWidth) return;
    m_childForceExpandWidth = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight(bool value) {
    if (value == m_childForceExpandHeight) return;
    m_childForceExpandHeight = value;
    SetDirty();
}

// Gives the three sizes both passes work with. A child that is not controlled reports its current
// size as both min and preferred, so it can't be squeezed.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (controlSize) {
        const LayoutUtility::LayoutSizes sizes = LayoutUtility::GetLayoutSizes(child, a);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    } else {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    }
    // This applies to uncontrolled children too: their cell may grow, and the child is then
    // aligned inside it without being resized.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the layout direction: the width of a column or the height of
    // a row. Sizes are then combined by maximum instead of added.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*m_children[i], axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Padding is added to each child before comparing, as the total already starts at the
            // padding: children of 50 and 80 with padding 20 give 100.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, and the last one has no neighbour. Children of 50 and
    // 80 with spacing 10 and padding 20 give 20 + 60 + 90 - 10 = 160.
    if (!alongOtherAxis && !m_children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    // Keeps preferred from falling below min, so the interpolation range in SetChildrenAlongAxis
    // can't be negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = RectSize()[axis];
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const Ref<HorizontalOrVerticalLayoutGroup> self(this);  // placing a child may destroy the group
    if (alongOtherAxis) {
        const float innerSize = size - padding;
        for (size_t i = 0; self && i < m_children.size(); ++i) {
            if (!m_children[i]) continue;
            RectTransform& child = *m_children[i];
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // The inner size, held between the child's min and its limit. With size 200 and
            // padding 20, a child of min 50 and preferred 100 gets 100, or 180 if flexible; one
            // with min 250 gets 250 and overflows. The inner max keeps the clamp's bounds in
            // order.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its cell: 60 wide in a cell of
                // 180 at alignment 0.5 moves by 60.
                const float offsetInCell = (required - child.sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    float flexibleMultiplier = 0;
    // Room beyond the preferred total. With no flexible child it shifts the whole run by the
    // alignment; otherwise it is divided by flexible weight, so a surplus of 90 over weights 1 and
    // 2 gives them 30 and 60.
    const float surplus = size - m_totalPreferred[axis];
    if (surplus > 0) {
        if (m_totalFlexible[axis] == 0)
            pos = GetStartOffset(axis, m_totalPreferred[axis] - padding);
        else if (m_totalFlexible[axis] > 0)
            flexibleMultiplier = surplus / m_totalFlexible[axis];
    }
    // How far the children grow from min towards preferred: totals of 100 and 200 in a size of 150
    // give 0.5, so a child of min 20 and preferred 60 gets 40. Equal totals stay at 0, which
    // avoids dividing by zero.
    float minMaxLerp = 0;
    if (m_totalMin[axis] != m_totalPreferred[axis])
        minMaxLerp = std::clamp((size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]), 0.0f, 1.0f);
    for (size_t i = 0; self && i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        RectTransform& child = *m_children[i];
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // The two parts don't compete: the multiplier is above 0 only when the size exceeds the
        // preferred total, where the interpolation has already reached preferred.
        const float childSize = Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // m_spacing belongs to the group, so it must not be read if placing the child destroyed
        // it.
        if (!self) return;
        // Advances by the cell, not by the child's own size, so an uncontrolled child in an
        // expanded cell still leaves the next one in the right place.
        pos += childSize + m_spacing;
    }
}

// For a row, axis 0 adds widths up and axis 1 takes the tallest child.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    CollectChildren();
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    CollectChildren();
    SetChildrenAlongAxis(1, false);
}

// For a column the roles swap: axis 0 takes the widest child and axis 1 adds heights up.
// Calculation and placement must pass the same flag, or the totals would not match the way the
// children are placed.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    CollectChildren();
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    CollectChildren();
    SetChildrenAlongAxis(1, true);
}

}  // namespace cvx
