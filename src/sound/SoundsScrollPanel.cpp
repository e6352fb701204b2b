/*
 * Keeps the sounds strip's selection, modes, sound bars and drop targets in step. A tap sets the
 * selected frame and moves the handle under its cell; a drag then puts a copy of that cell on the
 * dragger, and a drop over a cell is announced as an event with that cell's index. The selected
 * frame and the selection range are separate: returning to Normal clears the range but leaves the
 * selected frame as it was. Bars and handle are computed from the cells' rectangles, so they are
 * refreshed after the base class has laid out the cells.
 */
#include "sound/SoundsScrollPanel.h"

#include "model/AppSettings.h"
#include "platform/ui/RectTransformUtility.h"
#include "sound/SoundBars.h"

namespace cvx {

void SoundsScrollPanel::Awake() {
    CustomScrollPanel::Awake();
    SetMode(ECustomScrollPanelState::Normal);
}

void SoundsScrollPanel::setSelectedFrameIndex(int index) {
    if (index == _selectedFrameIndex) return;
    _selectedFrameIndex = index;
    onSelectedFrameChanged.Invoke(index);
}

// Null for an index out of range, and also for a cell that is not a SoundCell, so callers check
// the result.
SoundCell* SoundsScrollPanel::CellAt(int index) const {
    if (index < 0 || index >= cellCount()) return nullptr;
    return dynamic_cast<SoundCell*>(_cells[static_cast<size_t>(index)].get());
}

// Asking for the current mode does nothing and fires no event. Otherwise the handle and drop
// indicator are switched first and `_mode` is stored before the event, so listeners already see
// the new state.
void SoundsScrollPanel::SetMode(ECustomScrollPanelState mode) {
    if (mode == _mode) return;
    GameObject* dragger = _selectionDragger ? &_selectionDragger->gameObject() : nullptr;
    switch (mode) {
        case ECustomScrollPanelState::DraggingSelection:
            SetActive(_dropIndicator, _selectionDragger && _selectionDragger->lastDragReceiver() == this);
            if (dragger) dragger->SetActive(true);
            break;
        case ECustomScrollPanelState::AdjustSelection:
            SetActive(_dropIndicator, false);
            if (dragger) dragger->SetActive(true);
            break;
        case ECustomScrollPanelState::Normal:
            ResetSelection();
            SetActive(_dropIndicator, false);
            if (dragger) dragger->SetActive(false);
            break;
        case ECustomScrollPanelState::Init: break;
    }
    _mode = mode;
    onModeChanged.Invoke(mode);
}

int SoundsScrollPanel::RegisterSoundAndGetTrack(std::vector<int>& tracks, int startFrame, int endFrame) {
    return SoundBars::RegisterSoundAndGetTrack(tracks, startFrame, endFrame);
}

// Rebuilds the bars from scratch, walking the frames in ascending order so sounds claim tracks in
// the order they start. `k` counts sounds, not frames: with sounds only on frames 0 and 4, they
// take colour indices 0 and 1.
void SoundsScrollPanel::ReloadCellsSoundIndicators() {
    const int fps = project ? project->fps() : AppSettings::DEFAULT_FPS;
    std::vector<int> tracks;
    _cellTracks.assign(_cells.size(), -1);
    int k = 0;
    for (int f = 0; f < cellCount(); ++f) {
        SoundCell* cell = CellAt(f);
        if (!cell) continue;
        if (cell->hasSound()) {
            cell->indicatorColor = SoundBars::IndicatorColor(_soundIndicatorColors, k, DEFAULT_INDICATOR_COLOR);
            const int span = SoundBars::SpanFrames(cell->frame()->soundDuration(), fps);
            const int track = RegisterSoundAndGetTrack(tracks, f, f + span);
            _cellTracks[static_cast<size_t>(f)] = track;
            cell->yIndicatorOffset = SoundBars::IndicatorOffset(track);
            const RectTransform* rt = cell->rectTransform();
            cell->soundWidth = SoundBars::BarWidth(rt ? rt->rect().width : cell->preferredWidth(), span);
            ++k;
        }
        cell->SetFromFrame();
    }
}

void SoundsScrollPanel::AfterPointerUp(PointerEventData& /*e*/, int selectedIndex) {
    // A tap between cells keeps the frame shown: a recording then still
    // pins to a real frame.
    if (selectedIndex < 0) return;
    setSelectedFrameIndex(selectedIndex);
    if (_mode != ECustomScrollPanelState::Normal && _mode != ECustomScrollPanelState::AdjustSelection) return;
    // A second tap on the same cell puts the handle away. Tapping frame 3 gives the range 3 to 3
    // and AdjustSelection; tapping 3 again returns to Normal, with 3 still the selected frame;
    // tapping 5 instead moves the range to 5.
    if (_selectionRange.start == selectedIndex && _selectionRange.end == selectedIndex) {
        SetMode(ECustomScrollPanelState::Normal);
        return;
    }
    SetMode(ECustomScrollPanelState::AdjustSelection);
    UpdateSelectionRange(selectedIndex);
}

void SoundsScrollPanel::UpdateSelectionRange(int firstIndex) {
    _selectionRange = {firstIndex, firstIndex};
    UpdateDraggerState();
}

void SoundsScrollPanel::UpdateDraggerState() {
    // During a drag the handle's position belongs to the drag, so a refresh must not pull it back
    // under its cell.
    if (!isAnythingSelected() || !_selectionDragger || _selectionDragger->isDragging()) return;
    SoundCell* cell = CellAt(_selectionRange.start);
    RectTransform* d = _selectionDragger->rectTransform();
    if (!cell || !d) return;
    _selectionDragger->setDragAllowed(cell->hasSound());
    RectTransform* rt = cell->rectTransform();
    if (!rt) return;
    // The handle reaches half a gap beyond the cell on both sides: a cell at x 100, 80 wide, with
    // spacing 10 gives a handle at 95, 90 wide.
    d->setAnchoredPosition({rt->anchoredPosition().x - _spacing / 2, rt->anchoredPosition().y - d->sizeDelta().y});
    d->setSizeDelta({rt->rect().width + _spacing, d->sizeDelta().y});
}

void SoundsScrollPanel::RefreshLayout(bool animated) {
    CustomScrollPanel::RefreshLayout(animated);
    ReloadCellsSoundIndicators();
    if (isAnythingSelected()) UpdateSelectionRange(_selectionRange.start);
    if (_dropIndicator) _dropIndicator->SetAsLastSibling();
    if (_selectionDragger) _selectionDragger->gameObject().SetAsLastSibling();
}

void SoundsScrollPanel::OnSelectionDragStarted() {
    if (!_selectionDragger) return;
    SoundCell* selected = isAnythingSelected() ? CellAt(_selectionRange.start) : nullptr;
    std::vector<Ref<CustomScrollCell>> cells;
    if (selected && _dragCell) {
        _dragCell->gameObject().SetActive(true);
        _dragCell->CopyForDraggingFromCell(*selected);
        _dragCell->isVisible = false;  // the dragger loads its thumbnail
        cells.emplace_back(_dragCell.get());
    }
    _selectionDragger->SetCells(cells, _selectionRange.start, true);
    SetMode(ECustomScrollPanelState::DraggingSelection);
}

void SoundsScrollPanel::OnSelectedDragFinished(bool success) {
    if (!success && _selectionDragger) _selectionDragger->ClearCells();
    if (_dragCell) _dragCell->gameObject().SetActive(false);
    SetMode(ECustomScrollPanelState::Normal);
}

// Finds the cell by horizontal position alone. In a gap, or outside the cells, it returns false
// with the outputs left at -1.
bool SoundsScrollPanel::ComputeDropIndicatorPosition(Vec2 cursorPos, Vec2& indicatorAnchorPos,
                                                     int& cellInsertIndex) const {
    indicatorAnchorPos = {-1, -1};
    cellInsertIndex = -1;
    if (!_contentPanel) return false;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*_contentPanel, cursorPos, local)) return false;
    // Measures from the content's left edge: with the rectangle starting at -400, a local x of
    // -150 becomes 250, which hits a cell at 200 that is 100 wide.
    const float x = local.x - _contentPanel->rect().x;
    for (int i = 0; i < cellCount(); ++i) {
        CustomScrollCell* cell = _cells[static_cast<size_t>(i)].get();
        if (!cell || cell->gameObject().parent() != &_contentPanel->gameObject()) continue;
        RectTransform* rt = cell->rectTransform();
        const float left = rt->anchoredPosition().x;
        if (x >= left && x <= left + rt->rect().width) {
            indicatorAnchorPos = rt->anchoredPosition();
            cellInsertIndex = i;
            return true;
        }
    }
    return false;
}

