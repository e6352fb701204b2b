/*
 * Parks one run of cells in a dragger of its own and gives it up again when that dragger reports a
 * successful drag. Initialize has to run before any drag ends, because it records the home
 * position that OnDragFinished restores. Whether the panel is empty is always asked of the
 * dragger, so no second flag can disagree with it.
 */
#include "editing/ClipboardPanel.h"

#include "model/AppSettings.h"

namespace cvx {

void ClipboardPanel::Start() {
    if (!_dragger) return;
    Ref<ClipboardPanel> self = this;
    _finishedToken = _dragger->onDragFinished.Subscribe([self](bool success) {
        if (self) self->OnDragFinished(success);
    });
}

void ClipboardPanel::OnDestroy() {
    if (_dragger) _dragger->onDragFinished.Unsubscribe(_finishedToken);
}

void ClipboardPanel::ShowIndicator(bool visible) {
    if (_dropIndicator) _dropIndicator->SetActive(visible);
}

void ClipboardPanel::Initialize(const std::vector<Ref<CustomScrollCell>>& cells) {
    if (!_dragger) return;
    RectTransform* rt = _dragger->rectTransform();
    if (!rt) return;
    // A position near zero counts as not recorded yet; any other is kept, so a later call does not
    // replace it.
    if (_originalDraggerPos.SqrLength() < 1e-10f) _originalDraggerPos = rt->anchoredPosition();
    rt->setAnchoredPosition(_originalDraggerPos);
    // A new visit brings new cells: those of the last one would pile up.
    _dragger->DestroyBorrowedCells();
    bool any = false;
    for (const auto& c : cells) any = any || static_cast<bool>(c);
    _dragger->gameObject().SetActive(any);
    if (any) _dragger->SetCells(cells, -1, false);
}

void ClipboardPanel::ShowAnimated() {
    if (_panel) _panel->Show(AppSettings::animationsDuration);
}

void ClipboardPanel::HideIfEmpty(bool animated) {
    if (isEmpty() && _panel) _panel->Hide(animated ? AppSettings::animationsDuration : 0);
}

bool ClipboardPanel::OnDraggableWantsToDrop(GameObject* draggable, Vec2 /*cursorPos*/) {
    // Hidden before the tests, so a refused drop clears the indicator too.
    ShowIndicator(false);
    if (!isEmpty() || !_dragger) return false;
    MultiselectDragger* other = draggable ? draggable->GetComponent<MultiselectDragger>() : nullptr;
    if (!other || other == _dragger.get()) return false;
    _dragger->gameObject().SetActive(true);
    // The cells are read from the other dragger before ForgetCells makes it let go of them.
    // Listeners are called last and find the run already parked.
    _dragger->SetCells(other->draggedcells(), -1, true);
    // The cells are parked here now: the strip's dragger must not reach them.
    other->ForgetCells();
    onRangeMovedToDropPanel.Invoke(_dragger.get());
    return true;
}

void ClipboardPanel::OnDraggableAbove(GameObject* /*draggable*/, Vec2 /*cursorPos*/) {
    if (isEmpty()) ShowIndicator(true);
}

void ClipboardPanel::OnDraggableLeft(GameObject* /*draggable*/) { ShowIndicator(false); }

void ClipboardPanel::OnDragFinished(bool success) {
    if (!_dragger) return;
    // The dragger goes home after a failed drag too; its cells then stay parked for another try.
    if (RectTransform* rt = _dragger->rectTransform()) rt->setAnchoredPosition(_originalDraggerPos);
    if (!success) return;
    // Clearing comes before HideIfEmpty, which does nothing while cells remain.
    _dragger->ClearCells();
    _dragger->gameObject().SetActive(false);
    HideIfEmpty(true);
}

}  // namespace cvx
