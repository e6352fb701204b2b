#pragma once
// The sounds strip: the project's frames on a scroll panel, each sound as a
// coloured bar under the frames it spans (overlapping sounds on tracks of
// their own), one selected frame with a handle under it by which its sound
// is dragged onto another frame or onto the trash. The strip changes only
// its cells; drops are reported through events and the editor turns each
// into one project operation.
//
// States: Normal (no handle) → AdjustSelection (a tap on a cell; the handle
// is grabbable when the frame has a sound) → DraggingSelection (a stand-in
// cell follows the finger) → Normal at the end of every drag.
#include <memory>
#include <vector>

#include "editing/SelectionStripPanel.h"
#include "model/Project.h"
#include "platform/core/Color.h"
#include "platform/core/MulticastEvent.h"
#include "sound/SoundCell.h"

namespace cvx {

class SoundsScrollPanel : public SelectionStripPanel {
public:
    // The bars' colour when the layout configured none.
    static constexpr Color DEFAULT_INDICATOR_COLOR{0.89f, 0.42f, 0.23f, 1.0f};

    // Configured in the layout.
    std::vector<Color> _soundIndicatorColors;
    Ref<SoundCell> _dragCell;

    // Set by the editor.
    std::shared_ptr<Project> project;

    MulticastEvent<int> onSelectedFrameChanged;

    int selectedFrameIndex() const { return _selectedFrameIndex; }
    // Fires onSelectedFrameChanged when the index changes.
    void setSelectedFrameIndex(int index);

    void SetMode(ECustomScrollPanelState mode);
    void ReloadCellsSoundIndicators();
    void UpdateDraggerState();
    void RefreshLayout(bool animated) override;

    bool OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) override;

    // The cell under the pointer: its anchored position and index.
    bool ComputeDropIndicatorPosition(Vec2 cursorPos, Vec2& indicatorAnchorPos, int& cellInsertIndex) const;
    static int RegisterSoundAndGetTrack(std::vector<int>& tracks, int startFrame, int endFrame);

    // Each cell's track at the last reload, -1 for a frame without sound.
    const std::vector<int>& cellTracks() const { return _cellTracks; }

protected:
    void Awake() override;
    void AfterPointerUp(PointerEventData& e, int selectedIndex) override;

    void ResetSelection() { _selectionRange = IntRange::invalid(); }
    void UpdateSelectionRange(int firstIndex);
    void OnSelectionDragStarted() override;
    void OnSelectedDragFinished(bool success) override;

private:
    SoundCell* CellAt(int index) const;

    int _selectedFrameIndex = -1;
    std::vector<int> _cellTracks;
};

}  // namespace cvx
