/*
 * Finds a user directory from the environment, the user-dirs.dirs file or a fallback name under
 * the home directory. Resolve tries them in that order and stops at the first usable path; it does
 * not check that the directory exists. FindInUserDirsFile works on text alone, with the home
 * directory passed in.
 */
#include "platform/desktop/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/os/Files.h"

namespace cvx::UserDirs {
namespace {

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The shell-quoted value at the start of `s` ("..." with backslash escapes);
// empty when it is not quoted that way.
std::optional<std::string> Unquote(std::string_view s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string value;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return value;
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // value.
        if (c == '\\' && i + 1 < s.size()) value += s[++i];
        else value += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    // The returned path copies pw_dir, whose storage a later getpwuid call may overwrite.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) return account->pw_dir;
    return "/";
}

std::optional<std::filesystem::path> FindInUserDirsFile(std::string_view text, std::string_view key,
                                                        const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = TrimLeft(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // '=' must follow the key at once, so XDG_VIDEOS_DIR does not match "XDG_VIDEOS_DIR_OLD=".
        // The length test keeps that index inside the line.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
            continue;
        const auto value = Unquote(line.substr(key.size() + 1));
        if (!value) continue;
        constexpr std::string_view kHome = "$HOME";
        // "$HOME" must end the value or meet a '/', so "$HOMEWORK/a" is not expanded.
        if (value->compare(0, kHome.size(), kHome) == 0 &&
            (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
            // Joining a path with an absolute one drops the left side, so "/Videos" has to become
            // "Videos" first.
            std::string rest = value->substr(kHome.size());
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            found = rest.empty() ? home : home / rest;
        } else if (!value->empty() && value->front() == '/') {
            found = std::filesystem::path(*value);
        }
    }
    return found;
}

std::filesystem::path Resolve(std::string_view key, std::string_view fallbackName) {
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string name(key);
    if (const char* env = std::getenv(name.c_str()); env && *env == '/') return env;
    const std::filesystem::path home = Home();
    std::filesystem::path config = home / ".config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    if (auto text = ReadFileText(config / "user-dirs.dirs"))
        if (auto dir = FindInUserDirsFile(*text, key, home)) return *dir;
    return home / fallbackName;
}

}  // namespace cvx::UserDirs
