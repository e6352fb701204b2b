#include "scenes/ProjectExporterLayout.h"

#include <memory>

#include "shell/DialogExportMessages.h"

namespace cvx::layouts {

ProjectExporter* BuildProjectExporter(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild(name);
    auto* exporter = go->AddComponent<ProjectExporter>();
    exporter->_videoExporter = go->AddComponent<VideoExporter>();
    exporter->_gifExporter = go->AddComponent<GIFExporter>();
    exporter->_zipExporter = go->AddComponent<ZipExporter>();
    exporter->_dialog = std::make_shared<DialogExportMessages>();
    return exporter;
}

}  // namespace cvx::layouts
