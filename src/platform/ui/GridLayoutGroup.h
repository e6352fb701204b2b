#pragma once
// Children in a grid of equal cells, filled from a start corner along a
// start axis. The number of columns (or rows) is fixed or follows from the
// group's width (height); the block of cells is placed by the child alignment.
#include "platform/ui/LayoutGroup.h"

namespace cvx {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return m_cellSize; }
    void setCellSize(Vec2 size);
    Vec2 spacing() const { return m_spacing; }
    void setSpacing(Vec2 spacing);
    Corner startCorner() const { return m_startCorner; }
    void setStartCorner(Corner corner);
    StartAxis startAxis() const { return m_startAxis; }
    void setStartAxis(StartAxis axis);
    Constraint constraint() const { return m_constraint; }
    void setConstraint(Constraint constraint);
    int constraintCount() const { return m_constraintCount; }
    // At least 1.
    void setConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // How many cells fit along the axis in `length` (at least 1).
    int CellsThatFit(int axis, float length) const;

    Vec2 m_cellSize{100, 100};
    Vec2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    StartAxis m_startAxis = StartAxis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace cvx
