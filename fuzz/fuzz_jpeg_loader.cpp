// Decodes arbitrary bytes as a JPEG, into a reused picture and into a new
// one. A failed decode must leave the reused picture as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/JpegCodec.h"

namespace {
uint64_t Checksum(const cvx::PictureData& picture) {
    uint64_t hash = 1469598103934665603ull;
    const uint8_t* px = picture.pixels();
    for (size_t i = 0, n = picture.LevelByteSize(0); i < n; ++i) hash = (hash ^ px[i]) * 1099511628211ull;
    return hash;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cvx;
    const std::span<const uint8_t> bytes(data, size);

    static Picture reuse = CreatePicture(3, 2, PixelFormat::RGB24, true);
    const int width = reuse->width(), height = reuse->height();
    const uint64_t before = Checksum(*reuse);
    if (Picture decoded = JpegCodec::Decode(bytes, reuse)) {
        if (!(decoded == reuse) || decoded->format() != PixelFormat::RGB24) std::abort();
        decoded->Level(decoded->mipCount() - 1);  // the chain over the new size
    } else if (reuse->width() != width || reuse->height() != height ||
               Checksum(*reuse) != before) {
        std::abort();
    }

    if (Picture fresh = JpegCodec::Decode(bytes, {}, true)) {
        if (fresh->width() > JpegCodec::MAX_SIDE || fresh->height() > JpegCodec::MAX_SIDE) std::abort();
        fresh.Destroy();
    }
    return 0;
}
