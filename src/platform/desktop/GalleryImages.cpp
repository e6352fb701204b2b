/*
 * Covers the import of a user's picture in two separate steps: PickImage opens the given picker on
 * the pictures directory, and LoadImageAtPath turns a path into a Picture. The caller joins them,
 * since the picker's result goes to the caller's call-back. The permission override is the only
 * state kept here, and it is atomic.
 */
#include "platform/desktop/GalleryImages.h"

#include <sys/stat.h>

#include <atomic>

#include "platform/desktop/UserDirs.h"
#include "platform/image/ScaledImageDecoder.h"
#include "platform/os/Files.h"

namespace cvx::GalleryImages {
namespace {

constexpr int64_t kMaxFileBytes = int64_t{1} << 30;

// -1: the desktop's answer (granted); 0 or 1: fixed by a test.
std::atomic<int>& PermissionOverride() {
    static std::atomic<int> value{-1};
    return value;
}

// An empty Picture is the sign of failure, the same that LoadImageAtPath tests for after decoding.
Picture Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return {};
}

}  // namespace

// Both -1 and 1 count as granted; only a stored 0 refuses.
bool HasReadPermission() { return PermissionOverride().load() != 0; }

bool RequestReadPermission() { return HasReadPermission(); }

void SetReadPermissionForTests(std::optional<bool> granted) {
    PermissionOverride().store(granted ? (*granted ? 1 : 0) : -1);
}

std::vector<std::string> LoadableImageTypes() { return {"image/jpeg", "image/png"}; }

FilePickerPermission PickImage(FilePicker& picker, std::string title, std::string_view mimeFilter,
                               FilePicker::Callback callback) {
    std::vector<std::string> types;
    if (mimeFilter.empty() || mimeFilter == "image/*") types = LoadableImageTypes();
    else types.emplace_back(mimeFilter);
    std::error_code ec;
    std::filesystem::path start = UserDirs::Resolve("XDG_PICTURES_DIR", "Pictures");
    // PickFile falls back to the home directory only for an empty path, so a missing directory is
    // replaced here.
    if (!std::filesystem::is_directory(start, ec)) start = UserDirs::Home();
    return picker.PickFile(std::move(callback), std::move(types), std::move(title), start);
}

Picture LoadImageAtPath(const std::filesystem::path& path, int maxSize, bool mipChain, std::string* error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(error, "no picture file at " + path.string());
    // Checked before reading, so that a file found too large is not taken into memory; exactly 1
    // GiB, 1073741824 bytes, still passes.
    if (info.st_size > kMaxFileBytes) return Fail(error, "picture file too large: " + path.string());
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return Fail(error, "cannot read " + path.string());
    std::string why;
    Picture picture = DecodeImageScaled(*bytes, maxSize, mipChain, &why);
    if (!picture) return Fail(error, path.string() + ": " + why);
    return picture;
}

}  // namespace cvx::GalleryImages
