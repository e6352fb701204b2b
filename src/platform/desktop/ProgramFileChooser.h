#pragma once
// File choosers that are programs of the desktop: zenity (GTK) and kdialog
// (KDE). The program is started as a child with an argument vector, prints
// the chosen path and exits; its end is noticed by polling, so the main
// thread never waits for the user.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/FileChooser.h"
#include "platform/os/ChildProcess.h"

namespace cvx {

enum class ChooserDialect : int32_t {
    Zenity = 0,
    Kdialog = 1,
};
const char* ChooserDialectName(ChooserDialect dialect);  // "zenity", "kdialog"

// The argument vector that shows `request` with `program` of that dialect.
// Paths are made absolute, so none can pass for an option; the suggested
// name keeps only its last path element.
std::vector<std::string> BuildChooserCommand(ChooserDialect dialect, const std::string& program,
                                             const ChooserRequest& request);

// The answer of a chooser program that has ended: exit 0 with an absolute
// path on stdout (one trailing newline dropped) is Done, exit 1 is
// Cancelled, anything else Failed.
FilePickResult ReadChooserAnswer(bool exitedNormally, int exitCode, std::string_view output,
                                 std::string_view programName);

// Whether a graphical session is there for a chooser window ($DISPLAY or
// $WAYLAND_DISPLAY). Without one the programs fail in ways that look like a
// cancel, so they are not started.
bool HasGraphicalDisplay();

class ProgramFileChooser final : public FileChooser {
public:
    // `program` is a name looked up in $PATH or a path. Tests run a fake
    // program without a display with `needsDisplay` false.
    ProgramFileChooser(ChooserDialect dialect, std::filesystem::path program, bool needsDisplay = true);

    std::string name() const override;
    bool IsAvailable(std::string* why = nullptr) const override;
    bool confirmsOverwrite() const override { return true; }  // both programs ask before replacing
    bool Open(const ChooserRequest& request, std::string* error) override;
    std::optional<FilePickResult> Poll() override;
    void Abort() override;

private:
    ChooserDialect m_dialect;
    std::filesystem::path m_program;
    bool m_needsDisplay;
    ChildProcess m_child;
    bool m_open = false;
};

}  // namespace cvx
