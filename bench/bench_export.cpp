// The exports a user starts, whole, on projects the store made, each against
// what a user would run instead on the same files in the same run:
// - the movie of 100 1080p frames at 6 fps with three sounds, against the
//   ffmpeg command line making the same MP4 from the same pictures and a
//   pre-mixed WAV (same codec, preset, tune, quality and x264 threads);
// - the GIF of that project at its export size (480x270), against ffmpeg's
//   palettegen/paletteuse recipe scaling the same pictures (same quantiser
//   threads), with the PSNR gain of ours over it against the same pictures;
// - the archive of a 500-frame project and its import, against `zip -0`
//   and `unzip` of the same files.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/GifFrames.h"
#include "common/RatioMain.h"
#include "common/SyntheticPhotos.h"
#include "export/GIFExporter.h"
#include "export/MobileMovieExporter.h"
#include "export/ProjectImporter.h"
#include "export/VideoExporter.h"
#include "export/ZipExporter.h"
#include "model/AppData.h"
#include "model/FrameOperations.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Engine.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

// Times each whole export beside a command-line tool given the same files, then scores the two
// GIFs by PSNR. The first call to Shared builds one Workload (film, archive project, picture
// sequence, mixed WAV, one zip) that the benchmarks reuse until exit. The movie and GIF exporters
// are engine components, so their benchmarks step the engine until a callback fills an optional,
// while the zip export and the import return their result directly. The peers run as child
// processes through Spawn. The GIF pair leave their last output on disk, because PrintPsnrGain
// reads it after the benchmarks.
extern char** environ;

namespace cvx::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080, kMovieFrames = 100, kArchiveFrames = 500, kFps = 6;
constexpr int kEncoderThreads = 10, kDecodeThreads = 4, kQuantizerThreads = 4;

