#pragma once
// The what's-new window: what this version of the app does.
#include "platform/engine/GameObject.h"
#include "shell/BasePupupWindow.h"

namespace cvx::layouts {

BasePupupWindow* BuildWhatsNewWindow(GameObject& parent);

}  // namespace cvx::layouts
