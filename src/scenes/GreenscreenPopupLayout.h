#pragma once
// The greenscreen pop-up: a clay card along the bottom of the screen, so
// the camera picture stays in sight above it. A header with the help and
// close buttons, the row of backgrounds ("Backgrounds/Viewport/Content":
// "Off", one "Background-ID" cell each, "Import" last), and the tolerance
// slider and key-colour swatch under it. "PickColor", switched off, is the
// full-screen tap target of colour picking; "GreenscreenIntro" is the help
// window, built beside the pop-up over `parent`.
#include "imaging/GreenscreenPopup.h"
#include "platform/engine/GameObject.h"

namespace cvx::layouts {

// Builds the pop-up (switched off) and its help window under `parent`.
GreenscreenPopup* BuildGreenscreenPopup(GameObject& parent);
// One background cell on `root` (the pop-up's cell template).
void BuildGreenscreenBgCell(GameObject& root);

}  // namespace cvx::layouts
