/*
 * Runs one pick at a time as a small state machine. PickFile and ExportFile fill a ChooserRequest
 * and hand it to Begin, which opens the chooser and enters Choosing; Poll then asks for the answer
 * and either delivers it or, for an export, enters Copying until the worker's future is ready.
 * Failures found at the start wait in m_pending under Delivering, so that their call-back too
 * comes from Poll. Deliver ends a pick with its call-back, Drop ends it without one, and both
 * return the phase to Idle.
 */
#include "platform/desktop/FilePicker.h"

#include <chrono>
#include <system_error>

#include "platform/desktop/FileChooserSetting.h"
#include "platform/desktop/FileTypes.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/desktop/UserDirs.h"
#include "platform/os/FileCopy.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

std::filesystem::path DocumentsOrHome() {
    std::error_code ec;
    std::filesystem::path documents = UserDirs::Resolve("XDG_DOCUMENTS_DIR", "Documents");
    if (std::filesystem::is_directory(documents, ec)) return documents;
    return UserDirs::Home();
}

FilePickResult CopyExport(const std::filesystem::path& source, const std::filesystem::path& target,
                          bool replaceExisting) {
    std::string error;
    if (!CopyFileAtomic(source, target, replaceExisting, &error)) return FilePickResult::Failure(error);
    return FilePickResult::Chosen(target);
}

}  // namespace

const char* FilePickerPermissionName(FilePickerPermission permission) {
    switch (permission) {
        case FilePickerPermission::Denied: return "Denied";
        case FilePickerPermission::Granted: return "Granted";
        case FilePickerPermission::ShouldAsk: return "ShouldAsk";
    }
    return "Unknown";
}

FilePicker::FilePicker(std::unique_ptr<FileChooser> chooser, std::string unavailableReason)
    : m_chooser(std::move(chooser)), m_unavailableReason(std::move(unavailableReason)) {}

FilePicker::~FilePicker() { Drop(); }

FilePicker& FilePicker::Shared() {
    // The lambda's result is built directly in the static variable, which matters because
    // FilePicker can be neither copied nor moved.
    static FilePicker picker = [] {
        std::string why;
        std::unique_ptr<FileChooser> chooser = MakeFileChooser("auto", &why);
        return FilePicker(std::move(chooser), why);
    }();
    return picker;
}

void FilePicker::Configure(std::string_view setting) {
    std::string why;
    std::unique_ptr<FileChooser> chooser = MakeFileChooser(setting, &why);
    if (!chooser) Log::Warning("File picker: " + why);
    SetChooser(std::move(chooser), why);
}

void FilePicker::SetChooser(std::unique_ptr<FileChooser> chooser, std::string unavailableReason) {
    // Drop comes first because it may call Abort on the old chooser, which must still exist then.
    Drop();
    m_chooser = std::move(chooser);
    m_unavailableReason = std::move(unavailableReason);
}

ScriptedFileChooser& FilePicker::UseScriptedChooser() {
    auto scripted = std::make_unique<ScriptedFileChooser>();
    ScriptedFileChooser& ref = *scripted;
    SetChooser(std::move(scripted));
    return ref;
}

bool FilePicker::CanExportFiles() const { return m_chooser && m_chooser->IsAvailable(); }

std::string FilePicker::ConvertExtensionToFileType(std::string_view extension) {
    return FileTypes::ConvertExtensionToFileType(extension);
}

FilePickerPermission FilePicker::PickFile(Callback callback, std::vector<std::string> allowedFileTypes,
                                          std::string title, std::filesystem::path startDirectory) {
    ChooserRequest request;
    request.mode = ChooserMode::Open;
    request.title = std::move(title);
    request.fileTypes = std::move(allowedFileTypes);
    request.startDirectory = startDirectory.empty() ? UserDirs::Home() : std::move(startDirectory);
    return Begin(request, std::move(callback));
}

FilePickerPermission FilePicker::ExportFile(const std::filesystem::path& file, Callback callback) {
    // Begin checks this as well, but only after the code below would have overwritten
    // m_exportSource or m_callback, which an open pick still needs.
    if (IsBusy()) return Refuse();
    ChooserRequest request;
    request.mode = ChooserMode::Save;
    request.suggestedName = file.filename().string();
    request.startDirectory = DocumentsOrHome();
    if (std::string type = FileTypes::ConvertExtensionToFileType(file.extension().string()); !type.empty())
        request.fileTypes.push_back(std::move(type));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Begin is not reached here, so the call-back is stored by hand for the Deliver that the
        // next Poll runs.
        m_callback = std::move(callback);
        m_mode = ChooserMode::Save;
        Fail("there is no file to export at " + file.string());
        return FilePickerPermission::Granted;
    }
    // Made absolute now, so a later change of the working directory cannot point the copy
    // elsewhere.
    m_exportSource = std::filesystem::absolute(file, ec);
    return Begin(request, std::move(callback));
}

