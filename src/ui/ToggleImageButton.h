#pragma once
// A button with an on look and an off look. A click does not change the
// state: the screen handling it sets `toggled`.
#include "ui/ImageButton.h"

namespace cvx {

class ToggleImageButton : public ImageButton {
public:
    Ref<GameObject> m_onLook, m_offLook;  // configured; either may be none
    bool _toggled = false;                // its layout value at first

    bool toggled() const { return _toggled; }
    void setToggled(bool value);

protected:
    void Start() override { ApplyLooks(); }

private:
    void ApplyLooks();
};

}  // namespace cvx