// Runs a program found on the PATH and blocks until it ends. True means it started, exited
// normally and returned 0; death by a signal counts as failure. The arguments come by value
// because argv needs mutable pointers, and these point into the strings of this copy. A non-empty
// cwd applies to the child alone, so the benchmark's own directory stays put.
bool Spawn(std::vector<std::string> args, const fs::path& cwd = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument array has to end in a null pointer, as the child finds its end that way.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    // Gives back an error number instead of -1, so anything but 0 means there is no child to wait
    // for.
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A store-made project of `frames` 1080p photos (`distinct` paintings in
// turn, each its own file) with `sounds` sounds of 2 s.
std::shared_ptr<Project> MakeProject(int frames, int distinct, int sounds, const std::string& title) {
    auto p = std::make_shared<Project>();
    p->setFps(kFps);
    p->setTitle(title);
    std::vector<Picture> paintings;
    // Each painting is made once, however many frames show it.
    for (int i = 0; i < distinct; ++i) {
        Picture picture = CreatePicture(kWidth, kHeight, PixelFormat::RGB24, false);
        *picture = SyntheticPhoto(kWidth, kHeight, i);
        paintings.push_back(picture);
    }
    for (int i = 0; i < frames; ++i) {
        CameraFrame capture;
        // Paintings repeat in turn: with 25 of them, frame 27 shows painting 2. distinct must be
        // above 0 for the remainder to exist.
        capture.color = paintings[static_cast<size_t>(i % distinct)];
        p->InsertNewFrame(capture, -1);
    }
    for (int s = 0; s < sounds; ++s) {
        // 2 * 44100 = 88200 mono samples at 44100 Hz give the 2 seconds.
        AudioClip clip = CreateAudioClip("rec", 2 * 44100, 1, 44100);
        // A sine with peak 0.3, stepping 0.02 * (s + 1) radians a sample: about 140 Hz for the
        // first sound, 281 Hz for the second, 421 Hz for the third, so the sounds differ.
        for (size_t k = 0; k < clip->samples.size(); ++k)
            clip->samples[k] = 0.3f * std::sin(static_cast<float>(k) * 0.02f * static_cast<float>(s + 1));
        // Spreads the sounds evenly. The film's three over 100 frames land on indices 3, 36 and
        // 69; at 6 fps that is 5.5 s apart, so the 2 s sounds do not overlap.
        p->SetSoundToFrame(s * frames / sounds + 3, clip);
    }
    AppData::instance().SaveProject(p);
    return p;
}

// Input files and projects for all the benchmarks, built in an order that matters: the data
// directory is redirected, then the projects are made, then their files are copied, mixed and
// zipped. Benchmarks run one after another on the same instance, so they must not change the
// projects or the files named here.
struct Workload {
    fs::path root;
    std::shared_ptr<Project> film, archive;
    fs::path sequence;  // the film's pictures as img001.jpg ... for ffmpeg
    fs::path wav;       // the film's sound track, mixed once
    fs::path zip;       // the archive's archive, for the imports

    Workload() {
        // A new GUID in the name keeps two runs at the same time out of each other's files.
        root = fs::temp_directory_path() / ("cvx-bench-export-" + NewGuid());
        // Set before AppData is first used, so the projects are stored under the temporary root
        // and go away with it.
        Paths::SetDataDirOverride(root / "data");
        AppData::instance();
        // As many paintings as frames, so no two film frames share a picture; the archive below
        // repeats 25 paintings over its 500 frames.
        film = MakeProject(kMovieFrames, kMovieFrames, 3, "Film");
        archive = MakeProject(kArchiveFrames, 25, 3, "Archive");
        sequence = root / "sequence";
        fs::create_directories(sequence);
        for (int i = 0; i < film->frameCount(); ++i) {
            char name[32];
            // Numbered from 1: frame 0 becomes img001.jpg and frame 99 img100.jpg. Both ffmpeg
            // commands name the same img%03d.jpg pattern, so the three places have to change
            // together.
            std::snprintf(name, sizeof name, "img%03d.jpg", i + 1);
            fs::copy_file(film->runtimeProjectPath() / film->GetFrame(i)->colorImageFilename(), sequence / name);
        }
        // Mixed here, outside any timing, so the ffmpeg movie starts from a finished track.
        AudioClip mix = VideoExporter::CombineAudio(*film);
        wav = root / "mix.wav";
        WriteFileAtomic(wav, *EncodeWav(*mix));
        zip = ZipExporter::ExportProject(*archive).exportedVideoPath.value_or("");
        // The ffmpeg command gets kEncoderThreads as well, so changing the constant moves both
        // sides of the movie comparison.
        MobileMovieExporter::encoder().SetJobOptions({kDecodeThreads, kEncoderThreads});
    }
    ~Workload() {
        std::error_code ec;
        // The overload with an error code does not throw for a file that cannot be removed, which
        // matters in a destructor.
        fs::remove_all(root, ec);
    }
};

// The benchmarks call this before their timing loop, so the costly set-up is not counted. The
// workload is destroyed, and its files deleted, at exit.
Workload& Shared() {
    static Workload w;
    return w;
}

// The app's exporters on the engine, stepped as the app steps it.
template <class Done>
void RunFrames(const Done& done) {
    // Checked before each step, so a result that is already there costs nothing. The loop ends
    // only through done(), so an exporter has to call back on failure too. The half-millisecond
    // sleep leaves the processor to the export's own threads and is part of the measured time.
    while (!done()) {
        Engine::Instance().Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// One scene object carries both exporters. The pointer is kept for the whole run, so the object
// must stay in its scene.
GameObject* Holder() {
    static GameObject* holder = Engine::Instance().activeScene().CreateGameObject("Exporters");
    return holder;
}

void BM_ExportMovie(benchmark::State& state) {
    Workload& w = Shared();
    // Static, since the benchmark library may call this function more than once and a second
    // exporter should not be added.
    static VideoExporter* video = Holder()->AddComponent<VideoExporter>();
    for (auto _ : state) {
        // Stays empty until the callback runs, which is what RunFrames waits for; a new one each
        // pass forgets the previous result.
        std::optional<ExportResult> made;
        video->ExportProject(w.film, [&](const ExportResult& r) { made = r; });
        RunFrames([&] { return made.has_value(); });
        if (!made->success()) {
            state.SkipWithError("the movie export failed");
            return;
        }
        // Reading the size and deleting the file are left out of the time. The counter is
        // overwritten each pass, so the report shows the last movie's size.
        state.PauseTiming();
        state.counters["MB"] = static_cast<double>(fs::file_size(*made->exportedVideoPath)) / 1e6;
        fs::remove(*made->exportedVideoPath);
        state.ResumeTiming();
    }
}

void BM_MovieFfmpeg(benchmark::State& state) {
    Workload& w = Shared();
    const fs::path out = w.root / "ffmpeg.mp4";
    for (auto _ : state) {
        // The time includes starting the process. Mono at 44100 Hz matches the sounds MakeProject
        // makes, and +faststart has ffmpeg move the index to the front in a further pass that is
        // also timed.
        if (!Spawn({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-framerate", std::to_string(kFps), "-i",
                    (w.sequence / "img%03d.jpg").string(), "-i", w.wav.string(), "-c:v", "libx264", "-preset",
                    "veryfast", "-tune", "animation", "-crf", "18", "-threads", std::to_string(kEncoderThreads),
                    "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "1", "-ar", "44100", "-movflags", "+faststart",
                    out.string()})) {
            state.SkipWithError("ffmpeg failed (is it installed?)");
            return;
        }
        state.PauseTiming();
        state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
        fs::remove(out);
        state.ResumeTiming();
    }
}

// The fixed paths where the GIF benchmarks leave their results and PrintPsnrGain looks for them.
// Calling either builds the workload if nothing has yet.
fs::path OurGif() { return Shared().root / "ours.gif"; }
fs::path PeerGif() { return Shared().root / "ffmpeg.gif"; }

void BM_ExportGif(benchmark::State& state) {
    Workload& w = Shared();
    // The lambda runs once, so the component is added and its thread count set a single time,
    // before the first export.
    static GIFExporter* gif = [] {
        auto* g = Holder()->AddComponent<GIFExporter>();
        GifEncoderOptions options;
        options.maxThreads = kQuantizerThreads;
        g->SetEncoderOptions(options);
        return g;
    }();
    for (auto _ : state) {
        // Three states: no value while the export runs, an empty string when it failed, otherwise
        // the path of the GIF.
        std::optional<std::string> path;
        gif->ExportProject(w.film, [&](bool ok, const std::string& at) { path = ok ? at : ""; });
        RunFrames([&] { return path.has_value(); });
        if (path->empty()) {
            state.SkipWithError("the GIF export failed");
            return;
        }
        state.PauseTiming();
        // Moves the GIF instead of deleting it: each pass replaces the one before, and the last
        // stays for the PSNR. A rename needs both paths on the same filesystem.
        fs::rename(*path, OurGif());
        state.ResumeTiming();
    }
}

void BM_GifFfmpeg(benchmark::State& state) {
    Workload& w = Shared();
    for (auto _ : state)
        if (!Spawn({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-filter_threads",
                    std::to_string(kQuantizerThreads), "-framerate", std::to_string(kFps), "-i",
                    (w.sequence / "img%03d.jpg").string(), "-vf",
                    "scale=480:270:flags=area,split[a][b];[a]palettegen[p];[b][p]paletteuse", PeerGif().string()})) {
            state.SkipWithError("ffmpeg failed (is it installed?)");
            return;
        }
}

void BM_ExportZip(benchmark::State& state) {
    Workload& w = Shared();
    for (auto _ : state) {
        // Returns when the archive is done, so no engine steps are needed here.
        ExportResult r = ZipExporter::ExportProject(*w.archive);
        if (!r.success()) {
            state.SkipWithError("the archive export failed");
            return;
        }
    }
}

void BM_ZipPeer(benchmark::State& state) {
    Workload& w = Shared();
    const fs::path out = w.root / "peer.zip";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out);  // zip would update an existing archive
        state.ResumeTiming();
        // Started inside the project directory with \".\" as the source, so the archive holds
        // relative names and not the temporary path.
        if (!Spawn({"zip", "-0", "-q", "-r", out.string(), "."}, w.archive->runtimeProjectPath())) {
            state.SkipWithError("zip failed (is it installed?)");
            return;
        }
    }
}

void BM_ImportZip(benchmark::State& state) {
    Workload& w = Shared();
    for (auto _ : state) {
        const auto r = ProjectImporter::ImportFile(w.zip);
        if (!r.success()) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        // Removes the imported project so that copies do not pile up on the disk from pass to
        // pass.
        fs::remove_all(AppData::projectsPath() / r.projectId);
        state.ResumeTiming();
    }
}

void BM_UnzipPeer(benchmark::State& state) {
    Workload& w = Shared();
    const fs::path out = w.root / "unzipped";
    for (auto _ : state) {
        if (!Spawn({"unzip", "-q", w.zip.string(), "-d", out.string()})) {
            state.SkipWithError("unzip failed (is it installed?)");
            return;
        }
        state.PauseTiming();
        // unzip would stop to ask before overwriting files left by the pass before.
        fs::remove_all(out);
        state.ResumeTiming();
    }
}

// Real time, because the work happens on other threads or in child processes, which the main
// thread's processor time misses. The fixed iteration count becomes part of the reported name,
// which main has to spell out.
BENCHMARK(BM_ExportMovie)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MovieFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GifFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ZipPeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ImportZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnzipPeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The film's pictures as the GIF shows them: each halved twice.
std::vector<PictureData> GifReferences() {
    std::vector<PictureData> out;
    const Workload& w = Shared();
    for (const auto& frame : w.film->frames()) {
        Picture full = frame->LoadCompositeOrColorImage();
        // A 1920x1080 picture is taken at level 2, 480x270, the size the GIF is made at.
        const int level = GIFExporter::HalvingLevel(full->width(), full->height());
        PictureData reduced(full->LevelWidth(level), full->LevelHeight(level), PixelFormat::RGB24, false);
        const uint8_t* pixels = full->Level(level, true);
        // Copies the reduced level into a picture of its own: 480 * 270 * 3 = 388800 bytes.
        std::copy(pixels, pixels + full->LevelByteSize(level), reduced.pixels());
        out.push_back(std::move(reduced));
    }
    return out;
}

// Prints both scores and their difference; a positive gain means our GIF is closer to the
// pictures. Returns false if either GIF is absent, as when a benchmark filter skipped one of the
// pair.
bool PrintPsnrGain() {
    if (!fs::exists(OurGif()) || !fs::exists(PeerGif())) return false;
    const auto references = GifReferences();
    const double ours = MeanPsnr(DecodeShownFrames(OurGif().string()), references);
    const double peer = MeanPsnr(DecodeShownFrames(PeerGif().string()), references);
    std::printf("export gif psnr: ours %.2f dB (%ju KB), ffmpeg %.2f dB (%ju KB)\n", ours,
                static_cast<uintmax_t>(fs::file_size(OurGif()) / 1024), peer,
                static_cast<uintmax_t>(fs::file_size(PeerGif()) / 1024));
    std::printf("figure export_gif_psnr_gain_db %.2f\n", ours - peer);
    return true;
}

}  // namespace
}  // namespace cvx::bench

