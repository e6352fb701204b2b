#pragma once
// The start menu scene ("StartMenuScene"): the home screen with its three
// popup windows.
#include "platform/engine/Scene.h"

namespace cvx::layouts {

void BuildStartMenuScene(Scene& scene);

}  // namespace cvx::layouts
