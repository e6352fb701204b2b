/*
 * Checks a name from its cheapest property to its costliest: the start, then the single bytes,
 * then the components between slashes. The first broken rule decides the text returned.
 */
#include "platform/archive/ZipEntryName.h"

namespace cvx {

namespace {
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

std::optional<std::string> ZipEntryNameProblem(std::string_view path) {
    if (path.empty()) return "name is empty";
    if (path.front() == '/') return "name is an absolute path";
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') return "name starts with a drive letter";
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "name holds a control character";
        if (c == '\\') return "name holds a backslash";
    }
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2 and finds an empty component. For "a" the next start is 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component.empty()) return "name has an empty path component";
        if (component == ".") return "name has a \".\" component";
        if (component == "..") return "name has a \"..\" component";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace cvx
