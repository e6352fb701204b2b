#pragma once
// The tutorials scene ("TutorialsScene"): the grid of tutorials and the
// player that shows one over the whole screen.
#include "platform/engine/Scene.h"

namespace cvx::layouts {

void BuildTutorialsScene(Scene& scene);

}  // namespace cvx::layouts
