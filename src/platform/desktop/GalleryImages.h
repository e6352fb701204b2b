#pragma once
// Pictures from the user's gallery: the read permission, picking a picture
// with the file picker, and loading it at a bounded size (custom
// greenscreen backgrounds).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/FilePicker.h"
#include "platform/image/Picture.h"

namespace cvx::GalleryImages {

// Longest side of a loaded picture.
inline constexpr int MAX_IMPORT_SIDE = 2048;

// Read access to the user's pictures. The desktop has no such permission,
// so it is granted unless a test refuses it.
bool HasReadPermission();
// Asks for it; the state afterwards.
bool RequestReadPermission();
// Tests: true or false fixes the answer; none restores the desktop's.
void SetReadPermissionForTests(std::optional<bool> granted);

// The MIME types LoadImageAtPath reads: "image/jpeg", "image/png".
std::vector<std::string> LoadableImageTypes();

// Opens the picker for a picture, starting in the pictures directory.
// "image/*" (or an empty filter) offers every loadable type; another MIME
// type is passed on as it is. The call-back is FilePicker's.
FilePickerPermission PickImage(FilePicker& picker, std::string title, std::string_view mimeFilter,
                               FilePicker::Callback callback);

// Loads the JPEG or PNG file at `path` as a new RGB24 picture scaled so its
// longer side is at most `maxSize` (aspect kept), with a mip chain when
// asked. None, with the reason in `error`, when the file is missing, too
// large (over 1 GiB), not such a picture or damaged.
Picture LoadImageAtPath(const std::filesystem::path& path, int maxSize = MAX_IMPORT_SIDE, bool mipChain = true,
                        std::string* error = nullptr);

}  // namespace cvx::GalleryImages
