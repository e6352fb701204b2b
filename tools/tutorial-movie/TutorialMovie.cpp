// Makes a tutorial video from the screenshots of a scripted walk: the PNG
// pictures in order, each shown for 1 / FPS s, encoded by the app's own
// movie encoder (H.264 MP4), and the button's thumbnail from one of them.
//
//   clayvoxen_tutorial_movie OUT.mp4 FPS THUMB.jpg THUMB_INDEX FRAME.png...
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/JpegCodec.h"
#include "platform/image/ScaledImageDecoder.h"
#include "platform/os/Files.h"
#include "platform/video/MovieJob.h"

namespace fs = std::filesystem;
using namespace cvx;

namespace {

constexpr int kVideoSide = 1280;
constexpr int kThumbnailSide = 480;
// Screen pictures are flat: at this rate factor they stay clean in a
// fraction of the bytes the photo setting (18) spends.
constexpr int kRateFactor = 28;

int Fail(const std::string& why) {
    std::fprintf(stderr, "clayvoxen_tutorial_movie: %s\n", why.c_str());
    return 1;
}

// The picture of `png` at most `side` pixels wide or high, as a JPEG file.
bool WriteJpeg(const fs::path& png, int side, int quality, const fs::path& out, std::string* error) {
    const auto bytes = ReadFileBytes(png);
    if (!bytes) {
        *error = "cannot read " + png.string();
        return false;
    }
    const Picture picture = DecodeImageScaled(*bytes, side, false, error);
    if (!picture) return false;
    const auto jpeg = JpegCodec::Encode(*picture, quality, error);
    if (!jpeg) return false;
    if (!WriteFileAtomic(out, *jpeg)) {
        *error = "cannot write " + out.string();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return Fail("usage: OUT.mp4 FPS THUMB.jpg THUMB_INDEX FRAME.png...");
    const fs::path output = argv[1];
    const int fps = std::atoi(argv[2]);
    const fs::path thumbnail = argv[3];
    const int thumbnailIndex = std::atoi(argv[4]);
    const std::vector<fs::path> frames(argv + 5, argv + argc);
    if (fps < 1 || fps > 60) return Fail("FPS must be 1 to 60");
    if (thumbnailIndex < 0 || static_cast<size_t>(thumbnailIndex) >= frames.size())
        return Fail("THUMB_INDEX must name one of the frames");

    const fs::path work = output.parent_path() / (output.filename().string() + ".frames");
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    MovieRequest request;
    request.fps = fps;
    std::string error;
    for (size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05zu.jpg", i);
        request.imagePaths.push_back(work / name);
        if (!WriteJpeg(frames[i], kVideoSide, 92, request.imagePaths.back(), &error)) return Fail(error);
    }
    if (!WriteJpeg(frames[static_cast<size_t>(thumbnailIndex)], kThumbnailSide, 85, thumbnail, &error))
        return Fail(error);
    const std::atomic<bool> cancel{false};
    MovieJobOptions options;
    options.crf = kRateFactor;
    const bool made = BuildMovie(request, output, cancel, &error, options);
    fs::remove_all(work, ec);
    if (!made) return Fail(error);
    std::printf("%s: %zu frames at %d fps, %ju bytes\n", output.c_str(), frames.size(), fps,
                static_cast<uintmax_t>(fs::file_size(output)));
    return 0;
}
