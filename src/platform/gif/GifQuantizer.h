#pragma once
// Reduces one picture to a palette of at most 256 colours and an index per
// pixel, with libimagequant. Alpha is ignored: GIF frames here are opaque.
#include <cstdint>
#include <vector>

#include "platform/gif/GifResult.h"
#include "platform/image/Picture.h"

struct liq_attr;

namespace cvx {

struct GifColor {
    uint8_t r = 0, g = 0, b = 0;
};

struct QuantizedFrame {
    std::vector<GifColor> palette;  // 1 to 256 entries
    std::vector<uint8_t> indices;   // width * height, rows top first
};

// The defaults and the reasons for them are in GifEncoderOptions.
struct GifQuantizerSettings {
    int speed;            // 1 (slowest, best) to 10 (fastest)
    float dithering;      // 0 (none) to 1 (full error diffusion)
    int maxThreads;       // bound on the quantiser's worker threads
    int paletteSampling;  // the palette is learnt from one pixel in this many
};

class GifQuantizer {
public:
    explicit GifQuantizer(GifQuantizerSettings settings);
    ~GifQuantizer();
    GifQuantizer(const GifQuantizer&) = delete;
    GifQuantizer& operator=(const GifQuantizer&) = delete;

    // The picture must be RGB24 or RGBA32 with a buffer of its full size
    // (the caller checks). `out` is reused between frames.
    GifResult Quantize(const PictureData& picture, QuantizedFrame& out);

private:
    GifQuantizerSettings m_settings;
    liq_attr* m_attr = nullptr;
    std::vector<uint8_t> m_rgba;     // the picture as opaque RGBA, reused
    std::vector<uint8_t> m_samples;  // the pixels the palette is learnt from
};

}  // namespace cvx
