/*
 * Moves the element with the pointer and, on each drag event, raycasts for the drop target beneath
 * it. Listeners hear of a target only when it differs from the last one. Press and release both
 * clear that target without firing the event.
 */
#include "ui/DraggableUI.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/DroppableUI.h"

namespace cvx {

DraggableUI::DraggableUI() { m_raycastResults.reserve(10); }

void DraggableUI::OnPointerDown(PointerEventData& /*e*/) { m_lastDroppableUI.reset(); }

void DraggableUI::OnDrag(PointerEventData& e) {
    // Shares the event's own object when a shared_ptr owns it, so later updates to it are seen;
    // otherwise a copy is kept, frozen at this event.
    m_lastPointerData = e.weak_from_this().lock();
    if (!m_lastPointerData) m_lastPointerData = std::make_shared<PointerEventData>(e);
    e.Use();

    // The pivot goes where the finger is, whatever the anchors.
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->setPosition(e.position + screenOffset);

    DroppableUI* target = FindDroppableUI(e);
    if (target != m_lastDroppableUI.get()) {
        m_lastDroppableUI = target;
        OnDroppableChanged.Invoke(this, target);
    }
}

void DraggableUI::OnPointerUp(PointerEventData& /*e*/) {
    m_lastDroppableUI.reset();
    m_lastPointerData.reset();
}

// Raycasts afresh rather than trusting m_lastDroppableUI, so it must be asked before OnPointerUp
// clears the pointer data.
bool DraggableUI::CanDrop() { return m_lastPointerData && FindDroppableUI(*m_lastPointerData) != nullptr; }

DroppableUI* DraggableUI::FindDroppableUI(const PointerEventData& e) {
    m_raycastResults.clear();
    EventSystem::RaycastAll(e, m_raycastResults);
    DroppableUI* found = nullptr;
    for (const RaycastResult& hit : m_raycastResults) {
        GameObject* object = hit.gameObject.get();
        if (!object || object == &gameObject()) continue;
        if ((found = object->GetComponent<DroppableUI>())) break;
    }
    m_raycastResults.clear();
    return found;
}

}  // namespace cvx
