#pragma once
// What the user meets on pressing export: the choice of a movie, a GIF or
// the full project, a progress message while it runs (with the frames done),
// the gallery save of movies and GIFs, the system's file export of archives,
// and a closing success or error message. Each export is bound to the
// project it was chosen for; a second choice while one runs is refused.
#include <memory>

#include "export/ExportMessages.h"
#include "export/GIFExporter.h"
#include "export/VideoExporter.h"
#include "export/ZipExporter.h"
#include "model/Project.h"
#include "platform/engine/Component.h"

namespace cvx {

class FilePicker;

class ProjectExporter : public Component {
public:
    enum class EExportKind : int32_t { Movie = 0, Gif = 1, FullProject = 2 };

    void ShowExportOptions(std::shared_ptr<Project> p);
    // The choice's answer (the command line and tests start here too).
    void StartExport(std::shared_ptr<Project> p, EExportKind kind);
    bool isExporting() const { return static_cast<bool>(_currentProject); }
    const std::shared_ptr<Project>& currentProject() const { return _currentProject; }

    // Configured by the layout.
    Ref<VideoExporter> _videoExporter;
    Ref<GIFExporter> _gifExporter;
    Ref<ZipExporter> _zipExporter;
    std::shared_ptr<ExportMessages> _dialog;
    // The app's picker unless a test gives another.
    FilePicker* _filePicker = nullptr;

protected:
    void Update() override;

private:
    Routine ExportVideoCR(std::shared_ptr<Project> p);
    Routine ExportGifCR(std::shared_ptr<Project> p);
    Routine ExportZipCR(std::shared_ptr<Project> p);
    void OnSavedToGallery(const ExportResult& result);
    void ShowExportError(const std::optional<std::string>& errorText, const std::optional<ExportError>& exception);
    void ShowProgress();
    FilePicker& picker();

    std::shared_ptr<Project> _currentProject;
    int m_shownDone = -1;
};

}  // namespace cvx
