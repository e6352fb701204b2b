#pragma once
// The backends of the file picker: something that shows the user a file
// chooser and, some frames later, says what was chosen. FilePicker drives
// one of them from the main thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

// What the system says to a pick before it starts. Denied: nothing opens
// and no call-back follows. Granted and ShouldAsk: the pick goes ahead.
enum class FilePickerPermission : int32_t {
    Denied = 0,
    Granted = 1,
    ShouldAsk = 2,
};
const char* FilePickerPermissionName(FilePickerPermission permission);  // "Denied", "Granted", "ShouldAsk"

enum class FilePickStatus : int32_t {
    Done = 0,       // a file was chosen (and, for an export, saved there)
    Cancelled = 1,  // the user closed the chooser without choosing
    Failed = 2,     // no chooser, a broken answer, or the export copy failed
};

struct FilePickResult {
    FilePickStatus status = FilePickStatus::Failed;
    std::filesystem::path path;  // the chosen file; for an export, where it was saved
    std::string error;           // why it failed

    bool succeeded() const { return status == FilePickStatus::Done; }
    static FilePickResult Chosen(std::filesystem::path p) { return {FilePickStatus::Done, std::move(p), {}}; }
    static FilePickResult Cancelled() { return {FilePickStatus::Cancelled, {}, {}}; }
    static FilePickResult Failure(std::string why) { return {FilePickStatus::Failed, {}, std::move(why)}; }
};

enum class ChooserMode : int32_t {
    Open = 0,  // choose an existing file
    Save = 1,  // choose where a file goes
};

struct ChooserRequest {
    ChooserMode mode = ChooserMode::Open;
    std::string title;                      // empty: the chooser's own
    std::vector<std::string> fileTypes;     // see FileTypes.h; empty: any file
    std::filesystem::path startDirectory;   // absolute; empty: the home directory
    std::string suggestedName;              // Save: the file name proposed
};

class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual std::string name() const = 0;
    // Whether a chooser can be shown at all; the reason in `why` when not.
    virtual bool IsAvailable(std::string* why = nullptr) const = 0;
    virtual FilePickerPermission permission() const { return FilePickerPermission::Granted; }
    // True when the chooser asks the user before a Save answer names an
    // existing file; otherwise an export never replaces a file.
    virtual bool confirmsOverwrite() const = 0;

    // Shows the chooser; false, with the reason in `error`, when it cannot.
    virtual bool Open(const ChooserRequest& request, std::string* error) = 0;
    // The answer once the user has closed the chooser, none while it is
    // open. Done carries the chosen path as the chooser gave it.
    virtual std::optional<FilePickResult> Poll() = 0;
    // Closes an open chooser without an answer.
    virtual void Abort() = 0;
};

}  // namespace cvx
