#pragma once
// The frame strip: a scroll panel with a selection of one cell or a run of
// cells, two handles that widen or narrow it, a body (the dragger) that
// carries the run away, and a drop indicator in the gap where a drop would
// insert. The strip changes only its cells: finished drops are reported
// through events and the editor turns each into one project operation.
//
// States: Normal (nothing selected) → AdjustSelection (a tap on a cell) →
// DraggingSelection (the body is dragged) → Normal (every end of the drag).
#include <vector>

#include "editing/MultiselectClamp.h"
#include "editing/SelectionStripPanel.h"

namespace cvx {

class PhotosScrollPanel : public SelectionStripPanel {
public:
    // Configured in the layout.
    Ref<RectTransform> _selectionClampLeft, _selectionClampRight;

    MulticastEvent<IntRange> onSelectionChanged;

    void setSelectionRange(IntRange range);

    void SetMode(ECustomScrollPanelState mode);
    void AdjustClampToCursor(MultiselectClamp* clamp, Vec2 cursorPos);
    void RefreshLayout(bool animated) override;
    void ReloadVisibleCells();
    // Selects the run from `first` to `last` (keyboard and scripts): the
    // state becomes AdjustSelection; out-of-range ends are clamped.
    void Select(int first, int last);
    // Takes the selected cells out of the strip (the caller owns them then)
    // and clears the selection; none without a selection.
    std::vector<Ref<CustomScrollCell>> DetachSelection();

    bool OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) override;

    bool ComputeDropIndicatorPosition(Vec2 cursorPos, float& indicatorXPos, int& cellInsertIndex) const;

protected:
    void Awake() override;
    void AfterPointerUp(PointerEventData& e, int selectionIndex) override;

    void ResetSelection() { UpdateSelectionRange(IntRange::invalid().start, IntRange::invalid().end); }
    void UpdateSelectionRange(int firstIndex, int lastIndex);
    void ReturnSelectedCellsToOurParentTransform(const std::vector<Ref<CustomScrollCell>>& cells, bool refreshLayout);
    void OnSelectionDragStarted() override;
    void OnSelectedDragFinished(bool success) override;
};

}  // namespace cvx
