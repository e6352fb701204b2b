#pragma once
// The picture file operations every stored picture goes through: frame
// pictures, composites, thumbnails and custom backgrounds are JPEG files
// written and read here, and thumbnails are cut from a picture's mip chain.
#include <filesystem>

#include "platform/image/Picture.h"

namespace cvx::FrameOperations {

// Every stored picture uses this quality; the frame quality setting picks
// the camera picture size, not this.
inline constexpr int JPEG_QUALITY = 75;

// Writes `texture` as a JPEG file at `path`, replacing the file atomically.
// False, with an error logged, when the directory is missing (nothing is
// written), the picture is destroyed, or encoding or writing fails (the old
// file then stays as it was).
// False (logged) on failure; `error`, when given, says why.
bool SaveTextureToFile(const Picture& texture, const std::filesystem::path& path, std::string* error = nullptr);

// Decodes the picture file at `path`. With a live `toReplace` the pixels go
// into it (it takes the file's size, RGB24) and it is returned; otherwise a
// new RGB24 picture with a mip chain. None, with an error logged, when the
// file is missing or cannot be read or decoded; `toReplace` is then left
// untouched.
Picture LoadTextureFromFile(const std::filesystem::path& path, Picture toReplace = {});

// A new picture, without mip chain and in the source's pixel format, holding
// the source's mip level L, where L is the smallest number of halvings that
// brings width x height to at most maxEdgeSize^2 pixels (so 1280x720 gives
// 320x180 at 256, not 256x144). Sides are the level's sides, at least 1.
// Levels missing from the source are built on demand. None for a destroyed
// source.
Picture GenerateThumbnail(const Picture& original, int maxEdgeSize);

}  // namespace cvx::FrameOperations
