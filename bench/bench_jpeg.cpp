// JPEG encode and decode of a 1920x1080 photo-like picture through our codec
// against TurboJPEG called bare, and the thumbnail a user pays for (decode a
// file, cut the thumbnail from the mip chain) against a 1/8 scaled decode.
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/RatioMain.h"
#include "model/FrameOperations.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"

namespace {

// Both encoders get QUALITY, and both decoders read the bytes encoded with it, so a change keeps
// the pairs comparable.
constexpr int WIDTH = 1920, HEIGHT = 1080, QUALITY = 75;

// Smooth gradients with a soft blob and sensor-like noise, the same on every run.
cvx::Picture PhotoLikePicture() {
    cvx::Picture p = cvx::CreatePicture(WIDTH, HEIGHT, cvx::PixelFormat::RGB24, false);
    uint8_t* px = p->pixels();
    uint32_t rng = 12345;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x, px += 3) {
            // A linear congruential step; the unsigned product wraps at 2^32 by definition, so
            // each run gives the same sequence.
            rng = rng * 1664525u + 1013904223u;
            // Takes the top byte, as the low bits of such a generator repeat quickly, and maps it
            // to -8..8. One value serves all three channels, so the noise is grey.
            const int noise = static_cast<int>((rng >> 24) % 17) - 8;
            const int dx = x - 1100, dy = y - 500;
            // Within 300 pixels of (1100, 500) red gains 60 and blue loses 30.
            const int blob = (dx * dx + dy * dy) < 300 * 300 ? 60 : 0;
            const int r = x * 200 / WIDTH + 30 + blob + noise;
            const int g = y * 180 / HEIGHT + 40 + noise;
            const int b = (x + y) * 120 / (WIDTH + HEIGHT) + 70 - blob / 2 + noise;
            // With these constants the sums stay between 22 and 243, so the clamp matters only
            // once a slope, offset or noise range is raised.
            px[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
            px[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
            px[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
        }
    return p;
}

// Members are initialised in the order declared: the picture, then the JPEG encoded from it, and
// the constructor body writes those bytes to the file. Moving jpeg above picture would encode a
// picture that does not exist yet.
struct Fixture {
    cvx::Picture picture = PhotoLikePicture();
    std::vector<uint8_t> jpeg = *cvx::JpegCodec::Encode(*picture, QUALITY);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "cvx-bench-jpeg.jpg";
    Fixture() { cvx::WriteFileAtomic(file, jpeg); }
    ~Fixture() { std::filesystem::remove(file); }
};

// main calls this first, so painting and encoding are over before any benchmark is timed.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_EncodeOurs(benchmark::State& state) {
    const cvx::PictureData& picture = *Data().picture;
    for (auto _ : state) benchmark::DoNotOptimize(cvx::JpegCodec::Encode(picture, QUALITY));
}

// The floor for encoding: one handle and one output buffer serve every pass. The buffer has the
// worst-case size for these dimensions, so TJFLAG_NOREALLOC can forbid the library to replace it.
void BM_EncodeTurbo(benchmark::State& state) {
    const cvx::PictureData& picture = *Data().picture;
    tjhandle handle = tjInitCompress();
    const unsigned long bound = tjBufSize(WIDTH, HEIGHT, TJSAMP_420);
    unsigned char* out = tjAlloc(static_cast<int>(bound));
    for (auto _ : state) {
        // Goes in as the buffer's capacity and comes out as the bytes written, so it has to be
        // reset before each call.
        unsigned long size = bound;
        tjCompress2(handle, picture.pixels(), WIDTH, WIDTH * 3, HEIGHT, TJPF_RGB, &out, &size, TJSAMP_420, QUALITY,
                    TJFLAG_NOREALLOC);
        benchmark::DoNotOptimize(size);
    }
    tjFree(out);
    tjDestroy(handle);
}

void BM_DecodeOurs(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = Data().jpeg;
    // The same picture is handed to every Decode, as the peer below writes into the same vector
    // each time.
    cvx::Picture reuse = cvx::CreatePicture(WIDTH, HEIGHT, cvx::PixelFormat::RGB24, true);
    for (auto _ : state) benchmark::DoNotOptimize(cvx::JpegCodec::Decode(jpeg, reuse));
}

void BM_DecodeTurbo(benchmark::State& state) {
    const std::vector<uint8_t>& jpeg = Data().jpeg;
    tjhandle handle = tjInitDecompress();
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    for (auto _ : state) {
        // Rows are packed without padding, 1920 * 3 = 5760 bytes each, which is how the vector is
        // sized.
        tjDecompress2(handle, jpeg.data(), jpeg.size(), pixels.data(), WIDTH, WIDTH * 3, HEIGHT, TJPF_RGB, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
}

void BM_ThumbnailFromMip(benchmark::State& state) {
    const std::filesystem::path& file = Data().file;
    for (auto _ : state) {
        // The file is read again on each pass, since opening a stored picture is part of what a
        // thumbnail costs; the peer does the same.
        cvx::Picture full = cvx::FrameOperations::LoadTextureFromFile(file);
        cvx::Picture thumb = cvx::FrameOperations::GenerateThumbnail(full, 256);
        benchmark::DoNotOptimize(thumb->pixels());
        // Released inside the loop, so full-size pictures do not pile up over the passes; the
        // release is timed too.
        full.Destroy();
        thumb.Destroy();
    }
}

void BM_ThumbnailScaledDecode(benchmark::State& state) {
    const std::filesystem::path& file = Data().file;
    tjhandle handle = tjInitDecompress();
    const tjscalingfactor eighth{1, 8};
    // TJSCALED rounds up, though here both divide evenly: 240 x 135, or 97200 bytes of RGB.
    const int w = TJSCALED(WIDTH, eighth), h = TJSCALED(HEIGHT, eighth);
    for (auto _ : state) {
        const auto bytes = cvx::ReadFileBytes(file);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        // The scale is not passed as such: the library picks it from the requested width and
        // height, so w and h must come from a factor it supports.
        tjDecompress2(handle, bytes->data(), bytes->size(), pixels.data(), w, w * 3, h, TJPF_RGB, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
}

}  // namespace

// Registered without fixed iterations or real time, so the reported names are the bare function
// names that main pairs up.
BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailFromMip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailScaledDecode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Builds the fixture before the size is printed and before the benchmarks start.
    const auto& data = Data();
    std::printf("figure jpeg_1080p_bytes %zu\n", data.jpeg.size());
    cvx::bench::PrintAbout("jpeg_1080p_bytes", "bytes of the 1080p test picture as our codec writes it; no peer");
    return cvx::bench::RunWithRatios(
        argc, argv,
        {{"jpeg_encode_vs_turbojpeg", "BM_EncodeOurs", "BM_EncodeTurbo",
          "TurboJPEG called bare, same quality and subsampling"},
         {"jpeg_decode_vs_turbojpeg", "BM_DecodeOurs", "BM_DecodeTurbo", "TurboJPEG called bare"},
         {"thumbnail_mip_vs_scaled_decode", "BM_ThumbnailFromMip", "BM_ThumbnailScaledDecode",
          "TurboJPEG decoding the file at 1/8 scale: the cheapest way to a thumbnail, less work than "
          "ours, which keeps the full picture too"}});
}
