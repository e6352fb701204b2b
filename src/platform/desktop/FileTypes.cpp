/*
 * Translates between extensions, MIME types and the name patterns a chooser filters by, all from
 * the one table kKnown. ConvertExtensionToFileType looks a type up by extension, Patterns goes the
 * other way through Extensions, and Description picks one label for the whole list. Comparisons
 * are made in ASCII lower case. An extension goes into a result only if it passed IsPlainExtension
 * or stands in the table.
 */
#include "platform/desktop/FileTypes.h"

#include <algorithm>
#include <array>

namespace cvx::FileTypes {
namespace {

struct KnownType {
    std::string_view mime;
    std::string_view description;
    std::array<std::string_view, 2> extensions;  // empty entries unused
};

// Order matters for lookups by extension, where the first match wins: "wav" gives "audio/wav",
// while the "audio/x-wav" row serves lookups by MIME type.
constexpr KnownType kKnown[] = {
    {"application/zip", "ZIP archives", {"zip", ""}},
    {"image/jpeg", "JPEG pictures", {"jpg", "jpeg"}},
    {"image/png", "PNG pictures", {"png", ""}},
    {"image/gif", "GIF pictures", {"gif", ""}},
    {"image/webp", "WebP pictures", {"webp", ""}},
    {"image/bmp", "BMP pictures", {"bmp", ""}},
    {"video/mp4", "MP4 movies", {"mp4", ""}},
    {"audio/wav", "WAV sounds", {"wav", ""}},
    {"audio/x-wav", "WAV sounds", {"wav", ""}},
    {"application/json", "JSON files", {"json", ""}},
    {"text/plain", "Text files", {"txt", ""}},
};

// ASCII only and independent of the locale; the bytes of multi-byte UTF-8 characters pass
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool IsPlainExtension(std::string_view ext) {
    if (ext.empty() || ext.size() > 16) return false;
    return std::all_of(ext.begin(), ext.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The extensions a file type stands for, lower case.
std::vector<std::string> Extensions(std::string_view type) {
    std::vector<std::string> out;
    if (!type.empty() && type[0] == '.') {
        if (IsPlainExtension(type.substr(1))) out.push_back(Lowered(type.substr(1)));
        return out;
    }
    const std::string mime = Lowered(type);
    for (const KnownType& known : kKnown) {
        const bool match = mime == "image/*" ? known.mime.starts_with("image/") : mime == known.mime;
        if (!match) continue;
        for (std::string_view ext : known.extensions)
            if (!ext.empty()) out.emplace_back(ext);
    }
    return out;
}

}  // namespace

std::string ConvertExtensionToFileType(std::string_view extension) {
    // Only one dot is removed, so ".tar.gz" still holds a dot and gives empty.
    if (!extension.empty() && extension[0] == '.') extension.remove_prefix(1);
    if (!IsPlainExtension(extension)) return {};
    const std::string ext = Lowered(extension);
    for (const KnownType& known : kKnown)
        for (std::string_view e : known.extensions)
            if (e == ext) return std::string(known.mime);
    return "." + ext;
}

std::vector<std::string> Patterns(const std::vector<std::string>& fileTypes) {
    std::vector<std::string> out;
    auto add = [&out](std::string pattern) {
        // Drops repeats, as from "audio/wav" listed with "audio/x-wav", or from an extension of
        // digits alone, whose two cases are equal.
        if (std::find(out.begin(), out.end(), pattern) == out.end()) out.push_back(std::move(pattern));
    };
    for (const std::string& type : fileTypes) {
        for (const std::string& ext : Extensions(type)) {
            add("*." + ext);
            std::string upper = ext;
            std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
            add("*." + upper);
        }
    }
    return out;
}

std::string Description(const std::vector<std::string>& fileTypes) {
    if (fileTypes.empty()) return "All files";
    if (fileTypes.size() == 1) {
        const std::string type = Lowered(fileTypes[0]);
        if (type == "image/*") return "Pictures";
        // ".ZIP" gives "ZIP files", while "application/zip" takes "ZIP archives" from the table
        // below.
        if (!type.empty() && type[0] == '.' && IsPlainExtension(std::string_view(type).substr(1))) {
            std::string upper = type.substr(1);
            std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
            return upper + " files";
        }
        for (const KnownType& known : kKnown)
            if (known.mime == type) return std::string(known.description);
        return "Supported files";
    }
    // Looks at MIME names only: "image/png" with "image/gif" gives "Pictures", but "image/png"
    // with ".gif" gives "Supported files".
    const bool allPictures = std::all_of(fileTypes.begin(), fileTypes.end(),
                                         [](const std::string& t) { return Lowered(t).starts_with("image/"); });
    return allPictures ? "Pictures" : "Supported files";
}

}  // namespace cvx::FileTypes
