#pragma once
// Children in a row or a column, `spacing` apart. Along the layout axis a
// controlled child gets a size between its min and preferred sizes (all
// children alike, by how much room there is), plus a share of any room left
// over in proportion to its flexible size; a group of children without
// flexibility is placed by the child alignment. Across the axis a
// controlled child fills the group's inner size within its min and
// preferred (or up to all of it when flexible). Children whose size is not
// controlled keep their size; force-expand gives every child a flexible
// size of at least 1.
#include "platform/ui/LayoutGroup.h"

namespace cvx {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing);
    bool childControlWidth() const { return m_childControlWidth; }
    void setChildControlWidth(bool value);
    bool childControlHeight() const { return m_childControlHeight; }
    void setChildControlHeight(bool value);
    bool childForceExpandWidth() const { return m_childForceExpandWidth; }
    void setChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return m_childForceExpandHeight; }
    void setChildForceExpandHeight(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float m_spacing = 0;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace cvx
