#pragma once
// Brings a project archive back as a new project: the user picks a ZIP
// file, it is unpacked into a scratch directory under the projects
// directory and checked (every entry at the root, every id safe, every
// frame's picture present), given a new id when its id is taken, its
// "project.json" rewritten there, and only then moved into place. A refused
// archive leaves nothing under the projects directory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "export/ExportResult.h"
#include "platform/engine/Component.h"
#include "platform/desktop/FileChooser.h"

namespace cvx {

class ProjectImporter : public Component {
public:
    struct ImportResult {
        bool cancelled = false;
        std::optional<ExportError> exception;
        std::string projectId;  // the imported project's id
        int droppedFrames = 0;  // frames left out because their picture was missing
        bool success() const { return !exception; }
    };
    using Callback = std::function<void(const ImportResult&)>;

    // Opens the file picker for ZIP files, or calls back at once with why not.
    void InitializeImport(Callback onFinished);

    // The import of a chosen archive, as the picker's answer runs it; the
    // command line calls it directly.
    static ImportResult ImportFile(const std::filesystem::path& archive);

private:
    void OnFilePicked(const FilePickResult& picked);

    Callback _onFinished;
};

}  // namespace cvx
