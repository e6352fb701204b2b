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

#include "editing/CustomScrollPanel.h"
#include "editing/ECustomScrollPanelState.h"
#include "editing/MultiselectClamp.h"
#include "editing/MultiselectDragger.h"
#include "platform/core/MulticastEvent.h"
#include "ui/IDraggableReceiver.h"

namespace cvx {

class PhotosScrollPanel : public CustomScrollPanel, public IDraggableReceiver {
public:
    // Configured in the layout.
    Ref<RectTransform> _selectionClampLeft, _selectionClampRight;
    Ref<MultiselectDragger> _selectionDragger;
    Ref<RectTransform> _dropIndicator;

    MulticastEvent<MultiselectDragger*, int> onDraggerDroppedAtIndex;
    MulticastEvent<ECustomScrollPanelState> onModeChanged;
    MulticastEvent<IntRange> onSelectionChanged;

    bool isAnythingSelected() const { return _selectionRange.isValid(); }
    IntRange selectionRange() const { return _selectionRange; }
    void setSelectionRange(IntRange range);
    ECustomScrollPanelState mode() const { return _mode; }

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
    void OnDraggableLeft(GameObject* draggable) override;

    bool ComputeDropIndicatorPosition(Vec2 cursorPos, float& indicatorXPos, int& cellInsertIndex) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AfterPointerUp(PointerEventData& e, int selectionIndex) override;

    void ResetSelection() { UpdateSelectionRange(IntRange::invalid().start, IntRange::invalid().end); }
    void UpdateSelectionRange(int firstIndex, int lastIndex);
    void ReturnSelectedCellsToOurParentTransform(const std::vector<Ref<CustomScrollCell>>& cells, bool refreshLayout);
    void OnSelectionDragStarted();
    void OnSelectedDragFinished(bool success);
    void OnSelectionDragReceiverChanged(IDraggableReceiver* receiver);

private:
    static MultiselectDragger* DraggerOf(GameObject* draggable);
    void SetActive(const Ref<RectTransform>& rt, bool active);

    ECustomScrollPanelState _mode = ECustomScrollPanelState::Init;
    IntRange _selectionRange = IntRange::invalid();
    SubscriptionToken _startedToken = 0, _finishedToken = 0, _receiverToken = 0;
};

}  // namespace cvx
