/*
 * Turns a picture into the bytes of a PNG file and writes them to disk. EncodePng lays out the
 * rows, compresses them in one call and wraps the result in three chunks behind the signature;
 * WritePng passes that to the atomic file write and logs what fails. The raw rows, the packed data
 * and the output are all held in memory at once.
 */
#include "platform/render/PngWriter.h"

#include <zlib.h>

#include <string>

#include "platform/os/Files.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
// PNG stores its numbers with the highest byte first: 258 goes out as 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers type and data; `start` is therefore
// taken after the length is written. An empty chunk such as IEND still gets a checksum, over its
// four letters.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}
}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const PictureData& picture) {
    if (picture.format() != PixelFormat::RGB24 && picture.format() != PixelFormat::RGBA32 && picture.format() != PixelFormat::R8)
        return std::nullopt;
    const int bpp = BytesPerPixel(picture.format());
    const auto w = static_cast<size_t>(picture.width()), h = static_cast<size_t>(picture.height());
    const size_t stride = w * static_cast<size_t>(bpp);
    // Each row: filter type 0, then the pixels.
    std::vector<uint8_t> raw;
    // One filter byte for each row: a 2 x 2 RGB24 picture has a stride of 6 and takes (6 + 1) * 2
    // = 14 bytes.
    raw.reserve((stride + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), picture.pixels() + y * stride, picture.pixels() + (y + 1) * stride);
    }
    // compress2 reads this as the room available and overwrites it with the size used, so the
    // buffer is cut to fit afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return std::nullopt;
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.push_back(8);                                                      // bit depth
    // 6 is RGB with alpha, 0 is grey and 2 is RGB; the format check at the top leaves no other
    // case.
    header.push_back(picture.format() == PixelFormat::RGBA32 ? 6 : picture.format() == PixelFormat::R8 ? 0 : 2);  // colour type
    header.push_back(0);                                                      // deflate
    header.push_back(0);                                                      // filter method
    header.push_back(0);                                                      // no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const PictureData& picture, const std::filesystem::path& path) {
    auto bytes = EncodePng(picture);
    if (!bytes) {
        Log::Error("Cannot encode a PNG of a " + std::string(PixelFormatName(picture.format())) + " picture");
        return false;
    }
    std::string error;
    if (!WriteFileAtomic(path, *bytes, &error)) {
        Log::Error("Cannot write " + path.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace cvx
