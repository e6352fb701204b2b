/*
 * Moves pictures between memory and JPEG files, and cuts small copies out of a mip chain. Saving
 * checks the directory and the picture and encodes the whole file in memory before anything
 * touches the disk; loading checks the file, reads it whole and then decodes it. Failures are
 * logged here and come back as false or an empty picture, so a caller has to test the result
 * before using it.
 */
#include "model/FrameOperations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"

namespace cvx::FrameOperations {

bool SaveTextureToFile(const Picture& texture, const std::filesystem::path& path, std::string* errorOut) {
    std::error_code ec;
    // A bare file name has an empty parent path, which would not pass as a directory; "." stands
    // in for it.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Error("Trying to save image in a non-existing directory: " + path.string() + ". Will not save!");
        return false;
    }
    if (!texture) {
        Log::Error("Cannot save a destroyed picture to " + path.string());
        return false;
    }
    std::string error;
    const auto bytes = JpegCodec::Encode(*texture, JPEG_QUALITY, &error);
    if (!bytes) {
        Log::Error("Cannot encode image for " + path.string() + ": " + error);
        return false;
    }
    if (!WriteFileAtomic(path, *bytes, &error)) {
        Log::Error("Cannot save image " + path.string() + ": " + error);
        if (errorOut) *errorOut = error;
        return false;
    }
    return true;
}

Picture LoadTextureFromFile(const std::filesystem::path& path, Picture toReplace) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("File not found: " + path.string());
        return {};
    }
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error("Cannot read image " + path.string());
        return {};
    }
    std::string error;
    Picture picture = JpegCodec::Decode(*bytes, toReplace, true, &error);
    if (!picture) Log::Error("Cannot decode image " + path.string() + ": " + error);
    return picture;
}

Picture GenerateThumbnail(const Picture& original, int maxEdgeSize) {
    if (!original) {
        Log::Error("Cannot make a thumbnail of a destroyed picture");
        return {};
    }
    PictureData& source = *original;
    const int64_t edge = std::max(maxEdgeSize, 0);
    // Squared in 64 bits, since the square of a large int edge would overflow 32. A negative edge
    // counts as 0, and the loop still ends because the division brings pixels down to 0.
    const int64_t limit = edge * edge;
    int64_t pixels = static_cast<int64_t>(source.width()) * source.height();
    int level = 0;
    // One level halves both sides, so it quarters the pixel count. 1280x720 at edge 256: 921600 is
    // over 65536, then 230400, then 57600 fits, giving level 2.
    while (limit < pixels) {
        pixels /= 4;
        ++level;
    }
    // Past the smallest level every side is already 1: that level is the
    // answer, and nothing beyond the chain is ever read.
    level = std::min(level, PictureData::FullMipCount(source.width(), source.height()) - 1);
    const uint8_t* levelPixels = source.Level(level, true);

    // Same sides and format as the level, so that its bytes can be copied in one block.
    Picture thumbnail = CreatePicture(source.LevelWidth(level), source.LevelHeight(level), source.format(), false);
    std::memcpy(thumbnail->pixels(), levelPixels, source.LevelByteSize(level));
    return thumbnail;
}

}  // namespace cvx::FrameOperations
