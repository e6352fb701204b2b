/*
 * Turns pointer events into a paired down and up, with one flag remembering that an up is still
 * owed. Release and disabling both settle that debt, whichever comes first.
 */
#include "ui/PointerDownUpImageButton.h"

namespace cvx {

void PointerDownUpImageButton::Configure(std::function<void()> onDown, std::function<void()> onUp) {
    if (onDown) m_OnButtonDown.Subscribe(std::move(onDown));
    if (onUp) m_OnButtonUp.Subscribe(std::move(onUp));
}

void PointerDownUpImageButton::OnPointerDown(PointerEventData&) {
    if (!m_button || !m_button->IsInteractable()) return;
    m_downRaised = true;
    m_OnButtonDown.Invoke();
}

void PointerDownUpImageButton::OnPointerUp(PointerEventData&) {
    if (!m_downRaised) return;
    m_downRaised = false;
    m_OnButtonUp.Invoke();
}

// A button switched off mid-press hears no release: end the press here.
void PointerDownUpImageButton::OnDisable() {
    if (!m_downRaised) return;
    // Cleared before the call, so a handler that ends up here again does not raise a second up.
    m_downRaised = false;
    m_OnButtonUp.Invoke();
}

}  // namespace cvx
