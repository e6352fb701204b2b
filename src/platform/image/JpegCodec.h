#pragma once
// JPEG encoding and decoding of CPU pictures over TurboJPEG.
//
// Any input is survived: a corrupt, truncated or hostile file gives none and
// leaves a picture handed in for reuse untouched. Sizes are checked from the
// header before anything is allocated. Library handles and the decode
// scratch buffer are kept per thread, so decoding one picture after another
// into the same picture allocates nothing once the sizes have settled.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Picture.h"

namespace cvx::JpegCodec {

// Largest picture accepted by the decoder.
inline constexpr int MAX_SIDE = 16384;
inline constexpr int64_t MAX_PIXELS = 100'000'000;

// Encodes level 0 of `picture` at `quality` (1..100). RGB24 is stored with
// 4:2:0 chroma, RGBA32 the same without its alpha, R8 as greyscale. None on
// failure, with the reason in `error` when given.
std::optional<std::vector<uint8_t>> Encode(const PictureData& picture, int quality,
                                           std::string* error = nullptr);

// Decodes a JPEG file's bytes as RGB24. With a live `reuse` the pixels go
// into that picture, which takes the file's size and keeps its mip chain
// setting, and `reuse` is returned; otherwise a new picture is made, with a
// mip chain when `newWithMipChain`. Any failure (including a file the
// library only warns about, such as a truncated one) gives none, leaves
// `reuse` as it was and puts the reason in `error` when given.
Picture Decode(std::span<const uint8_t> bytes, const Picture& reuse = {}, bool newWithMipChain = false,
               std::string* error = nullptr);

}  // namespace cvx::JpegCodec
