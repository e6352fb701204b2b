// The movie of 100 1080p JPEG pictures at 6 fps with a sound track: our
// encoder service against the ffmpeg command line building the same movie
// (same codec, preset, tune and quality). Both size their threads by the
// cores the process may use, so the pair runs on all of them and again
// pinned to 2.
#include <spawn.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/RatioMain.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/video/MovieEncoder.h"

// Paints a repeatable set of JPEG frames and a WAV track, then times two ways of joining them into
// a movie. TheShot builds these inputs on first use, before either timed loop, and both benchmarks
// share them. Each iteration times one whole encode, then stops the clock to record the size of
// the movie and delete it. main compares the two timings as a ratio and, unless the process is
// already pinned, runs the benchmarks again on two cores.
extern char** environ;

namespace cvx::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080, kPictures = 100, kFps = 6;

// Mixes the bits with shifts and wrapping multiplies. It keeps no state, so noise and grain come
// out the same on every run.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Smooth noise in 0..1 with features about `cell` pixels wide.
float ValueNoise(int x, int y, int cell, uint32_t seed) {
    // Splits the position into a lattice cell and a fraction inside it: x = 100 with cell 97 gives
    // cx = 1 and fx = 3/97. Neighbouring cells hash the same shared corners, so no seam shows
    // between them.
    const int cx = x / cell, cy = y / cell;
    const float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
    const float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
    auto at = [&](int i, int j) {
        return static_cast<float>(Hash(static_cast<uint32_t>(i * 7919 + j * 104729) ^ seed) & 0xFFFF) / 65535.0f;
    };
    // Smoothstep weights: 0.25 becomes 0.156, and the slope is zero at both ends, which hides the
    // lattice lines that plain linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
    const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Limits before rounding, because narrowing first would wrap: 300 gives 255 instead of 44.
uint8_t Clamp(float v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v)))); }

// A stop-motion shot: a textured backdrop and table, a clay figure that moves
// a little from picture to picture, and sensor grain.
std::vector<uint8_t> PaintPicture(int index, const std::vector<float>& backdrop) {
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    // Across 100 pictures the centre moves from x = 500 to 1391 and bobs between y = 600 and 640,
    // so the whole figure stays in frame.
    const float figureX = 500.0f + 9.0f * static_cast<float>(index);
    const float figureY = 640.0f - 40.0f * std::fabs(std::sin(static_cast<float>(index) * 0.4f));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
            const float t = backdrop[at];
            float r, g, b;
            if (y < 760) {
                r = 170 + 50 * t, g = 160 + 45 * t, b = 140 + 40 * t;  // wall
            } else {
                r = 120 + 60 * t, g = 80 + 40 * t, b = 50 + 25 * t;  // wooden table
            }
            // The body is an ellipse with half-axes 120 and 190; the head is a circle of radius 80
            // centred 260 pixels higher. They overlap by about 10 rows, where the body wins
            // because it is tested first.
            const float dx = (static_cast<float>(x) - figureX) / 120.0f, dy = (static_cast<float>(y) - figureY) / 190.0f;
            const float hx = (static_cast<float>(x) - figureX) / 80.0f, hy = (static_cast<float>(y) - figureY + 260.0f) / 80.0f;
            if (dx * dx + dy * dy < 1) {
                const float shade = 0.75f + 0.25f * (1 - dx);
                r = 40 * shade, g = 110 * shade + 20 * t, b = 190 * shade;
            } else if (hx * hx + hy * hy < 1) {
                // Shade can exceed 1 on the upper left: at hx = -1, hy = 0 it is 1.3, so red
                // reaches 299 and relies on Clamp.
                const float shade = 0.7f + 0.3f * (1 - hx - hy * 0.5f);
                r = 230 * shade, g = 180 * shade, b = 140 * shade;
            }
            // Grain is a whole number from -3 to 3, added equally to all three channels so that it
            // changes brightness, not hue. The picture index feeds the hash, so the grain differs
            // between consecutive pictures.
            const float grain = static_cast<float>(Hash(static_cast<uint32_t>(at) * 31u + static_cast<uint32_t>(index)) % 7) - 3.0f;
            uint8_t* p = &rgb[at * 3];
            p[0] = Clamp(r + grain), p[1] = Clamp(g + grain), p[2] = Clamp(b + grain);
        }
    return rgb;
}

void WriteSound(const fs::path& path, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto n = static_cast<size_t>(seconds * 44100);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / 44100;
        // The phase is quadratic in t, so the pitch rises as 220 + 80t Hz. Tone and noise together
        // peak near 0.32, well inside the -1..1 range that libsndfile scales to 16 bits.
        s[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (220 + 40 * t) * t) +
                                  0.02 * (static_cast<double>(Hash(static_cast<uint32_t>(i)) % 1000) / 500.0 - 1));
    }
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(n));
    sf_close(f);
}

// The pictures and the sound, made once for both benchmarks.
struct Shot {
    fs::path dir;
    std::vector<fs::path> pictures;
    fs::path sound;

