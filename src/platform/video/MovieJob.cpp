#include "platform/video/MovieJob.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/core/UsableCores.h"
#include "platform/os/Guid.h"
#include "platform/video/DecodeAheadQueue.h"
#include "platform/video/JpegFrameDecoder.h"
#include "platform/video/MovieWriter.h"
#include "platform/video/SoundTrackReader.h"

namespace cvx {
namespace {

// The cores this process may use, as the worker pool counts them: a movie
// made under taskset or in a CPU-limited container must not start threads
// for cores it cannot run on.
int Cores() { return static_cast<int>(UsableCores()); }

// x264's own choice (1.5 threads per core) was measured 2 to 3 times slower
// than 10 threads on a 15-core machine for movies of 100 to 300 1080p
// pictures: deep frame-thread pipelines stall on short clips. Up to 10, more
// threads helped.
int EncoderThreads(const MovieJobOptions& options) {
    if (options.encoderThreads > 0) return options.encoderThreads;
    return std::clamp(Cores() * 3 / 2, 1, 10);
}

// JPEG decoding runs ahead of x264 on a few threads of its own; a handful
// keep a 1080p encoder fed.
int DecodeThreads(const MovieJobOptions& options) {
    if (options.decodeThreads > 0) return options.decodeThreads;
    return std::clamp(Cores() / 3, 1, 4);
}

// Feeds sound up to `untilSample` (or to its end when negative).
bool WriteSoundUntil(SoundTrackReader& sound, MovieWriter& writer, int64_t untilSample,
                     std::vector<float>& buffer, bool* ended, std::string* error) {
    const int piece = writer.soundFrameSize();
    buffer.resize(static_cast<size_t>(piece));
    while (!*ended && (untilSample < 0 || writer.soundSamplesWritten() < untilSample)) {
        const int n = sound.Read(buffer.data(), piece, error);
        if (n < 0) return false;
        if (n > 0 && !writer.WriteSound(buffer.data(), n, error)) return false;
        if (n < piece) *ended = true;
    }
    return true;
}

bool Build(const MovieRequest& request, const std::filesystem::path& temp,
           const std::atomic<bool>& cancel, std::string* error, const MovieJobOptions& options,
           std::atomic<int>* picturesDone) {
    if (request.imagePaths.empty()) {
        *error = "no pictures to make a movie of";
        return false;
    }
    if (request.fps <= 0) {
        *error = "bad frame rate " + std::to_string(request.fps);
        return false;
    }
    JpegSize first;
    if (!ReadJpegSize(request.imagePaths.front(), &first, error)) return false;
    // x264 and yuv420p need even sides: an odd last row or column is dropped.
    MovieFormat format;
    format.width = std::max(2, first.width & ~1);
    format.height = std::max(2, first.height & ~1);
    format.fps = request.fps;
    format.withSound = request.soundPath.has_value();
    format.encoderThreads = EncoderThreads(options);
    format.crf = options.crf;

    SoundTrackReader sound;
    if (format.withSound && !sound.Open(*request.soundPath, error)) return false;

    MovieWriter writer;
    if (!writer.Open(temp, format, error)) return false;

    const int workers = DecodeThreads(options);
    DecodeAheadQueue pictures(request.imagePaths, format.width, format.height, workers, 2 * workers);
    std::vector<float> soundBuffer;
    bool soundEnded = !format.withSound;
    const int64_t frames = static_cast<int64_t>(request.imagePaths.size());
    for (int64_t i = 0; i < frames; ++i) {
        if (cancel.load(std::memory_order_relaxed)) {
            *error = "cancelled";
            return false;
        }
        ff::FramePtr frame = pictures.Next(error);
        if (!frame || !writer.WriteVideo(*frame, error)) return false;
        // Sound follows the pictures closely so the file comes out interleaved.
        const int64_t until = (i + 1) * MovieWriter::kSoundRate / request.fps;
        if (!WriteSoundUntil(sound, writer, until, soundBuffer, &soundEnded, error)) return false;
        if (picturesDone) picturesDone->store(static_cast<int>(i + 1), std::memory_order_relaxed);
    }
    if (!WriteSoundUntil(sound, writer, -1, soundBuffer, &soundEnded, error)) return false;
    return writer.Finish(error);
}

}  // namespace

bool BuildMovie(const MovieRequest& request, const std::filesystem::path& output,
                const std::atomic<bool>& cancel, std::string* error, const MovieJobOptions& options,
                std::atomic<int>* picturesDone) {
    if (picturesDone) picturesDone->store(0, std::memory_order_relaxed);
    // Hidden, and unique so that a stale one never gets in the way.
    std::string tempName(1, '.');
    tempName.append(output.filename().string()).append("-").append(NewGuid()).append(".part");
    const std::filesystem::path temp = output.parent_path() / tempName;
    std::error_code ec;
    bool ok = Build(request, temp, cancel, error, options, picturesDone);
    if (ok) {
        std::filesystem::rename(temp, output, ec);
        if (ec) {
            *error = "cannot move the movie to " + output.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

}  // namespace cvx
