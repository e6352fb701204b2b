#pragma once
// A plain drop target: takes whatever is dropped on it and tells its owner
// through `onDraggableWantsToDrop`, whose listener decides what the drop
// means. An optional indicator is shown while something hovers over it.
//
// `FindDragReceiver` finds the drop target under a pointer for any dragging
// code: every UI hit is examined front to back, so what lies in front of a
// receiver (the dragged object itself, labels) does not hide it.
#include <vector>

#include "platform/core/MulticastEvent.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UIBehaviour.h"
#include "ui/IDraggableReceiver.h"

namespace cvx {

class DroppableUI : public UIBehaviour, public IDraggableReceiver {
public:
    // Configured in the layout; may be absent.
    Ref<GameObject> _dropIndicator;

    // Fires with the dropped object.
    MulticastEvent<GameObject*> onDraggableWantsToDrop;

    bool OnDraggableWantsToDrop(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableAbove(GameObject* draggable, Vec2 cursorPos) override;
    void OnDraggableLeft(GameObject* draggable) override;

    // The first enabled receiver under the event's pointer, or null. Only
    // the first receiver component of each hit object is looked at. The
    // result lives no longer than the caller's call. Not re-entrant: one
    // result list serves every lookup.
    static IDraggableReceiver* FindDragReceiver(const PointerEventData& e);

private:
    void ShowIndicator(bool visible);

    static std::vector<RaycastResult>& _raycastResults();
};

}  // namespace cvx
