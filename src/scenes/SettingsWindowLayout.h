#pragma once
// The settings window: frame quality, language, and the maker's links.
#include "platform/engine/GameObject.h"
#include "shell/BasePupupWindow.h"

namespace cvx::layouts {

BasePupupWindow* BuildSettingsWindow(GameObject& parent);

}  // namespace cvx::layouts
