#pragma once
// The base of the layout groups: padding, where the children sit when they
// do not fill the group, the children that take part (active, with a
// rectangle, not ignoring layout), and the group's own layout sizes.
// Children placed by a group are anchored to its upper-left corner.
#include <vector>

#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return m_padding; }
    void setPadding(RectOffset padding);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void setChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return m_totalMin.x; }
    float preferredWidth() const override { return m_totalPreferred.x; }
    float flexibleWidth() const override { return m_totalFlexible.x; }
    float minHeight() const override { return m_totalMin.y; }
    float preferredHeight() const override { return m_totalPreferred.y; }
    float flexibleHeight() const override { return m_totalFlexible.y; }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnTransformChildrenChanged() override { SetDirty(); }
    void SetDirty();

    // Gathers the children that take part into m_children.
    void CollectChildren();
    // Where content `requiredSpaceWithoutPadding` long starts along the axis
    // (from the left or the top), by the child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The alignment along the axis: 0 at the left (top), 1 at the right (bottom).
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Places a child `pos` from the group's left (top) edge, and sizes it.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // Places a child without changing its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    Vec2 RectSize() const;

    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    // Weak: placing a child tells it its new size, and its handlers may
    // destroy it, a sibling or the group at once. Placement loops skip the
    // dead and stop when the group itself is gone.
    std::vector<Ref<RectTransform>> m_children;
    Vec2 m_totalMin, m_totalPreferred, m_totalFlexible;
};

}  // namespace cvx
