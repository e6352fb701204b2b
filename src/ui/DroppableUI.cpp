/*
 * Finds receivers under a pointer and answers hover and drop calls for a plain target. Hovering
 * shows the indicator; leaving or dropping hides it. The drop itself is left to the listeners, and
 * is reported as accepted whatever they do.
 */
#include "ui/DroppableUI.h"

#include "platform/ui/EventSystem.h"

namespace cvx {

// Built on first use with room for ten hits; clearing keeps the capacity, so usual lookups need no
// new allocation.
std::vector<RaycastResult>& DroppableUI::_raycastResults() {
    static std::vector<RaycastResult> results = [] {
        std::vector<RaycastResult> v;
        v.reserve(10);
        return v;
    }();
    return results;
}

IDraggableReceiver* DroppableUI::FindDragReceiver(const PointerEventData& e) {
    std::vector<RaycastResult>& hits = _raycastResults();
    hits.clear();
    EventSystem::RaycastAll(e, hits);
    IDraggableReceiver* found = nullptr;
    for (const RaycastResult& hit : hits) {
        const GameObject* object = hit.gameObject.get();
        if (!object) continue;
        for (const auto& c : object->components()) {
            // A component already due for destruction does not count as the object's receiver, so
            // a later one on the same object can still be found.
            if (c->isDestroyRequested()) continue;
            auto* receiver = dynamic_cast<IDraggableReceiver*>(c.get());
            if (!receiver) continue;
            // A disabled receiver ends the search of this object but not of the hits behind it.
            if (c->isActiveAndEnabled()) found = receiver;
            break;  // another receiver on the same object is not looked at
        }
        if (found) break;
    }
    hits.clear();  // no references kept past the lookup
    return found;
}

bool DroppableUI::OnDraggableWantsToDrop(GameObject* draggable, Vec2 /*cursorPos*/) {
    const Ref<DroppableUI> self(this);  // a listener may destroy the target
    onDraggableWantsToDrop.Invoke(draggable);
    if (self) ShowIndicator(false);
    return true;
}

void DroppableUI::OnDraggableAbove(GameObject* /*draggable*/, Vec2 /*cursorPos*/) { ShowIndicator(true); }

void DroppableUI::OnDraggableLeft(GameObject* /*draggable*/) { ShowIndicator(false); }

void DroppableUI::ShowIndicator(bool visible) {
    if (GameObject* indicator = _dropIndicator.get(); indicator && indicator->activeSelf() != visible)
        indicator->SetActive(visible);
}

}  // namespace cvx
