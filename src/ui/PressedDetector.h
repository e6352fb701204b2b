#pragma once
// A transparent layer that recognises a long press and otherwise stays out
// of the way: a press held past `m_minTouchDuration` without moving fires
// `onPressed` once; a tap is passed on to the click handlers below the
// layer; drags go to the `DraggableUI` a listener attached during the long
// press, or else to `propagateUnusedEventsTo` (typically the scroll view
// behind), so a list under the layer still scrolls.
#include <functional>
#include <vector>

#include "platform/core/MulticastEvent.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class DraggableUI;
class PressedDetector;

// The detector and the press position in screen pixels.
using PressedEvent = MulticastEvent<PressedDetector*, Vec2>;
using StoppedEvent = MulticastEvent<PressedDetector*>;

class PressedDetector : public UIBehaviour,
                        public IPointerDownHandler,
                        public IPointerClickHandler,
                        public IDragHandler,
                        public IBeginDragHandler,
                        public IEndDragHandler,
                        public IPointerUpHandler {
public:
    // Configured in the layout.
    float m_minTouchDuration = 0.5f;  // seconds a press must be held
    Ref<Component> propagateUnusedEventsTo;  // may be absent

    PressedEvent onPressed;
    StoppedEvent onStopped;

    // Hands the rest of the gesture to a draggable (a listener of
    // `onPressed` does this); the attachment ends with the pointer up.
    void setDraggable(DraggableUI* draggable);

    bool isDown() const { return m_isDown; }

    // Passes an event to the components of type T under its pointer, front
    // to back: not to this detector's own object, not to disabled
    // components, not to other detectors; stops once the event is used.
    template <class T>
    void ForwardEvent(PointerEventData& e, const std::function<void(T&)>& action);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Update() override;

private:
    template <class H>
    H* PropagationTarget() const;

    bool m_isDown = false;
    float m_currentDuration = 0;
    Ref<DraggableUI> m_draggable;
    Vec2 m_lastPointerPosition;
    bool m_draggedWhileDown = false;
};

template <class T>
void PressedDetector::ForwardEvent(PointerEventData& e, const std::function<void(T&)>& action) {
    std::vector<RaycastResult> hits;  // a fresh list: the action may forward again
    EventSystem::RaycastAll(e, hits);
    const GameObject* own = &gameObject();
    for (const RaycastResult& hit : hits) {
        GameObject* object = hit.gameObject.get();
        if (!object || object == own) continue;
        const Ref<GameObject> alive(object);
        for (size_t i = 0; alive && i < object->components().size(); ++i) {
            Component* c = object->components()[i].get();
            auto* target = dynamic_cast<T*>(c);
            if (!target || c->isDestroyRequested() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<PressedDetector*>(c)) continue;
            action(*target);
            if (e.used()) return;
        }
    }
}

}  // namespace cvx
