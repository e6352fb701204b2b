#pragma once
// The speed dialog: a clay card over a dimmed screen with the looping
// preview on the left and the dial on the right (slow on the left, fast on
// the right), the chosen speed in large figures under it and a done button.
// Parts: "SpeedSettingDialog/Card/Body/Preview", ".../Dial/Slider",
// ".../Dial/Needle", ".../Speed", ".../Done"; the backdrop and the card's
// close button apply the speed too.
#include "editing/SpeedSettingDialog.h"
#include "platform/engine/GameObject.h"

namespace cvx::layouts {

inline constexpr const char* kSpeedSettingDialogTemplate = "SpeedSettingDialog";

// Builds the dialog, switched off, covering `parent`.
SpeedSettingDialog* BuildSpeedSettingDialog(GameObject& parent);

}  // namespace cvx::layouts
