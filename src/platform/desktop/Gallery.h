#pragma once
// The gallery on the desktop: two folders named after the app, one in the
// user's videos directory for movies and one in the pictures directory for
// GIFs and pictures. Saving copies a file in under a name taken from the
// user's title, made safe, and never replaces a file already there.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace cvx {

enum class GalleryKind : int32_t {
    Movie = 0,
    Picture = 1,  // GIFs too
};

namespace Gallery {

// $XDG_VIDEOS_DIR/Clayvoxen or $XDG_PICTURES_DIR/Clayvoxen (see UserDirs),
// below the overridden base directories when set.
std::filesystem::path Folder(GalleryKind kind);

// Tests: the videos and pictures base directories to use instead of the
// user's.
void SetBaseDirsOverride(const std::filesystem::path& videos, const std::filesystem::path& pictures);
void ClearBaseDirsOverride();

// A file name safe to create in the folder: no '/', no control characters
// or broken UTF-8, no leading dots or surrounding spaces (so never "." or
// ".."), the part before the extension at most 200 bytes; an empty name
// becomes "Clayvoxen Movie" or "Clayvoxen Picture" with the extension kept.
std::string SanitizeFileName(std::string_view name, GalleryKind kind);

// Copies `source` into the folder as `fileName` (sanitised); when that name
// is taken, as "name (2).ext", "name (3).ext" and so on. The copy is written
// to a temporary file and moved to its name only once complete. Returns the
// saved file, or an empty path when it failed (the reason is logged).
std::filesystem::path Save(const std::filesystem::path& source, std::string_view fileName, GalleryKind kind);

}  // namespace Gallery
}  // namespace cvx
