#pragma once
// PNG files of pictures (screenshots, key masks): 8-bit RGB, RGBA or grey,
// no filtering, zlib-compressed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/image/Picture.h"

namespace cvx {

// RGB24, RGBA32 and R8 (as grey) pictures; none for other formats.
std::optional<std::vector<uint8_t>> EncodePng(const PictureData& picture);
// Written atomically; false (logged) on failure.
bool WritePng(const PictureData& picture, const std::filesystem::path& path);

}  // namespace cvx
