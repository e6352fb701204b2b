/*
 * Drives selecting frames in the strip and dragging them within it and into it. A click or Select
 * enters AdjustSelection, where the two clamps frame the selected run and the dragger covers it;
 * starting a drag hands the run's cells to the dragger, and a drop or a failed drag puts them into
 * _cells again and returns to Normal. The mode and _selectionRange are shared by these steps, and
 * changes to either are reported through events. Cells must be in _cells before the layout is
 * refreshed, since the clamps are placed from cell positions.
 */
#include "editing/PhotosScrollPanel.h"

#include <algorithm>

#include "editing/PhotoCell.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

void PhotosScrollPanel::Awake() {
    CustomScrollPanel::Awake();
    // SetMode returns at once for an unchanged mode, so this hides the clamps, indicator and
    // dragger only because _mode starts as something other than Normal.
    SetMode(ECustomScrollPanelState::Normal);
}

void PhotosScrollPanel::setSelectionRange(IntRange range) {
    // RefreshLayout passes the current range again on each layout, and this check keeps that from
    // raising a selection event.
    if (range == _selectionRange) return;
    _selectionRange = range;
    onSelectionChanged.Invoke(range);
}

// _mode is assigned after the switch, so code called from a case still sees the old mode, while
// onModeChanged listeners see the new one.
void PhotosScrollPanel::SetMode(ECustomScrollPanelState mode) {
    if (mode == _mode) return;
    switch (mode) {
        case ECustomScrollPanelState::Normal:
            ResetSelection();
            SetActive(_dropIndicator, false);
            SetActive(_selectionClampLeft, false);
            SetActive(_selectionClampRight, false);
            if (_selectionDragger) _selectionDragger->gameObject().SetActive(false);
            break;
        case ECustomScrollPanelState::AdjustSelection:
            SetActive(_dropIndicator, false);
            SetActive(_selectionClampLeft, true);
            SetActive(_selectionClampRight, true);
            if (_selectionDragger) _selectionDragger->gameObject().SetActive(true);
            break;
        case ECustomScrollPanelState::DraggingSelection:
            SetActive(_dropIndicator, _selectionDragger && _selectionDragger->lastDragReceiver() == this);
            SetActive(_selectionClampLeft, false);
            SetActive(_selectionClampRight, false);
            if (_selectionDragger) _selectionDragger->gameObject().SetActive(true);
            break;
        case ECustomScrollPanelState::Init:
            break;
    }
    _mode = mode;
    onModeChanged.Invoke(mode);
}

void PhotosScrollPanel::UpdateSelectionRange(int firstIndex, int lastIndex) {
    // A clamp pulled past the other one collapses the run to firstIndex: with 2..4 selected, the
    // left clamp at 6 gives 6..6 and the right clamp at 0 gives 2..2.
    if (lastIndex < firstIndex) lastIndex = firstIndex;
    setSelectionRange({firstIndex, lastIndex});
    // The range is stored and reported even when the clamps can't be placed. During a drag the
    // selected cells have left the strip, so their indices no longer lead to them.
    if (!_selectionRange.isValid() || _mode == ECustomScrollPanelState::DraggingSelection) return;
    RectTransform* first = GetCellTransform(firstIndex);
    RectTransform* last = GetCellTransform(lastIndex);
    if (!first || !last || !_selectionClampLeft || !_selectionClampRight) return;
    // Each clamp sits half a gap outside the run. With spacing 10, a first cell at 100 and a last
    // cell at 320 that is 100 wide, the clamps go to 95 and 425 and the dragger becomes 330 wide.
    _selectionClampLeft->setAnchoredPositionX(first->anchoredPosition().x - _spacing / 2);
    _selectionClampRight->setAnchoredPositionX(last->anchoredPosition().x + last->rect().width + _spacing / 2);
    if (_selectionDragger) {
        if (RectTransform* d = _selectionDragger->rectTransform()) {
            d->setAnchoredPosition(_selectionClampLeft->anchoredPosition());
            d->setSizeDelta({_selectionClampRight->anchoredPosition().x - _selectionClampLeft->anchoredPosition().x,
                             d->sizeDelta().y});
        }
    }
}

void PhotosScrollPanel::Select(int first, int last) {
    // With no cells maxIndex would be -1, and std::clamp is undefined when its upper bound lies
    // below its lower one.
    if (_cells.empty()) return;
    if (_mode != ECustomScrollPanelState::Normal && _mode != ECustomScrollPanelState::AdjustSelection) return;
    const int maxIndex = cellCount() - 1;
    first = std::clamp(first, 0, maxIndex);
    // The clamped first is the lower bound here, so the run is never inverted: with five cells, 3
    // and 9 give 3..4, and 7 and 2 give 4..4.
    last = std::clamp(last, first, maxIndex);
    SetMode(ECustomScrollPanelState::AdjustSelection);
    UpdateSelectionRange(first, last);
}

