#pragma once
// Decoding picture files of the user's (JPEG, PNG) at a bounded size: a
// large photo never needs its full-size pixels in memory when the
// JPEG decoder can scale while decoding.
#include <span>
#include <string>

#include "platform/image/Picture.h"

namespace cvx {

// Largest source picture accepted: JPEG's own limit on the sides; the
// pixels decoded before the final downscale stay under
// JpegCodec::MAX_PIXELS.
inline constexpr int MAX_SOURCE_SIDE = 65535;

// Decodes JPEG or PNG bytes (recognised by their signature, not by a file
// name) into a new RGB24 picture whose longer side is at most `maxSide`,
// the aspect ratio kept. JPEGs are decoded at the smallest TurboJPEG scale
// still at least the target size, then averaged down to it exactly. PNG
// transparency is composited over black. None, with the reason in `error`,
// for anything else, a damaged file, or a size beyond the limits.
Picture DecodeImageScaled(std::span<const uint8_t> bytes, int maxSide, bool mipChain, std::string* error = nullptr);

}  // namespace cvx
