#pragma once
// The file picker: lets the user choose a file to open (a project archive,
// a picture) or a place to save one (an exported archive), through the
// desktop's file chooser, without ever blocking the main thread.
//
// Main thread only. The chooser runs outside the app (a child process), and
// the engine's frame loop calls Poll() once per frame; call-backs run from
// there. Every pick that is not refused (see FilePickerPermission) calls
// back exactly once: Done with the path, Cancelled when the user closed the
// chooser, Failed with the reason (no chooser installed, no display, a
// broken answer, the export copy failed). A call-back may start the next
// pick. The picker is busy from the start of a pick until its call-back has
// run, the copy of an export included.
//
// Exports never replace a file unless the chooser asked the user about it;
// the copy goes to a temporary file beside the target first and is renamed
// into place once complete, on a worker thread.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/FileChooser.h"

namespace cvx {

class ScriptedFileChooser;

class FilePicker {
public:
    using Callback = std::function<void(const FilePickResult&)>;

    // Without a chooser every pick fails with `unavailableReason`.
    explicit FilePicker(std::unique_ptr<FileChooser> chooser, std::string unavailableReason = {});
    // Closes an open chooser; its call-back does not run.
    ~FilePicker();
    FilePicker(const FilePicker&) = delete;
    FilePicker& operator=(const FilePicker&) = delete;

    // The app's picker, made on first use with the "auto" chooser.
    static FilePicker& Shared();

    // Replaces the chooser by the one `setting` names (FileChooserSetting.h).
    // An open pick is dropped without call-back.
    void Configure(std::string_view setting);
    void SetChooser(std::unique_ptr<FileChooser> chooser, std::string unavailableReason = {});
    // Installs a scripted chooser and returns it; the reference holds until
    // the chooser is replaced (tests).
    ScriptedFileChooser& UseScriptedChooser();
    FileChooser* chooser() const { return m_chooser.get(); }

    bool IsBusy() const { return m_phase != Phase::Idle; }
    // True when a chooser can be shown, so files can be exported.
    bool CanExportFiles() const;
    // "zip" → "application/zip" (FileTypes.h).
    static std::string ConvertExtensionToFileType(std::string_view extension);

    // Lets the user choose an existing file of one of `allowedFileTypes`
    // (MIME types or ".ext"; empty: any file). The chosen path is checked to
    // name a file. Denied while busy or when the chooser refuses.
    FilePickerPermission PickFile(Callback callback, std::vector<std::string> allowedFileTypes,
                                  std::string title = {}, std::filesystem::path startDirectory = {});

    // Lets the user choose where `file` goes (its name proposed, the
    // documents directory first) and copies it there. Done carries the
    // saved path. Denied while busy or when the chooser refuses.
    FilePickerPermission ExportFile(const std::filesystem::path& file, Callback callback);

    // Delivers what has finished since the last call. Call once per frame.
    void Poll();

private:
    enum class Phase { Idle, Choosing, Copying, Delivering };

    FilePickerPermission Begin(const ChooserRequest& request, Callback callback);
    FilePickerPermission Refuse();
    void Fail(std::string why);
    void Deliver(FilePickResult result);
    void Drop();

    std::unique_ptr<FileChooser> m_chooser;
    std::string m_unavailableReason;
    Phase m_phase = Phase::Idle;
    ChooserMode m_mode = ChooserMode::Open;
    Callback m_callback;
    std::filesystem::path m_exportSource;
    FilePickResult m_pending;
    std::future<FilePickResult> m_copy;
};

}  // namespace cvx