std::vector<Ref<CustomScrollCell>> PhotosScrollPanel::DetachSelection() {
    std::vector<Ref<CustomScrollCell>> taken;
    if (_mode != ECustomScrollPanelState::AdjustSelection || !_selectionRange.isValid() ||
        _selectionRange.end >= cellCount())
        return taken;
    // The references are collected before RemoveRange, because afterwards these indices no longer
    // name the selected cells.
    for (int i = _selectionRange.start; i <= _selectionRange.end; ++i) taken.push_back(_cells[static_cast<size_t>(i)]);
    RemoveRange(_selectionRange, true);
    SetMode(ECustomScrollPanelState::Normal);
    return taken;
}

void PhotosScrollPanel::AfterPointerUp(PointerEventData& /*e*/, int selectionIndex) {
    if (selectionIndex < 0) return;
    if (_mode != ECustomScrollPanelState::Normal && _mode != ECustomScrollPanelState::AdjustSelection) return;
    // Clicking the only selected cell deselects it. Clicking inside a longer run narrows it first:
    // with 2..5 selected, a click on 3 gives 3..3, and a second click clears it.
    if (_selectionRange.start == selectionIndex && _selectionRange.end == selectionIndex) {
        SetMode(ECustomScrollPanelState::Normal);
        return;
    }
    SetMode(ECustomScrollPanelState::AdjustSelection);
    UpdateSelectionRange(selectionIndex, selectionIndex);
}

void PhotosScrollPanel::AdjustClampToCursor(MultiselectClamp* clamp, Vec2 cursorPos) {
    if (!clamp || !_contentPanel) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*_contentPanel, cursorPos, local)) return;
    // Content coordinates run from the content's left edge.
    const float x = local.x - _contentPanel->rect().x;
    const bool isLeft = _selectionClampLeft && &clamp->gameObject() == &_selectionClampLeft->gameObject();
    int found = -1;
    for (size_t i = 0; i < _cells.size() && found < 0; ++i) {
        if (!_cells[i] || !_cells[i]->rectTransform()) continue;
        RectTransform* rt = _cells[i]->rectTransform();
        const float left = rt->anchoredPosition().x;
        const float w = rt->rect().width;
        // The left clamp snaps around a cell's left edge and the right clamp around its right
        // edge. For a cell at 110, 100 wide with spacing 10, the left clamp takes x from 50 to 160
        // and the right one from 150 to 260. Where neighbours' zones touch, the lower index wins.
        const bool hit = isLeft ? (x >= left - w / 2 - _spacing && x <= left + w / 2)
                                : (x >= left + w / 2 - _spacing && x <= left + 1.5f * w);
        if (hit) found = static_cast<int>(i);
    }
    if (found < 0) return;
    if (isLeft)
        UpdateSelectionRange(found, _selectionRange.end);
    else
        UpdateSelectionRange(_selectionRange.start, found);
}

void PhotosScrollPanel::RefreshLayout(bool animated) {
    CustomScrollPanel::RefreshLayout(animated);
    // The range is unchanged, but the cells may have moved, so the clamps and dragger are placed
    // again.
    UpdateSelectionRange(_selectionRange.start, _selectionRange.end);
    if (_dropIndicator) _dropIndicator->SetAsLastSibling();
    if (_selectionDragger) _selectionDragger->gameObject().SetAsLastSibling();
    if (_selectionClampLeft) _selectionClampLeft->SetAsLastSibling();
    if (_selectionClampRight) _selectionClampRight->SetAsLastSibling();
}

void PhotosScrollPanel::ReloadVisibleCells() {
    for (size_t i = 0; i < _cells.size(); ++i) {
        CustomScrollCell* cell = _cells[i].get();
        if (!cell || !cell->isVisible) continue;
        if (auto* photo = dynamic_cast<PhotoCell*>(cell)) photo->SetFromFrame();
    }
}

void PhotosScrollPanel::ReturnSelectedCellsToOurParentTransform(const std::vector<Ref<CustomScrollCell>>& cells,
                                                                bool refreshLayout) {
    for (const auto& c : cells) {
        if (!c || !c->rectTransform()) continue;
        // A tween still running on the cell would go on moving it against the position the strip
        // gives it.
        UiTweening::Kill(*c->rectTransform());
        AdoptCell(*c);
    }
    if (refreshLayout) RefreshLayout(true);
}

