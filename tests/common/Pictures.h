#pragma once
// Small pictures and clips for tests.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/image/Picture.h"

namespace cvx::test {

// A smooth gradient, so JPEG keeps it close; `seed` shifts the colours.
inline Picture GradientPicture(int w, int h, int seed = 0, bool mips = true) {
    Picture p = CreatePicture(w, h, PixelFormat::RGB24, mips);
    uint8_t* px = p->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding, three bytes per pixel; the casts keep the offset
            // from overflowing int.
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            // With w = 5, x = 4 gives 255, and seed 1 wraps 295 to 39. The inner test avoids
            // dividing by zero at width 1.
            o[0] = static_cast<uint8_t>((x * 255 / (w > 1 ? w - 1 : 1) + seed * 40) & 0xFF);
            o[1] = static_cast<uint8_t>((y * 255 / (h > 1 ? h - 1 : 1) + seed * 20) & 0xFF);
            o[2] = static_cast<uint8_t>((128 + seed * 60) & 0xFF);
        }
    return p;
}

// One colour all over; a four-channel picture is opaque, a one-channel one
// holds `r`.
inline Picture SolidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b, PixelFormat format = PixelFormat::RGB24) {
    Picture p = CreatePicture(w, h, format, false);
    const int bpp = BytesPerPixel(format);
    for (int i = 0; i < w * h; ++i) {
        uint8_t* o = p->pixels() + static_cast<size_t>(i) * static_cast<size_t>(bpp);
        o[0] = r;
        if (bpp > 1) o[1] = g, o[2] = b;
        if (bpp > 3) o[3] = 255;
    }
    return p;
}

// A sawtooth from -0.5 to 0.49 that repeats every 100 values.
inline AudioClip ToneClip(int samples, int channels = 1, int rate = 44100) {
    AudioClip c = CreateAudioClip("rec", samples, channels, rate);
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = static_cast<float>(static_cast<int>(i % 100) - 50) / 100.0f;
    return c;
}

}  // namespace cvx::test