void SoundsScrollPanel::OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) {
    if (!DraggerOf(draggable)) return;
    Vec2 at;
    int index = -1;
    if (ComputeDropIndicatorPosition(cursorPos, at, index) && _dropIndicator) {
        RectTransform* cell = GetCellTransform(index);
        _dropIndicator->setAnchoredPosition(at);
        if (cell) _dropIndicator->setSizeDelta(cell->rect().size());
        _dropIndicator->gameObject().SetActive(true);
    } else {
        SetActive(_dropIndicator, false);
    }
    UpdateRelativeHorizontalDragPoint(cursorPos);
}

bool SoundsScrollPanel::OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) {
    MultiselectDragger* dragger = DraggerOf(draggable);
    if (!dragger) return false;
    Vec2 at;
    int index = -1;
    if (!ComputeDropIndicatorPosition(cursorPos, at, index)) return false;
    // Listeners run before the dragger's cells and the selection range are cleared, so they can
    // still read both. The bars are reloaded afterwards to show what the listeners changed.
    onDraggerDroppedAtIndex.Invoke(dragger, index);
    ReloadCellsSoundIndicators();
    if (_selectionDragger) _selectionDragger->ClearCells();
    if (_dragCell) _dragCell->gameObject().SetActive(false);
    SetMode(ECustomScrollPanelState::Normal);
    return true;
}

}  // namespace cvx
