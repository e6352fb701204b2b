/*
 * Shrinks 8-bit pixels by averaging the source area under each output pixel. MakeTaps runs once
 * per axis and lists which source pixels an output index covers and with what weight.
 * DownscaleArea then walks the output rows, blending the covered source rows into one row of
 * floats and averaging that row across. FitWithin is a separate step that callers use to pick a
 * target size the resampler accepts.
 */
#include "platform/image/PictureDownscale.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace cvx {
namespace {

// The source pixels each output pixel covers along one axis, with weights
// summing to 1.
struct Taps {
    std::vector<int> first;    // first source index per output index
    std::vector<int> count;    // number of source pixels per output index
    std::vector<float> weights;
    std::vector<size_t> offset;  // into weights per output index
};

Taps MakeTaps(int srcLength, int dstLength) {
    Taps taps;
    // Shrinking 5 pixels to 2 gives a scale of 2.5. Output 0 covers 0 to 2.5, so source pixels 0,
    // 1 and 2 get weights 0.4, 0.4 and 0.2; output 1 shares pixel 2 and gets 0.2, 0.4 and 0.4.
    const double scale = static_cast<double>(srcLength) / dstLength;
    for (int i = 0; i < dstLength; ++i) {
        const double begin = i * scale;
        const double end = std::min(static_cast<double>(srcLength), (i + 1) * scale);
        const int first = static_cast<int>(std::floor(begin));
        // Taking ceil minus one leaves out a pixel that begins exactly at the end of the span, and
        // the min keeps the index inside the source.
        const int last = std::min(srcLength - 1, static_cast<int>(std::ceil(end)) - 1);
        taps.first.push_back(first);
        taps.count.push_back(last - first + 1);
        taps.offset.push_back(taps.weights.size());
        for (int j = first; j <= last; ++j) {
            const double covered = std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j));
            taps.weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return taps;
}

}  // namespace

PixelSize FitWithin(int width, int height, int maxSide) {
    if (width <= maxSide && height <= maxSide) return {width, height};
    const bool wide = width >= height;
    const double scale = static_cast<double>(maxSide) / (wide ? width : height);
    // 4000x3000 with a limit of 1024 gives 1024x768. For 5000x1 with a limit of 100 the short side
    // rounds to 0, so it is raised to 1.
    const int other = std::max(1, static_cast<int>(std::lround((wide ? height : width) * scale)));
    return wide ? PixelSize{maxSide, other} : PixelSize{other, maxSide};
}

void DownscaleArea(const uint8_t* src, int srcWidth, int srcHeight, int channels, uint8_t* dst, int dstWidth,
                   int dstHeight) {
    assert(dstWidth <= srcWidth && dstHeight <= srcHeight && dstWidth > 0 && dstHeight > 0);
    const Taps columns = MakeTaps(srcWidth, dstWidth);
    const Taps rows = MakeTaps(srcHeight, dstHeight);
    const auto ch = static_cast<size_t>(channels);
    const size_t srcStride = static_cast<size_t>(srcWidth) * ch;
    const size_t dstStride = static_cast<size_t>(dstWidth) * ch;
    // One output row at a time: the covered source rows are summed into a
    // row of floats, which is then averaged across.
    std::vector<float> row(srcStride);
    for (int y = 0; y < dstHeight; ++y) {
        const auto uy = static_cast<size_t>(y);
        std::fill(row.begin(), row.end(), 0.0f);
        for (int k = 0; k < rows.count[uy]; ++k) {
            const float w = rows.weights[rows.offset[uy] + static_cast<size_t>(k)];
            const uint8_t* line = src + static_cast<size_t>(rows.first[uy] + k) * srcStride;
            for (size_t i = 0; i < srcStride; ++i) row[i] += w * line[i];
        }
        uint8_t* out = dst + uy * dstStride;
        for (int x = 0; x < dstWidth; ++x) {
            const auto ux = static_cast<size_t>(x);
            const float* weights = columns.weights.data() + columns.offset[ux];
            const float* first = row.data() + static_cast<size_t>(columns.first[ux]) * ch;
            for (size_t c = 0; c < ch; ++c) {
                // Starting at 0.5 makes the truncating cast round to nearest. A fully white area
                // then sums to about 255.5, which the clamp brings back to 255.
                float sum = 0.5f;
                for (int k = 0; k < columns.count[ux]; ++k) sum += weights[k] * first[static_cast<size_t>(k) * ch + c];
                out[ux * ch + c] = static_cast<uint8_t>(std::clamp(sum, 0.0f, 255.0f));
            }
        }
    }
}

}  // namespace cvx
