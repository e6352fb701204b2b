#pragma once
// Packs a project directory as it lies on disk into one archive in the
// cache ("ClayvoxenProject-" + id + ".zip"), every file at the root.
#include <filesystem>

#include "export/ExportResult.h"
#include "model/Project.h"
#include "platform/engine/Component.h"

namespace cvx {

class ZipExporter : public Component {
public:
    static ExportResult ExportProject(const Project& p);
    static std::filesystem::path ArchivePath(const Project& p);
};

}  // namespace cvx
