/*
 * Turns a bare font file name into a path by walking a list of directories in order, each with its
 * subdirectories, and stopping at the first match. The list is built afresh from the environment
 * on each call, unless an override has been set, which then stands alone. No result is kept here,
 * so a repeated lookup repeats the walk.
 */
#include "platform/i18n/FontLocator.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/os/Paths.h"

namespace cvx::FontLocator {
namespace {
// A function-local static exists from its first use, whatever the order of static initialisation.
// An empty list means no override.
std::vector<std::filesystem::path>& Override() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}

std::string Env(const char* name) {
    // getenv gives null for an unset variable, which a std::string must not be built from; unset
    // and empty read alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The file in `dir` or a directory below it; the walk survives unreadable
// folders and entries that vanish under it.
std::filesystem::path FindBelow(const std::filesystem::path& dir, std::string_view fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    // A failed increment sets ec and ends the walk of this directory with no match; Find then goes
    // on to the next one.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& candidate = it->path();
        if (candidate.filename() != fileName) continue;
        std::error_code typeError;
        if (fs::is_regular_file(candidate, typeError)) return candidate;  // follows links
    }
    return {};
}
}  // namespace

std::vector<std::filesystem::path> SearchDirs() {
    if (!Override().empty()) return Override();
    std::vector<std::filesystem::path> dirs;
    dirs.push_back(Paths::AssetsDir() / "fonts");

    const std::string home = Env("HOME");
    const std::string dataHome = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, so ~/.local/share takes its place.
    if (!dataHome.empty() && dataHome.front() == '/') dirs.push_back(std::filesystem::path(dataHome) / "fonts");
    else if (!home.empty()) dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
    if (!home.empty()) dirs.push_back(std::filesystem::path(home) / ".fonts");

    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dataDirs.size()) {
        // The last piece has no ':' after it, so npos is cut to the size. For "/a:/b" the pieces
        // are 0 to 2 and 3 to 5; start then becomes 6, past the size of 5, and the loop ends.
        const size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        const std::string dir = dataDirs.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') dirs.push_back(std::filesystem::path(dir) / "fonts");
        start = end + 1;
    }
    return dirs;
}

std::filesystem::path Find(std::string_view fileName) {
    // A name with a directory part or a dot name would never match an entry's
    // file name anyway; refusing it early keeps the intent plain.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string_view::npos)
        return {};
    for (const auto& dir : SearchDirs())
        if (auto found = FindBelow(dir, fileName); !found.empty()) return found;
    return {};
}

void SetSearchDirsOverride(std::vector<std::filesystem::path> dirs) { Override() = std::move(dirs); }

}  // namespace cvx::FontLocator