    Shot() {
        dir = fs::temp_directory_path() / ("cvx-bench-movie-" + NewGuid());
        fs::create_directories(dir);
        // Computed once and only read by the painters. The three weights add up to 1, which keeps
        // the sum in 0..1.
        std::vector<float> backdrop(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                backdrop[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
                    0.6f * ValueNoise(x, y, 97, 1) + 0.3f * ValueNoise(x, y, 23, 2) + 0.1f * ValueNoise(x, y, 5, 3);
        for (int i = 0; i < kPictures; ++i) {
            char name[32];
            // Numbering starts at 1, giving img001.jpg to img100.jpg, and must match the pattern
            // in FfmpegCommand. The list is complete before the threads start, so they read it
            // without a lock.
            std::snprintf(name, sizeof name, "img%03d.jpg", i + 1);
            pictures.push_back(dir / name);
        }
        std::vector<std::thread> painters;
        // Worker w takes pictures w, w + 8, w + 16 and so on; worker 0 paints 0 to 96, 13 in all.
        // No two workers write the same file.
        const int threads = 8;
        for (int w = 0; w < threads; ++w)
            painters.emplace_back([&, w] {
                // One handle per thread, since a TurboJPEG handle must not be used by several
                // threads at once.
                tjhandle tj = tjInitCompress();
                for (int i = w; i < kPictures; i += threads) {
                    const auto rgb = PaintPicture(i, backdrop);
                    // A null buffer lets TurboJPEG allocate the output, which is why tjFree
                    // releases it. The pitch of 0 means tightly packed rows.
                    unsigned char* jpeg = nullptr;
                    unsigned long size = 0;
                    tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 75, 0);
                    std::ofstream(pictures[static_cast<size_t>(i)], std::ios::binary)
                        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
                    tjFree(jpeg);
                }
                tjDestroy(tj);
            });
        // The workers hold references to locals and members, so they must finish before the
        // constructor goes on.
        for (auto& t : painters) t.join();
        sound = dir / "sound.wav";
        WriteSound(sound, static_cast<double>(kPictures) / kFps);
        // Placed under dir so that the destructor removes this directory too.
        Paths::SetDataDirOverride(dir / "data");
    }
    ~Shot() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Shot& TheShot() {
    static Shot shot;
    return shot;
}

std::vector<std::string> FfmpegCommand(const Shot& shot, const fs::path& out) {
    return {"ffmpeg", "-y", "-loglevel", "error", "-framerate", std::to_string(kFps),
            "-i", (shot.dir / "img%03d.jpg").string(), "-i", shot.sound.string(),
            "-c:v", "libx264", "-preset", "veryfast", "-tune", "animation", "-crf", "18",
            "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "1", "-ar", "44100",
            "-movflags", "+faststart", out.string()};
}

bool Run(const std::vector<std::string>& args) {
    // These pointers borrow from args, which must outlive the spawn call. The closing null marks
    // the end of the list.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A child killed by a signal counts as failure, as does any non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_MovieEncoder(benchmark::State& state) {
    Shot& shot = TheShot();
    MovieEncoder encoder;
    for (auto _ : state) {
        // The encode continues after this call returns, so the loop below polls every 500
        // microseconds; that wait is part of the measured time.
        if (!encoder.createVideo(shot.pictures, shot.sound, kFps)) {
            state.SkipWithError("createVideo refused");
            return;
        }
        while (!encoder.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(500));
        const std::string movie = encoder.getVideoPath();
        if (movie.empty()) {
            state.SkipWithError("no movie");
            return;
        }
        state.PauseTiming();
        // Overwritten on each iteration, so the report shows the size of the last movie.
        state.counters["MB"] = static_cast<double>(fs::file_size(movie)) / 1e6;
        fs::remove(movie);
        state.ResumeTiming();
    }
}

void BM_FfmpegCommandLine(benchmark::State& state) {
    Shot& shot = TheShot();
    const fs::path out = shot.dir / "ffmpeg.mp4";
    const auto command = FfmpegCommand(shot, out);
    for (auto _ : state) {
        if (!Run(command)) {
            state.SkipWithError("ffmpeg failed (is it installed?)");
            return;
        }
        state.PauseTiming();
        state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
        fs::remove(out);
        state.ResumeTiming();
    }
}

// The fixed count becomes part of the benchmark's name, as "/iterations:5". The names given to
// RunWithRatios in main must change along with it.
BENCHMARK(BM_MovieEncoder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FfmpegCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace cvx::bench

int main(int argc, char** argv) {
    const bool pinned = cvx::bench::PinnedCores() > 0;
    cvx::Log::SetStderrLevel(cvx::LogLevel::Warning);
    const int rc = cvx::bench::RunWithRatios(argc, argv,
                                             {{"movie_vs_ffmpeg", "BM_MovieEncoder/iterations:5",
                                               "BM_FfmpegCommandLine/iterations:5",
                                               "ffmpeg command line: libx264 veryfast, tune animation, CRF 18, yuv420p, "
                                               "AAC mono, faststart; both count the process's cores"}});
    if (pinned) return rc;
    // The bitwise OR starts the second run even when the first failed, and yields 0 only if both
    // returned 0.
    return cvx::bench::RunAgainOnCores(2, argv) | rc;
}