void PhotosScrollPanel::OnSelectionDragStarted() {
    std::vector<Ref<CustomScrollCell>> selected;
    if (_selectionRange.isValid())
        for (int i = _selectionRange.start; i <= _selectionRange.end && i < cellCount(); ++i)
            selected.push_back(_cells[static_cast<size_t>(i)]);
    // The dragger receives the cells before RemoveRange takes them out of the strip, and the mode
    // changes in between so that a layout no longer tries to place the clamps.
    if (_selectionDragger) _selectionDragger->SetCells(selected, _selectionRange.start, true);
    SetMode(ECustomScrollPanelState::DraggingSelection);
    RemoveRange(_selectionRange, true);
}

void PhotosScrollPanel::OnSelectedDragFinished(bool success) {
    if (!success && _selectionDragger) {
        std::vector<Ref<CustomScrollCell>> cells;
        for (const auto& c : _selectionDragger->draggedcells())
            if (c) cells.push_back(c);
        // The cells go back where the run began. If 4..5 of six cells were dragged, four remain
        // and inserting at 4 appends them.
        const int at = std::clamp(_selectionRange.start, 0, cellCount());
        _cells.insert(_cells.begin() + at, cells.begin(), cells.end());
        ReturnSelectedCellsToOurParentTransform(cells, true);
        _selectionDragger->ClearCells();
    }
    SetMode(ECustomScrollPanelState::Normal);
}

bool PhotosScrollPanel::ComputeDropIndicatorPosition(Vec2 cursorPos, float& indicatorXPos,
                                                     int& cellInsertIndex) const {
    indicatorXPos = -1;
    cellInsertIndex = -1;
    if (!_contentPanel) return false;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*_contentPanel, cursorPos, local)) return false;
    const float x = local.x - _contentPanel->rect().x;
    int i = 0;
    const CustomScrollCell* last = nullptr;
    for (const auto& ref : _cells) {
        const CustomScrollCell* cell = ref.get();
        if (cell) last = cell;
        if (cell && cell->gameObject().parent() == &_contentPanel->gameObject()) {
            RectTransform* rt = const_cast<CustomScrollCell*>(cell)->rectTransform();
            const float left = rt->anchoredPosition().x;
            const float w = rt->rect().width;
            // The zone reaches from the middle of the previous cell to the middle of this one, for
            // equal widths. With cells 100 wide at 0 and 110 and spacing 10, x = 120 gives index 1
            // and an indicator at 105, the centre of the gap.
            if (x > left - w / 2 - _spacing && x <= left + w / 2) {
                indicatorXPos = left - _spacing / 2;
                cellInsertIndex = i;
                return true;
            }
        }
        // Cells parented elsewhere are skipped as targets but still counted, so the result remains
        // an index into _cells.
        ++i;
    }
    // Past the middle of the last cell the drop appends. An empty strip, or a cursor left of the
    // first zone, offers no place.
    if (!_cells.empty() && last && x > 0) {
        RectTransform* rt = const_cast<CustomScrollCell*>(last)->rectTransform();
        indicatorXPos = rt->anchoredPosition().x + rt->rect().width + _spacing / 2;
        cellInsertIndex = cellCount();
        return true;
    }
    return false;
}

void PhotosScrollPanel::OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) {
    if (!DraggerOf(draggable)) return;
    float x = 0;
    int index = -1;
    if (ComputeDropIndicatorPosition(cursorPos, x, index)) {
        if (_dropIndicator) {
            _dropIndicator->setAnchoredPositionX(x);
            _dropIndicator->gameObject().SetActive(true);
        }
    } else {
        SetActive(_dropIndicator, false);
    }
    UpdateRelativeHorizontalDragPoint(cursorPos);
}

bool PhotosScrollPanel::OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) {
    MultiselectDragger* dragger = DraggerOf(draggable);
    if (!dragger) return false;
    float x = 0;
    int index = -1;
    if (!ComputeDropIndicatorPosition(cursorPos, x, index)) return false;
    std::vector<Ref<CustomScrollCell>> cells;
    for (const auto& c : dragger->draggedcells())
        if (c) cells.push_back(c);
    _cells.insert(_cells.begin() + std::clamp(index, 0, cellCount()), cells.begin(), cells.end());
    ReturnSelectedCellsToOurParentTransform(cells, true);
    Ref<MultiselectDragger> held = dragger;
    // Listeners run with the cells already inserted. The index counts the strip without the
    // dragged run: moving 1..2 of six cells in front of old cell 4 reports 2, not 4.
    onDraggerDroppedAtIndex.Invoke(dragger, index);
    // The strip holds these cells now: the dragger they came from forgets
    // them, so clearing it later cannot reach them.
    if (held) held->ForgetCells();
    if (_selectionDragger) _selectionDragger->ClearCells();
    SetMode(ECustomScrollPanelState::Normal);
    return true;
}

}  // namespace cvx