int main(int argc, char** argv) {
    cvx::Log::SetStderrLevel(cvx::LogLevel::Warning);
    using cvx::bench::Comparison;
    // The endings the benchmark library adds for Iterations and UseRealTime. They must match the
    // registrations above, or the comparisons find no result under these names.
    const std::string it3 = "/iterations:3/real_time", it5 = "/iterations:5/real_time";
    int code = cvx::bench::RunWithRatios(
        argc, argv,
        {Comparison{"export_movie_vs_ffmpeg", "BM_ExportMovie" + it3, "BM_MovieFfmpeg" + it3},
         Comparison{"export_gif_vs_ffmpeg", "BM_ExportGif" + it3, "BM_GifFfmpeg" + it3},
         Comparison{"export_zip_vs_zip", "BM_ExportZip" + it5, "BM_ZipPeer" + it5},
         Comparison{"import_zip_vs_unzip", "BM_ImportZip" + it5, "BM_UnzipPeer" + it5}});
    // Runs after the benchmarks because they make the GIFs. A missing figure turns the exit code
    // to 1 even when the ratios succeeded.
    if (!cvx::bench::PrintPsnrGain()) {
        std::fprintf(stderr, "figure export_gif_psnr_gain_db: the GIFs could not be made or measured\n");
        code = 1;
    }
    return code;
}
