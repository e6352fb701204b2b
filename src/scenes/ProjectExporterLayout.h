#pragma once
// The export coordinator with its three exporters and its messages in the
// app's dialog, as every screen that offers export places it.
#include "export/ProjectExporter.h"
#include "platform/engine/GameObject.h"

namespace cvx::layouts {

ProjectExporter* AddProjectExporter(GameObject& parent);

}  // namespace cvx::layouts
