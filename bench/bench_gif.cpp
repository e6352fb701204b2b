// The animated GIF of 50 photo-like 480x270 pictures (a 1080p picture halved
// twice, as GIF export does) at 5 frames per second: our encoder against
// FFmpeg's command line reading the same pictures from lossless PPM files.
//
// Time: ours on one thread against FFmpeg on one thread making the same kind
// of GIF (a palette per frame, no dithering: palettegen stats_mode=single,
// paletteuse new=1:dither=none), FFmpeg's start-up included.
//
// Quality: the mean per-frame PSNR of our GIF minus FFmpeg's, both decoded
// with giflib and shown as a viewer would, against three FFmpeg recipes:
// one undithered palette for the whole GIF (paletteuse=dither=none),
// undithered per-frame palettes, and FFmpeg's defaults (one palette,
// dithered; dithering looks smoother but scores lower on PSNR).
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/GifFrames.h"
#include "common/RatioMain.h"
#include "common/SyntheticPhotos.h"
#include "platform/gif/GifEncoder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;
constexpr int FRAMES = 50;
constexpr int DELAY = 20;  // hundredths of a second: 5 fps

struct Workload {
    fs::path dir;
    std::vector<cvx::PictureData> pictures;
    fs::path ours() const { return dir / "ours.gif"; }
};

// One of FFmpeg's palette recipes.
struct Recipe {
    const char* name;    // file stem and figure suffix
    const char* filter;  // the -vf graph
    const char* about;
};
constexpr Recipe kUndithered{"undithered", "split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=none",
                             "single undithered palette (paletteuse=dither=none)"};
constexpr Recipe kPerFrame{"per_frame",
                           "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=none",
                           "undithered per-frame palettes (stats_mode=single, new=1)"};
constexpr Recipe kDithered{"dithered", "split[a][b];[a]palettegen[p];[b][p]paletteuse",
                           "defaults: one dithered palette (smoother, lower PSNR)"};

Workload& Shared() {
    static Workload w = [] {
        Workload made;
        std::string tmpl = (fs::temp_directory_path() / "cvx-bench-gif-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        made.dir = tmpl;
        for (int i = 0; i < FRAMES; ++i) {
            made.pictures.push_back(cvx::bench::SyntheticPhoto(WIDTH, HEIGHT, i));
            char name[32];
            std::snprintf(name, sizeof name, "frame%03d.ppm", i);
            std::ofstream out(made.dir / name, std::ios::binary);
            out << "P6\n" << WIDTH << " " << HEIGHT << "\n255\n";
            out.write(reinterpret_cast<const char*>(made.pictures.back().pixels()),
                      static_cast<std::streamsize>(made.pictures.back().LevelByteSize(0)));
        }
        return made;
    }();
    return w;
}

std::string EncodeOurs(const Workload& w) {
    cvx::GifEncoderOptions options;
    options.maxThreads = 1;  // FFmpeg's filters and GIF encoder run on one
    cvx::GifEncoder gif(options);
    if (cvx::GifResult r = gif.Open(w.ours()); !r) return r.error();
    for (const cvx::PictureData& picture : w.pictures)
        if (cvx::GifResult r = gif.AddFrame(picture, DELAY); !r) return r.error();
    cvx::GifResult done = gif.Finish();
    return done ? std::string() : done.error();
}

fs::path FfmpegOutput(const Workload& w, const Recipe& recipe) {
    return w.dir / (std::string("ffmpeg-") + recipe.name + ".gif");
}

std::string EncodeFfmpeg(const Workload& w, const Recipe& recipe) {
    const std::string input = (w.dir / "frame%03d.ppm").string(), output = FfmpegOutput(w, recipe).string();
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "1",
                                     "-filter_threads", "1", "-framerate", "5", "-i", input,
                                     "-vf", recipe.filter, "-threads", "1", output};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return "cannot start ffmpeg";
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ffmpeg failed";
    return {};
}

void BM_GifOurs(benchmark::State& state) {
    const Workload& w = Shared();
    for (auto _ : state)
        if (std::string error = EncodeOurs(w); !error.empty()) state.SkipWithError(error.c_str());
}

void BM_GifFfmpeg(benchmark::State& state) {
    const Workload& w = Shared();
    for (auto _ : state)
        if (std::string error = EncodeFfmpeg(w, kPerFrame); !error.empty()) state.SkipWithError(error.c_str());
}

BENCHMARK(BM_GifOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GifFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The quality of our GIF against each FFmpeg recipe's (made now where the
// benchmarks left none); false when one cannot be made or measured.
bool PrintPsnrGains(const Workload& w) {
    if (!fs::exists(w.ours()) && !EncodeOurs(w).empty()) return false;
    const double ours = cvx::bench::MeanPsnr(cvx::bench::DecodeShownFrames(w.ours().string()), w.pictures);
    if (ours < 0) return false;
    std::printf("gif psnr: ours %.2f dB (%ju KB)\n", ours, static_cast<uintmax_t>(fs::file_size(w.ours()) / 1024));
    for (const Recipe& recipe : {kUndithered, kPerFrame, kDithered}) {
        const fs::path peerGif = FfmpegOutput(w, recipe);
        if (!fs::exists(peerGif) && !EncodeFfmpeg(w, recipe).empty()) return false;
        const double peer = cvx::bench::MeanPsnr(cvx::bench::DecodeShownFrames(peerGif.string()), w.pictures);
        if (peer < 0) return false;
        std::printf("gif psnr: ffmpeg %s %.2f dB (%ju KB)\n", recipe.name, peer,
                    static_cast<uintmax_t>(fs::file_size(peerGif) / 1024));
        // The undithered single palette is the headline peer.
        const std::string suffix = recipe.filter == kUndithered.filter ? "" : std::string("_vs_") + recipe.name;
        std::printf("figure gif_psnr_gain_db%s %.2f\n", suffix.c_str(), ours - peer);
        cvx::bench::PrintAbout("gif_psnr_gain_db" + suffix, std::string("dB of PSNR over ffmpeg's ") + recipe.about);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int status = cvx::bench::RunWithRatios(argc, argv,
                                           {{"gif_vs_ffmpeg", "BM_GifOurs/min_time:2.000/real_time",
                                             "BM_GifFfmpeg/min_time:2.000/real_time",
                                             "ffmpeg, one thread as ours: palettegen stats_mode=single, "
                                             "paletteuse new=1:dither=none"}});
    Workload& w = Shared();
    if (!PrintPsnrGains(w)) {
        std::fprintf(stderr, "figure gif_psnr_gain_db: the GIFs could not be made or measured\n");
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(w.dir, ignored);
    return status;
}
