/*
 * Forwards to a standard Button, looked up on the same object when the layout names none, and adds
 * the click sound in Awake.
 */
#include "ui/BaseButton.h"

#include "platform/engine/GameObject.h"
#include "sound/SoundsPlayer.h"

namespace cvx {

void BaseButton::Awake() {
    if (!m_button) m_button = gameObject().GetComponent<Button>();
    // Copied by value, so changing m_clickSound after Awake has no effect on the sound played.
    const ESound sound = m_clickSound;
    onClick().Add([sound] { SoundsPlayer::Play(sound); });
}

void BaseButton::setInteractable(bool value) {
    if (m_button) m_button->setInteractable(value);
}

CallbackList<>& BaseButton::onClick() { return m_button ? m_button->onClick : m_orphanClicks; }

void BaseButton::SetSelected(bool selected) {
    if (m_selectedObj) m_selectedObj->SetActive(selected);
}

}  // namespace cvx
