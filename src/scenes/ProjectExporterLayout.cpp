/*
 * Creates one child object that carries the export coordinator together with its video, GIF and
 * ZIP exporters, and connects them to a message dialog the coordinator holds by shared pointer.
 */
#include "scenes/ProjectExporterLayout.h"

#include <memory>

#include "shell/DialogExportMessages.h"

namespace cvx::layouts {

ProjectExporter* AddProjectExporter(GameObject& parent) {
    GameObject* object = parent.CreateChild("Exporter");
    auto* exporter = object->AddComponent<ProjectExporter>();
    exporter->_videoExporter = object->AddComponent<VideoExporter>();
    exporter->_gifExporter = object->AddComponent<GIFExporter>();
    exporter->_zipExporter = object->AddComponent<ZipExporter>();
    exporter->_dialog = std::make_shared<DialogExportMessages>();
    return exporter;
}

}  // namespace cvx::layouts
