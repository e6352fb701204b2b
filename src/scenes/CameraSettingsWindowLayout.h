#pragma once
// The camera settings window: a row a setting (a heading, an "automatic"
// switch, the value and a slider), or a note for a camera without any.
#include "imaging/DeviceCamera.h"
#include "platform/engine/GameObject.h"
#include "shell/BasePupupWindow.h"

namespace cvx::layouts {

BasePupupWindow* BuildCameraSettingsWindow(GameObject& parent, DeviceCamera* camera);

}  // namespace cvx::layouts
