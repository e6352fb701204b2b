#pragma once
// Finds font files by file name in the places a desktop keeps fonts.
#include <filesystem>
#include <string_view>
#include <vector>

namespace cvx::FontLocator {

// The font shown when a language's own font is missing: DejaVu Sans, which
// covers Latin, Greek and Cyrillic.
inline constexpr std::string_view kFallbackFontFile = "DejaVuSans.ttf";

// Searched in this order: "<assets>/fonts" (fonts shipped with the app), the
// user's fonts ($XDG_DATA_HOME/fonts or ~/.local/share/fonts, ~/.fonts), then
// "fonts" in every directory of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share). The override replaces the whole list.
std::vector<std::filesystem::path> SearchDirs();

// The first file named `fileName` in or below the search directories; empty
// when there is none. Only a plain file name is looked up.
std::filesystem::path Find(std::string_view fileName);

// Tests: search only these directories; an empty list restores the usual ones.
void SetSearchDirsOverride(std::vector<std::filesystem::path> dirs);

}  // namespace cvx::FontLocator