// The return value tells only whether the pick was accepted. After Denied the call-back does not
// run; otherwise it runs from a later Poll, even when there is no chooser or Open fails, unless
// the pick is dropped first.
FilePickerPermission FilePicker::Begin(const ChooserRequest& request, Callback callback) {
    if (IsBusy()) return Refuse();
    m_callback = std::move(callback);
    m_mode = request.mode;
    if (!m_chooser) {
        Fail(m_unavailableReason.empty() ? "no file chooser is available" : m_unavailableReason);
        return FilePickerPermission::Granted;
    }
    const FilePickerPermission permission = m_chooser->permission();
    if (permission == FilePickerPermission::Denied) {
        m_callback = nullptr;
        return permission;
    }
    std::string error;
    if (!m_chooser->Open(request, &error)) {
        Fail(error);
        return permission;
    }
    m_phase = Phase::Choosing;
    return permission;
}

void FilePicker::Poll() {
    switch (m_phase) {
        case Phase::Idle: return;
        // Deliver takes its argument by value, so the result has left m_pending before a call-back
        // can start a pick that fails and writes there again.
        case Phase::Delivering: Deliver(std::move(m_pending)); return;
        case Phase::Copying:
            // A zero wait only asks whether the worker has finished, so the frame does not stall.
            // get() also empties the future, which keeps Drop from waiting on it later.
            if (m_copy.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Deliver(m_copy.get());
            return;
        case Phase::Choosing: break;
    }
    std::optional<FilePickResult> answer = m_chooser->Poll();
    if (!answer) return;
    if (answer->status != FilePickStatus::Done) {
        Deliver(std::move(*answer));
        return;
    }
    std::error_code ec;
    if (m_mode == ChooserMode::Open) {
        if (!std::filesystem::is_regular_file(answer->path, ec)) {
            Deliver(FilePickResult::Failure("the chosen file does not exist: " + answer->path.string()));
            return;
        }
        Deliver(std::move(*answer));
        return;
    }
    // Copies can take long (a project with sound); the main thread goes on.
    try {
        // std::async copies its arguments, so the worker has its own paths and touches no member
        // of the picker. The last argument lets the copy replace an existing file only when the
        // chooser confirms overwriting with the user.
        m_copy = std::async(std::launch::async, CopyExport, m_exportSource, answer->path,
                            m_chooser->confirmsOverwrite());
        m_phase = Phase::Copying;
    } catch (const std::system_error& e) {
        Deliver(FilePickResult::Failure(std::string("cannot start the copy: ") + e.what()));
    }
}

FilePickerPermission FilePicker::Refuse() {
    Log::Warning("File picker: a pick is still open; the new one is refused");
    return FilePickerPermission::Denied;
}

void FilePicker::Fail(std::string why) {
    m_pending = FilePickResult::Failure(std::move(why));
    m_phase = Phase::Delivering;
}

void FilePicker::Deliver(FilePickResult result) {
    // The call-back is moved out and the phase reset before it runs, so it may start the next
    // pick: Begin then finds Idle and can store a new m_callback without destroying the function
    // being executed.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    m_phase = Phase::Idle;
    switch (result.status) {
        case FilePickStatus::Done:
            Log::Info(std::string("File picker: ") + (m_mode == ChooserMode::Save ? "saved " : "chose ") +
                      result.path.string());
            break;
        case FilePickStatus::Cancelled: Log::Info("File picker: cancelled"); break;
        case FilePickStatus::Failed: Log::Error("File picker: " + result.error); break;
    }
    if (callback) callback(result);
}

void FilePicker::Drop() {
    if (m_phase == Phase::Choosing && m_chooser) m_chooser->Abort();
    // A running copy is not cancelled, so this blocks until the worker is done. The destructor,
    // Configure and SetChooser all pass through here and can wait just as long.
    if (m_copy.valid()) m_copy.wait();
    m_copy = {};
    m_callback = nullptr;
    m_phase = Phase::Idle;
}

}  // namespace cvx
