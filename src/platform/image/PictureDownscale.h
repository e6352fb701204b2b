#pragma once
// Exact downscaling of pictures loaded from the user's files, so that a
// large photo arrives at a bounded size.
#include <cstdint>

namespace cvx {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// `width` x `height` scaled so that the longer side is `maxSide`, the other
// rounded to keep the aspect ratio (at least 1); unchanged when it fits.
PixelSize FitWithin(int width, int height, int maxSide);

// Area-averaging resample of tightly packed 8-bit pixels of `channels`
// bytes: every output pixel is the mean of the source area it covers,
// partly covered source pixels weighted by their share. The destination
// must be no larger than the source on either side.
void DownscaleArea(const uint8_t* src, int srcWidth, int srcHeight, int channels, uint8_t* dst, int dstWidth,
                   int dstHeight);

}  // namespace cvx
