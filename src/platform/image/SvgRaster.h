#pragma once
// Vector pictures (the app's icons): an SVG document drawn into an RGBA32
// picture of a requested size through librsvg and Cairo.
//
// The document is fitted into the picture keeping its aspect ratio and
// centred; what it does not cover stays transparent. The pixels are straight
// (not premultiplied) RGBA like every other picture. Any input is survived:
// a missing, empty or malformed file gives none, with the reason in `error`
// when given. The document is parsed from memory with no base location, so
// it can reach no other file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/image/Picture.h"

namespace cvx::SvgRaster {

// Largest side of a picture drawn from a document, and largest document read.
inline constexpr int MAX_SIDE = 4096;
inline constexpr size_t MAX_FILE_BYTES = 4u << 20;

Picture Rasterise(std::span<const uint8_t> svg, int width, int height, std::string* error = nullptr);
Picture RasteriseFile(const std::filesystem::path& path, int width, int height, std::string* error = nullptr);

// Cairo's premultiplied ARGB32 words (native byte order) as straight RGBA
// bytes: `pixelCount` words in, four bytes each out.
void UnpremultiplyArgb32(const uint32_t* argb, uint8_t* rgba, size_t pixelCount);

}  // namespace cvx::SvgRaster
