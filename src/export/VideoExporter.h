#pragma once
// Turns a project into a movie and puts finished movies and GIFs into the
// gallery. The movie: every frame's composite-or-colour picture as a JPEG in
// an export directory of the cache, all frame sounds mixed into one mono
// track, both handed to the encoder service, which is polled once per frame.
// One routine at a time: a second request is answered with
// "EXPORT_FAIL_INPROGRESS" and changes nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "export/ExportProgress.h"
#include "export/ExportResult.h"
#include "model/Project.h"
#include "platform/engine/Component.h"

namespace cvx {

class VideoExporter : public Component {
public:
    using Callback = std::function<void(const ExportResult&)>;
    static constexpr const char* DEFAULT_GALLERY_EXPORT_NAME = "Clayvoxen Movie";
    // The longest gallery name, in bytes, before its extension.
    static constexpr size_t MAX_NAME_BYTES = 200;

    void ExportProject(std::shared_ptr<Project> p, Callback onActionDone);
    void SaveToGallery(std::shared_ptr<Project> project, const std::string& videoPath, bool isGif,
                       Callback onActionDone);

    bool isBusy() const { return m_busy; }
    ExportProgress progress() const;

    // The gallery file name without extension: the title's letters, digits
    // and spaces, at most MAX_NAME_BYTES; "Clayvoxen Movie-" + id when
    // nothing of it is left.
    static std::string GenerateFilename(const Project& p);
    // The mixed mono track at AUDIO_FREQ; none, with the reason in `error`,
    // when a sound cannot be loaded.
    static AudioClip CombineAudio(const Project& p, std::string* error = nullptr);
    static std::filesystem::path GetTempDirectory(const Project& p);

private:
    Routine ExportProjectCR(std::shared_ptr<Project> p, Callback onActionDone);
    Routine WaitForDoneCR(std::filesystem::path fileOrDirToClean, Callback callbackOnDone);
    void Fail(const std::string& message, const Callback& onActionDone);
    static void Clean(const std::filesystem::path& fileOrDir);

    bool m_busy = false;
    RoutineHandle _exportingCR;
    ExportProgress m_progress;
};

}  // namespace cvx
