#pragma once
// The app's buttons sit on a standard button: each plays its click sound,
// and screens add their handlers to its click event.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "sound/ESound.h"

namespace cvx {

class BaseButton : public Component {
public:
    // Configured in the layout.
    Ref<Button> m_button;
    ESound m_clickSound = ESound::BUTTON;
    Ref<GameObject> m_selectedObj;

    void setInteractable(bool value);
    bool interactable() const { return m_button && m_button->interactable(); }
    // The standard button's click event. Clearing it removes the sound too.
    CallbackList<>& onClick();
    // Shows or hides the selection marker, when there is one.
    void SetSelected(bool selected);

protected:
    void Awake() override;

private:
    CallbackList<> m_orphanClicks;  // stands in when no button is configured
};

}  // namespace cvx
