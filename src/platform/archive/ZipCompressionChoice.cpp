/*
 * Lower-cases what follows the last dot and looks it up in a fixed list; the file's content is not
 * read.
 */
#include "platform/archive/ZipCompressionChoice.h"

#include <array>
#include <cctype>
#include <string>

namespace cvx::zipdetail {

bool IsCompressedFormat(std::string_view fileName) {
    static constexpr std::array<std::string_view, 13> kExtensions = {
        "jpg", "jpeg", "png", "gif", "webp", "mp4", "m4a", "mov", "mp3", "ogg", "webm", "zip", "gz"};
    // "a.tar.GZ" yields "gz" and matches; "photo." yields an empty extension and does not.
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension;
    for (char c : fileName.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view known : kExtensions)
        if (extension == known) return true;
    return false;
}

}  // namespace cvx::zipdetail
