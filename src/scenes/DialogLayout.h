#pragma once
// The dialog: a canvas above every screen (below the scene-change overlay)
// that dims what is behind it and catches every touch, and a rounded clay
// card with a badge, the message, the detail, a column of wide buttons
// (confirm, destructive, and the choices the dialog adds after them) and a
// round close button in the corner that cancels.
#include "platform/engine/Engine.h"

namespace cvx::layouts {

inline constexpr const char* kDialogTemplate = "Dialog";
inline constexpr int kDialogSortingOrder = 20000;  // screens below, the transition (30000) above
void BuildDialog(GameObject& root);

}  // namespace cvx::layouts
