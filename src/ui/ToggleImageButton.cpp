/*
 * Switches the two looks oppositely from one flag; writing `_toggled` directly does not refresh
 * them, `setToggled` does.
 */
#include "ui/ToggleImageButton.h"

#include "platform/engine/GameObject.h"

namespace cvx {

void ToggleImageButton::setToggled(bool value) {
    _toggled = value;
    ApplyLooks();
}

void ToggleImageButton::ApplyLooks() {
    if (m_onLook) m_onLook->SetActive(_toggled);
    if (m_offLook) m_offLook->SetActive(!_toggled);
}

}  // namespace cvx
