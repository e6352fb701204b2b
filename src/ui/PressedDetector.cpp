/*
 * Times a press by adding up frame times in Update and raises `onPressed` once it has lasted long
 * enough. A listener may attach a draggable at that point; OnDrag then feeds it, and the
 * propagation target hears nothing of the drag. Without a draggable the drag goes to that target.
 * A drag ends the timing, and OnPointerUp ends the attachment.
 */
#include "ui/PressedDetector.h"

#include <limits>

#include "platform/engine/Time.h"
#include "ui/DraggableUI.h"

namespace cvx {

void PressedDetector::setDraggable(DraggableUI* draggable) { m_draggable = draggable; }

template <class H>
H* PressedDetector::PropagationTarget() const {
    Component* c = propagateUnusedEventsTo.get();
    // A target set to this detector itself would make a forwarded drag call itself without end.
    if (!c || c == this || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(c);
}

void PressedDetector::OnPointerDown(PointerEventData& e) {
    m_currentDuration = 0;
    m_draggedWhileDown = false;
    m_isDown = true;
    m_lastPointerPosition = e.position;
}

void PressedDetector::Update() {
    if (!m_isDown) {
        m_currentDuration = 0;
        return;
    }
    m_currentDuration += Time::deltaTime();
    // The time must be exceeded: with the default, exactly 0.5 seconds does not fire yet.
    if (m_currentDuration > m_minTouchDuration) {
        // Minus infinity: the press fires once however long it is held.
        m_currentDuration = -std::numeric_limits<float>::infinity();
        onPressed.Invoke(this, m_lastPointerPosition);
    }
}

void PressedDetector::OnPointerClick(PointerEventData& e) {
    // The release that ends a drag must not also count as a tap on what lies below.
    if (m_draggedWhileDown) return;
    ForwardEvent<IPointerClickHandler>(e, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void PressedDetector::OnBeginDrag(PointerEventData& e) {
    m_isDown = false;
    if (m_draggable) return;
    if (auto* h = PropagationTarget<IBeginDragHandler>()) h->OnBeginDrag(e);
}

void PressedDetector::OnDrag(PointerEventData& e) {
    m_isDown = false;
    m_draggedWhileDown = true;
    if (DraggableUI* draggable = m_draggable.get()) {
        draggable->OnDrag(e);
        return;
    }
    if (auto* h = PropagationTarget<IDragHandler>()) h->OnDrag(e);
}

void PressedDetector::OnEndDrag(PointerEventData& e) {
    if (m_draggable) return;
    if (auto* h = PropagationTarget<IEndDragHandler>()) h->OnEndDrag(e);
}

void PressedDetector::OnPointerUp(PointerEventData& e) {
    m_isDown = false;
    // `onStopped` is raised only for a press that had a draggable attached.
    if (DraggableUI* draggable = m_draggable.get()) {
        const Ref<PressedDetector> self(this);  // a listener may destroy the detector at once
        draggable->OnPointerUp(e);
        if (!self) return;
        onStopped.Invoke(this);
        if (!self) return;
    }
    m_draggable.reset();
}

}  // namespace cvx
