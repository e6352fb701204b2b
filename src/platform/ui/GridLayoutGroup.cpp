/*
 * Sizes and places children as equal cells, in passes that build on each other. The horizontal
 * calculation asks for a width from the cell size and column count, and SetLayoutHorizontal gives
 * children their size. The vertical passes then read the group's current rectangle, since under a
 * flexible constraint its width decides the columns, so the width must be settled before they run.
 * Each pass calls CollectChildren before it counts m_children.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cvx {

namespace {
// Division rounded up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::setCellSize(Vec2 size) {
    m_cellSize = size;
    SetDirty();
}
void GridLayoutGroup::setSpacing(Vec2 spacing) {
    m_spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::setStartCorner(Corner corner) {
    m_startCorner = corner;
    SetDirty();
}
void GridLayoutGroup::setStartAxis(StartAxis axis) {
    m_startAxis = axis;
    SetDirty();
}
void GridLayoutGroup::setConstraint(Constraint constraint) {
    m_constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::setConstraintCount(int count) {
    // The count becomes a divisor when SetLayoutVertical splits indexes into lines, so 0 must not
    // get in.
    m_constraintCount = std::max(1, count);
    SetDirty();
}

int GridLayoutGroup::CellsThatFit(int axis, float length) const {
    const float step = m_cellSize[axis] + m_spacing[axis];
    if (step <= 0) return INT_MAX;
    const float padding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    // n cells have only n - 1 gaps, so one spacing is added to the length before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The extra 0.001 keeps an exact
    // fit from losing a cell to float rounding.
    const float n = std::floor((length - padding + m_spacing[axis] + 0.001f) / step);
    // The upper cap is tested before the cast, because converting a float too large for int is
    // undefined.
    return n < 1 ? 1 : (n > static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(n));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    const int count = static_cast<int>(m_children.size());
    int minColumns = 1, preferredColumns = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, m_constraintCount);
    } else {
        // Prefers a roughly square block: 5 children ask for 3 columns, while the minimum stays at
        // 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const auto padding = static_cast<float>(m_padding.horizontal());
    const float step = m_cellSize.x + m_spacing.x;
    // Each step carries a gap after its cell, so the last one comes off: 3 columns of 100 with
    // gaps of 10 need 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    const int count = static_cast<int>(m_children.size());
    // The flexible case takes its columns from the width the group has now, so a stale width gives
    // a wrong height.
    int minRows = 1;
    if (m_constraint == Constraint::FixedColumnCount)
        minRows = CeilDiv(count, m_constraintCount);
    else if (m_constraint == Constraint::FixedRowCount)
        minRows = m_constraintCount;
    else
        minRows = CeilDiv(count, CellsThatFit(0, RectSize().x));
    const float space = static_cast<float>(m_padding.vertical()) + (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) - m_spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes only; the positions need the height, known in the vertical pass.
    CollectChildren();
    const Ref<GridLayoutGroup> self(this);  // sizing a child may destroy the group
    for (size_t i = 0; self && i < m_children.size(); ++i) {
        const Ref<RectTransform>& child = m_children[i];
        if (child) child->setAnchors({0, 1}, {0, 1});
        if (child && self) child->setSizeDelta(m_cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    CollectChildren();
    const int count = static_cast<int>(m_children.size());
    // Besides having nothing to place, an empty group would give std::clamp below an upper bound
    // under its lower one, which is undefined.
    if (count == 0) return;
    const Vec2 size = RectSize();
    int columns = 1, rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        rows = std::max(1, CeilDiv(count, columns));
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        columns = CellsThatFit(0, size.x);
        rows = CellsThatFit(1, size.y);
    }
    const bool horizontalFirst = m_startAxis == StartAxis::Horizontal;
    const int perLine = horizontalFirst ? columns : rows;
    // Only the cells really used count towards the aligned block. With 3 fixed columns and 4
    // children filled vertically, rows is 2, so just 2 columns are used and the block is centred
    // or right-aligned as 2 wide.
    int usedColumns = 1, usedRows = 1;
    if (horizontalFirst) {
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(count, perLine)));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, std::max(1, CeilDiv(count, perLine)));
    }
    const Vec2 required{static_cast<float>(usedColumns) * m_cellSize.x + static_cast<float>(usedColumns - 1) * m_spacing.x,
                        static_cast<float>(usedRows) * m_cellSize.y + static_cast<float>(usedRows - 1) * m_spacing.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    // Relies on the numeric values of Corner: odd ones are on the right, 2 and 3 at the bottom.
    // LowerRight is 3, so both flags are set.
    const bool fromRight = static_cast<int>(m_startCorner) % 2 == 1;
    const bool fromBottom = static_cast<int>(m_startCorner) / 2 == 1;
    const Ref<GridLayoutGroup> self(this);
    // Copies keep the spacing of the whole block uniform even if placing a child changes the
    // settings.
    const Vec2 cell = m_cellSize, spacing = m_spacing;
    for (int i = 0; self && i < count; ++i) {
        // With 3 per line filled horizontally, child 4 lands in column 1, row 1; from the right,
        // with 3 columns used, column 0 becomes column 2.
        int col = horizontalFirst ? i % perLine : i / perLine;
        int row = horizontalFirst ? i / perLine : i % perLine;
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        const Ref<RectTransform> child = m_children[static_cast<size_t>(i)];
        if (child) SetChildAlongAxis(*child, 0, start.x + (cell.x + spacing.x) * static_cast<float>(col), cell.x);
        if (child) SetChildAlongAxis(*child, 1, start.y + (cell.y + spacing.y) * static_cast<float>(row), cell.y);
    }
}

}  // namespace cvx
