#pragma once
// The export coordinator with its movie, GIF and archive exporters on one
// object, its messages in the app's dialog.
#include <string>

#include "export/ProjectExporter.h"
#include "platform/engine/GameObject.h"

namespace cvx::layouts {

ProjectExporter* BuildProjectExporter(GameObject& parent, const std::string& name = "ProjectExporter");

}  // namespace cvx::layouts
