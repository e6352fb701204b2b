#pragma once
// The store window: the app's editions and where to find more.
#include "platform/engine/GameObject.h"
#include "shell/BasePupupWindow.h"

namespace cvx::layouts {

BasePupupWindow* BuildStoreWindow(GameObject& parent);

}  // namespace cvx::layouts
