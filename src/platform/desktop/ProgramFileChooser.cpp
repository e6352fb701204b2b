/*
 * Runs an external file dialog as a child process and turns its exit code and output into a
 * FilePickResult. Open checks availability, builds the argument vector in the program's dialect
 * and starts the child; Poll gives nothing until the child has ended, then reports its result
 * once. The flag m_open ties them together: it is set only after a successful start and cleared by
 * Poll or Abort, so a chooser shows one dialog at a time.
 */
#include "platform/desktop/ProgramFileChooser.h"

#include <cstdlib>

#include "platform/desktop/FileTypes.h"
#include "platform/desktop/UserDirs.h"

namespace cvx {
namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

std::filesystem::path StartDirectory(const ChooserRequest& request) {
    std::filesystem::path dir = request.startDirectory.empty() ? UserDirs::Home() : request.startDirectory;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    // absolute() can fail, for instance on a relative path when the working directory is gone; the
    // root keeps the result absolute.
    if (ec || absolute.empty()) absolute = "/";
    return absolute.lexically_normal();
}

std::filesystem::path InitialPath(const ChooserRequest& request) {
    const std::filesystem::path dir = StartDirectory(request);
    if (request.mode == ChooserMode::Save) {
        // filename() drops directories, so "../../a.mp4" proposes "a.mp4" inside the start
        // directory. An empty name, "." or ".." names no file and leaves the bare directory.
        const std::filesystem::path name = std::filesystem::path(request.suggestedName).filename();
        if (!name.empty() && name != "." && name != "..") return dir / name;
    }
    return dir;
}

// A variable set to the empty string counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

const char* ChooserDialectName(ChooserDialect dialect) {
    switch (dialect) {
        case ChooserDialect::Zenity: return "zenity";
        case ChooserDialect::Kdialog: return "kdialog";
    }
    return "chooser";
}

std::vector<std::string> BuildChooserCommand(ChooserDialect dialect, const std::string& program,
                                             const ChooserRequest& request) {
    const bool save = request.mode == ChooserMode::Save;
    const std::vector<std::string> patterns = FileTypes::Patterns(request.fileTypes);
    const std::string description = FileTypes::Description(request.fileTypes);
    std::vector<std::string> argv{program};
    switch (dialect) {
        case ChooserDialect::Zenity: {
            argv.emplace_back("--file-selection");
            if (save) {
                argv.emplace_back("--save");
                argv.emplace_back("--confirm-overwrite");
            }
            if (!request.title.empty()) argv.push_back("--title=" + request.title);
            // InitialPath starts from an absolute directory and so is never empty, which back()
            // below needs.
            std::string initial = InitialPath(request).string();
            // A trailing slash opens the directory instead of proposing its name.
            if (!save && initial.back() != '/') initial += '/';
            argv.push_back("--filename=" + initial);
            // Patterns "*.a" and "*.b" with description "D" give "D | *.a *.b"; kdialog takes the
            // reverse order, "*.a *.b|D".
            if (!patterns.empty()) argv.push_back("--file-filter=" + description + " | " + Joined(patterns, " "));
            break;
        }
        case ChooserDialect::Kdialog: {
            if (!request.title.empty()) {
                argv.emplace_back("--title");
                argv.push_back(request.title);
            }
            argv.emplace_back(save ? "--getsavefilename" : "--getopenfilename");
            // The start path and the filter are positional arguments of the option above, so their
            // order matters.
            argv.push_back(InitialPath(request).string());
            if (!patterns.empty()) argv.push_back(Joined(patterns, " ") + "|" + description);
            break;
        }
    }
    return argv;
}

FilePickResult ReadChooserAnswer(bool exitedNormally, int exitCode, std::string_view output,
                                 std::string_view programName) {
    const std::string name(programName);
    // Without a normal exit, exitCode is taken as a signal number. This test must come first, or
    // signal 1 would read as a cancel.
    if (!exitedNormally) return FilePickResult::Failure(name + " was stopped by signal " + std::to_string(exitCode));
    if (exitCode == 1) return FilePickResult::Cancelled();
    if (exitCode != 0) return FilePickResult::Failure(name + " ended with code " + std::to_string(exitCode));
    // Just one newline goes, so a file name that itself ends in a newline keeps its own.
    if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
    if (output.empty()) return FilePickResult::Failure(name + " gave no file");
    std::filesystem::path path{std::string(output)};
    if (!path.is_absolute()) return FilePickResult::Failure(name + " gave a path that is not absolute: " + path.string());
    return FilePickResult::Chosen(std::move(path));
}

bool HasGraphicalDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

ProgramFileChooser::ProgramFileChooser(ChooserDialect dialect, std::filesystem::path program, bool needsDisplay)
    : m_dialect(dialect), m_program(std::move(program)), m_needsDisplay(needsDisplay) {}

std::string ProgramFileChooser::name() const { return ChooserDialectName(m_dialect); }

bool ProgramFileChooser::IsAvailable(std::string* why) const {
    if (FindExecutable(m_program.string()).empty()) {
        if (why) *why = "the file chooser " + m_program.string() + " is not installed";
        return false;
    }
    if (m_needsDisplay && !HasGraphicalDisplay()) {
        if (why) *why = "there is no graphical display for the file chooser";
        return false;
    }
    return true;
}

bool ProgramFileChooser::Open(const ChooserRequest& request, std::string* error) {
    if (m_open) {
        if (error) *error = "the file chooser is open already";
        return false;
    }
    if (!IsAvailable(error)) return false;
    if (!m_child.Start(BuildChooserCommand(m_dialect, m_program.string(), request), error)) return false;
    m_open = true;
    return true;
}

std::optional<FilePickResult> ProgramFileChooser::Poll() {
    if (!m_open || !m_child.Poll()) return std::nullopt;
    // Cleared before the answer is read, so the chooser can be opened again after a failure too.
    m_open = false;
    // Cut-off output could end in the middle of a path and still look absolute, so this is tested
    // before the text is parsed.
    if (m_child.outputTruncated()) return FilePickResult::Failure(name() + " wrote too much");
    return ReadChooserAnswer(m_child.exitedNormally(), m_child.exitCode(), m_child.output(), name());
}

void ProgramFileChooser::Abort() {
    // An aborted dialog gives no result, not even Cancelled: with m_open false, Poll returns
    // nothing.
    m_child.Terminate();
    m_open = false;
}

}  // namespace cvx
