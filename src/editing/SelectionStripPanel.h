#pragma once
// What the photos and sounds strips share: a scroll panel whose selection
// a dragger carries away, a drop indicator shown while the dragger hovers
// over the strip, and the mode the strip is in. Each strip says what a
// drag's start and end do to its cells.
#include "editing/CustomScrollPanel.h"
#include "editing/ECustomScrollPanelState.h"
#include "editing/MultiselectDragger.h"
#include "platform/core/MulticastEvent.h"
#include "ui/IDraggableReceiver.h"

namespace cvx {

class SelectionStripPanel : public CustomScrollPanel, public IDraggableReceiver {
public:
    // Configured in the layout.
    Ref<MultiselectDragger> _selectionDragger;
    Ref<RectTransform> _dropIndicator;

    MulticastEvent<MultiselectDragger*, int> onDraggerDroppedAtIndex;
    MulticastEvent<ECustomScrollPanelState> onModeChanged;

    bool isAnythingSelected() const { return _selectionRange.isValid(); }
    IntRange selectionRange() const { return _selectionRange; }
    ECustomScrollPanelState mode() const { return _mode; }

    void OnDraggableLeft(GameObject* draggable) override;

protected:
    // Follows the selection dragger's drag while the strip is enabled.
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnSelectionDragStarted() = 0;
    virtual void OnSelectedDragFinished(bool success) = 0;
    void OnSelectionDragReceiverChanged(IDraggableReceiver* receiver);

    static MultiselectDragger* DraggerOf(GameObject* draggable);
    static void SetActive(const Ref<RectTransform>& rt, bool active);

    ECustomScrollPanelState _mode = ECustomScrollPanelState::Init;
    IntRange _selectionRange = IntRange::invalid();

private:
    SubscriptionToken _startedToken = 0, _finishedToken = 0, _receiverToken = 0;
};

}  // namespace cvx
