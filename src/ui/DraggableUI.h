#pragma once
// A UI element that follows the finger while it is dragged and reports
// which drop target (`DroppableUI`) it is over. The press detector hands a
// gesture to it by calling its pointer handlers directly.
#include <memory>
#include <vector>

#include "platform/core/MulticastEvent.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UIBehaviour.h"
#include "ui/DroppableUI.h"

namespace cvx {

class DraggableUI;
// The draggable and its new target (null: none).
using DroppableChangedEvent = MulticastEvent<DraggableUI*, DroppableUI*>;

class DraggableUI : public UIBehaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    DraggableUI();

    // Added to the pointer's screen position when the element is placed, so
    // that it can sit beside the finger instead of under it.
    Vec2 screenOffset;

    // Fires with the new target (null: none) each time it changes.
    DroppableChangedEvent OnDroppableChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // A drag event has been seen since the press and a drop target lies
    // under its pointer.
    bool CanDrop();

    // The target under the pointer at the last drag event.
    DroppableUI* lastDroppableUI() const { return m_lastDroppableUI.get(); }

private:
    // The first hit other than this object that carries a DroppableUI.
    DroppableUI* FindDroppableUI(const PointerEventData& e);

    // The event system keeps one state per pointer and updates it, so this
    // reads the pointer's current position.
    std::shared_ptr<PointerEventData> m_lastPointerData;
    std::vector<RaycastResult> m_raycastResults;
    Ref<DroppableUI> m_lastDroppableUI;
};

}  // namespace cvx
