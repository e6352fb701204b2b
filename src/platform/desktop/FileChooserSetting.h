#pragma once
// Which file chooser the picker uses, by name, so that the command line or
// a test can choose one.
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/FileChooser.h"

namespace cvx {

// The chooser `setting` names:
//   "auto" or ""  the desktop's: kdialog under KDE, else zenity, else kdialog
//   "zenity", "kdialog"  that program
//   "scripted"    a ScriptedFileChooser (tests)
//   "none"        no chooser
// None, with the reason in `why`, when no such chooser is installed or the
// setting is unknown.
std::unique_ptr<FileChooser> MakeFileChooser(std::string_view setting, std::string* why = nullptr);

}  // namespace cvx
