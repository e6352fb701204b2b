#pragma once
#include "platform/engine/Scene.h"

namespace cvx::layouts {

inline constexpr const char* kProjectCellTemplate = "ProjectCell";

// The projects list scene, and the template of its cells.
void BuildProjectsListScene(Scene& scene);
void BuildProjectCell(GameObject& root);

}  // namespace cvx::layouts
