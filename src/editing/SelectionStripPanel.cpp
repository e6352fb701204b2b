/*
 * Ties a strip to its dragger. While the strip is enabled it listens to the dragger's start,
 * finish and receiver events, and disabling drops the same three subscriptions by their stored
 * tokens. The derived strip decides what start and finish do, and the receiver event only switches
 * the drop indicator.
 */
#include "editing/SelectionStripPanel.h"

namespace cvx {

void SelectionStripPanel::OnEnable() {
    if (!_selectionDragger) return;
    Ref<SelectionStripPanel> self = this;
    _startedToken = _selectionDragger->onDragStarted.Subscribe([self] {
        if (self) self->OnSelectionDragStarted();
    });
    _finishedToken = _selectionDragger->onDragFinished.Subscribe([self](bool success) {
        if (self) self->OnSelectedDragFinished(success);
    });
    _receiverToken = _selectionDragger->onDragReceiverChanged.Subscribe([self](IDraggableReceiver* r) {
        if (self) self->OnSelectionDragReceiverChanged(r);
    });
}

void SelectionStripPanel::OnDisable() {
    if (!_selectionDragger) return;
    _selectionDragger->onDragStarted.Unsubscribe(_startedToken);
    _selectionDragger->onDragFinished.Unsubscribe(_finishedToken);
    _selectionDragger->onDragReceiverChanged.Unsubscribe(_receiverToken);
}

void SelectionStripPanel::OnSelectionDragReceiverChanged(IDraggableReceiver* receiver) {
    // The indicator needs both conditions: hovering over another receiver, or over none, hides it,
    // and so does any mode but DraggingSelection.
    SetActive(_dropIndicator, receiver == this && _mode == ECustomScrollPanelState::DraggingSelection);
}

void SelectionStripPanel::OnDraggableLeft(GameObject* /*draggable*/) {
    ResetRelativeHorizontalDragPoint();
    SetActive(_dropIndicator, false);
}

MultiselectDragger* SelectionStripPanel::DraggerOf(GameObject* draggable) {
    return draggable ? draggable->GetComponent<MultiselectDragger>() : nullptr;
}

void SelectionStripPanel::SetActive(const Ref<RectTransform>& rt, bool active) {
    if (rt) rt->gameObject().SetActive(active);
}

}  // namespace cvx
