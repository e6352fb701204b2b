/*
 * Turns a setting into a file chooser, or into null with the reason in `why` if the caller passed
 * one. A named program must be found as an executable first. "auto" or an empty setting tries both
 * programs, kdialog first on KDE and zenity first elsewhere.
 */
#include "platform/desktop/FileChooserSetting.h"

#include <cstdlib>

#include "platform/desktop/ProgramFileChooser.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/os/ChildProcess.h"

namespace cvx {
namespace {

std::unique_ptr<FileChooser> Program(ChooserDialect dialect, std::string* why) {
    const char* name = ChooserDialectName(dialect);
    if (FindExecutable(name).empty()) {
        if (why) *why = std::string("the file chooser ") + name + " is not installed";
        return nullptr;
    }
    return std::make_unique<ProgramFileChooser>(dialect, name);
}

bool OnKde() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // Searched rather than compared, since the variable can hold a colon-separated list; unset
    // means not KDE.
    return desktop && std::string_view(desktop).find("KDE") != std::string_view::npos;
}

}  // namespace

std::unique_ptr<FileChooser> MakeFileChooser(std::string_view setting, std::string* why) {
    if (setting == "zenity") return Program(ChooserDialect::Zenity, why);
    if (setting == "kdialog") return Program(ChooserDialect::Kdialog, why);
    if (setting == "scripted") return std::make_unique<ScriptedFileChooser>();
    if (setting == "none") {
        if (why) *why = "the file chooser is turned off";
        return nullptr;
    }
    if (setting == "auto" || setting.empty()) {
        const ChooserDialect order[] = {OnKde() ? ChooserDialect::Kdialog : ChooserDialect::Zenity,
                                        OnKde() ? ChooserDialect::Zenity : ChooserDialect::Kdialog};
        // The first one installed wins. Passing nullptr drops the reason for each miss, so `why`
        // is written only when both are absent.
        for (ChooserDialect dialect : order)
            if (auto chooser = Program(dialect, nullptr)) return chooser;
        if (why) *why = "no file chooser is installed (zenity or kdialog)";
        return nullptr;
    }
    if (why) *why = "unknown file chooser \"" + std::string(setting) + "\"";
    return nullptr;
}

}  // namespace cvx
