#pragma once
// A small strip beside the frame strip where the user parks one run of
// frames: a run dropped on it is cut out of the film, the parked run
// dragged back onto the strip is pasted there, onto the trash it is
// deleted. The parked cells stay in a dragger of the panel's own, so they
// can be grabbed like a selection. One run at a time.
#include "editing/MultiselectDragger.h"
#include "platform/core/MulticastEvent.h"
#include "ui/HideablePanel.h"
#include "ui/IDraggableReceiver.h"

namespace cvx {

class ClipboardPanel : public Component, public IDraggableReceiver {
public:
    // Configured in the layout.
    Ref<MultiselectDragger> _dragger;
    Ref<HideablePanel> _panel;
    Ref<GameObject> _dropIndicator;

    // Fires with this panel's dragger once a run has been parked.
    MulticastEvent<MultiselectDragger*> onRangeMovedToDropPanel;

    // The cells of the project's clipboard, parked without animation. Cells
    // parked from an earlier visit are destroyed first.
    void Initialize(const std::vector<Ref<CustomScrollCell>>& cells);
    void ShowAnimated();
    void HideIfEmpty(bool animated);
    bool isEmpty() const { return !_dragger || _dragger->isEmpty(); }

    bool OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableLeft(GameObject* draggable) override;

    MultiselectDragger* dragger() const { return _dragger.get(); }
    HideablePanel* hideablePanel() const { return _panel.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDragFinished(bool success);
    void ShowIndicator(bool visible);

    Vec2 _originalDraggerPos;
    SubscriptionToken _finishedToken = 0;
};

}  // namespace cvx
