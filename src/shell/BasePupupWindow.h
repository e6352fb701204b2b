#pragma once
// A popup window that its close buttons close (through `Close`, so a
// window that overrides it decides what closing means).
#include <vector>

#include "platform/ui/Button.h"
#include "shell/ClayvoxenUIPanel.h"

namespace cvx {

class BasePupupWindow : public ClayvoxenUIPanel {
public:
    // Configured in the layout; empty entries are allowed.
    std::vector<Ref<Button>> _closeButtons;

protected:
    void Awake() override;
};

}  // namespace cvx
