#pragma once
// Writes an animated GIF89a that loops forever, one frame at a time.
//
//   GifEncoder gif;
//   if (!gif.Open(path)) ...;
//   for (...) if (auto r = gif.AddFrame(picture, 20); !r) ... r.error() ...;
//   if (!gif.Finish()) ...;
//
// Each frame gets its own palette of up to 256 colours (libimagequant) and
// is compressed with LZW (giflib). Frames may differ in size: each is placed
// at the top-left corner of the logical screen, which is as wide as the
// widest frame and as tall as the tallest; each frame's area is cleared to
// the background before the next one is drawn, so a smaller frame never
// shows remains of a larger one. Alpha is ignored: frames are opaque.
//
// The GIF grows in a temporary file beside the target and is renamed over it
// by Finish, so a failed or abandoned export leaves neither a half file nor
// a changed target. Calls run on the caller's thread; the quantiser uses a
// few worker threads inside a call.
#include <filesystem>
#include <memory>

#include "platform/gif/GifQuantizer.h"
#include "platform/gif/GifResult.h"
#include "platform/image/Picture.h"

namespace cvx {

// Defaults measured on 50 photo-like 480x270 frames on 15 cores: speeds 8
// to 10 give the same GIF, speed 7 takes 1.5 times as long for 0.3 dB more;
// dithering costs 1.3 dB of PSNR, 5 % of file size and twice the time (its
// remapping runs on one thread); learning the palette from one pixel in 4
// halves the quantiser's share of the time at no measurable loss; 4 threads
// are 1.8 times faster than 1, and while other work loads the machine, all
// 15 were 4 times slower than 4.
struct GifEncoderOptions {
    // libimagequant speed: 1 is the slowest and best, 10 the fastest.
    int speed = 8;
    // Error diffusion when mapping to the palette: 0 none, 1 full.
    float dithering = 0.0f;
    // Bound on the quantiser's worker threads.
    int maxThreads = 4;
    // The palette is learnt from one pixel in this many (1: all of them).
    int paletteSampling = 4;
};

class GifEncoder {
public:
    static constexpr int MAX_SIDE = 65535;   // the format's limit
    static constexpr int MAX_DELAY = 65535;  // hundredths of a second

    explicit GifEncoder(GifEncoderOptions options = {});
    // An unfinished GIF is abandoned.
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // Starts a GIF that Finish places at `path` (replacing a file there).
    // Fails when a GIF is already open or the temporary file cannot be made.
    GifResult Open(const std::filesystem::path& path);

    // Appends a frame shown for `delayCentiseconds` hundredths of a second
    // (0 to MAX_DELAY). The picture must be RGB24 or RGBA32, at most
    // MAX_SIDE on each side; only its level 0 is used. A frame refused for
    // its input leaves the GIF as it was; a write failure ends the GIF (later
    // calls fail and Finish leaves nothing).
    GifResult AddFrame(const PictureData& picture, int delayCentiseconds);

    // Completes the GIF and moves it to the path given to Open. Needs at
    // least one frame. Whatever the outcome, the encoder is closed
    // afterwards; on failure nothing is left beside or at the path (an
    // earlier file there is kept).
    GifResult Finish();

    // Drops the unfinished GIF and its temporary file.
    void Abandon();

    bool isOpen() const;
    int frameCount() const { return m_frameCount; }
    // The logical screen so far: the largest width and height of the frames.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

private:
    struct File;

    GifResult CheckFrame(const PictureData& picture, int delayCentiseconds) const;
    GifResult WriteHeader(int width, int height);
    GifResult WriteFrame(const QuantizedFrame& frame, int width, int height, int delayCentiseconds);
    GifResult Failed(const std::string& what);

    GifQuantizer m_quantizer;
    QuantizedFrame m_frame;  // reused between frames
    std::unique_ptr<File> m_file;
    std::string m_failure;  // set once a write failed
    int m_frameCount = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

}  // namespace cvx
