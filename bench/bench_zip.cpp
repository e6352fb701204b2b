// Archiving a project directory of 200 frame pictures: our zip writer
// against Info-ZIP's zip on the same directory, in the same run, both on one
// thread. Two pairs of equal work: ours storing the JPEGs against
// `zip -r -q -n .jpg:.mp4:.wav` (what a user runs for the same archive; the
// fixture holds no sound or movie, so both deflate only project.json), and
// ours deflating everything against plain `zip -r -q`.
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/RatioMain.h"
#include "platform/archive/ZipCreate.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 200;
constexpr int kWidth = 1280, kHeight = 720;

// A temp directory holding the project, made once, removed at exit.
struct ProjectFixture {
    // The benchmarks write their archives into root, beside project and not inside it, so no
    // archive ends up in its own input or in the byte count.
    fs::path root, project;
    uint64_t projectBytes = 0;

    // The order matters: the directory must exist before the pictures and the JSON are written,
    // and sizes are summed last so that both count. mkdtemp replaces the X's in pattern itself,
    // which is why pattern holds the real path afterwards.
    ProjectFixture() {
        std::string pattern = (fs::temp_directory_path() / "cvx-bench-zip-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        project = root / "project";
        fs::create_directory(project);
        WritePictures();
        WriteProjectJson();
        for (const auto& e : fs::directory_iterator(project)) projectBytes += e.file_size();
    }
    ~ProjectFixture() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The name depends on i alone, so the picture files and the JSON agree without sharing a list.
    // For i = 7 it ends in "9e07-000000000007"; the 36 characters and the terminator fit in id.
    static std::string FrameId(int i) {
        char id[40];
        std::snprintf(id, sizeof id, "5b0c2f1e-7a3d-4c11-9e%02d-%012d", i % 100, i);
        return id;
    }

    // Camera-like frames: a lit backdrop, a moving figure and sensor noise
    // whose strength varies, so the JPEGs spread over 150-400 KB.
    void WritePictures() {
        tjhandle tj = tjInitCompress();
        std::vector<unsigned char> rgb(size_t{kWidth} * kHeight * 3);
        // The fixed seed makes the generator yield the same sequence on every run.
        std::mt19937 random(7);
        for (int i = 0; i < kPictures; ++i) {
            // Strength runs from 6 to 23: frame 0 gets 6, frame 1 gets 19, frame 2 gets 14.
            const int noise = 6 + (i * 13) % 18;
            std::uniform_int_distribution<int> jitter(-noise, noise);
            // The centre stays within 200 to 1079, so the disc of radius 150 never leaves the
            // picture sideways.
            const int cx = 200 + (i * 7) % 880, cy = 360;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool figure = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 150 * 150;
                    int base[3] = {figure ? 180 : 40 + y / 8, figure ? 90 : 170 - x / 16, figure ? 60 : 60 + x / 20};
                    unsigned char* px = &rgb[(size_t(y) * kWidth + size_t(x)) * 3];
                    for (int c = 0; c < 3; ++c) {
                        int v = base[c] + jitter(random);
                        // With the present colours and noise v stays within 17 to 203; the clamp
                        // matters once either is widened, as the cast would wrap.
                        px[c] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
                    }
                }
            unsigned char* jpeg = nullptr;
            unsigned long size = 0;
            // A null buffer lets TurboJPEG allocate the output, so each picture's buffer has to go
            // back through tjFree. Pitch 0 means rows without padding, as rgb is laid out.
            if (tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) != 0)
                std::abort();
            std::ofstream(project / (FrameId(i) + ".jpg"), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
            tjFree(jpeg);
        }
        tjDestroy(tj);
    }

    void WriteProjectJson() {
        std::string json = "{\"m_id\":\"8d7e6f5a-0000-4000-8000-000000000000\",\"m_fps\":12,\"m_frames\":[";
        for (int i = 0; i < kPictures; ++i)
            json += std::string(i ? "," : "") + "{\"m_id\":\"" + FrameId(i) + ".jpg\",\"m_backgroundId\":\"\"}";
        json += "]}";
        std::ofstream(project / "project.json", std::ios::binary) << json;
    }
};

ProjectFixture& Fixture() {
    static ProjectFixture fixture;
    return fixture;
}

// Throughput counts source bytes, not archive bytes, so writers that compress differently stay
// comparable. The archive of the last iteration must still be on disk, since its size is read
// here.
void ReportThroughput(benchmark::State& state, const fs::path& archive) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Fixture().projectBytes));
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(archive)) / 1e6;
}

void RunOurs(benchmark::State& state, cvx::ZipCompression compression) {
    const fs::path archive = Fixture().root / "ours.zip";
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts without an archive, and deleting the old one is not timed.
        fs::remove(archive);
        state.ResumeTiming();
        cvx::ArchiveStatus status = cvx::CreateZipFromDirectory(Fixture().project, archive, {compression});
        if (!status) state.SkipWithError(status.message().c_str());
    }
    ReportThroughput(state, archive);
}

void BM_ZipOurs(benchmark::State& state) { RunOurs(state, cvx::ZipCompression::Auto); }
void BM_ZipOursDeflateAll(benchmark::State& state) { RunOurs(state, cvx::ZipCompression::DeflateAll); }

// The peer's command line: cd PROJECT && zip -r -q [-n SUFFIXES] ARCHIVE .
void RunPeer(benchmark::State& state, const char* storedSuffixes) {
    const fs::path archive = Fixture().root / "peer.zip";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(archive);  // zip would update an existing archive
        state.ResumeTiming();
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(Fixture().project.c_str()) != 0) ::_exit(127);
            if (storedSuffixes)
                ::execlp("zip", "zip", "-r", "-q", "-n", storedSuffixes, archive.c_str(), ".",
                         static_cast<char*>(nullptr));
            else
                ::execlp("zip", "zip", "-r", "-q", archive.c_str(), ".", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("zip failed");
    }
    ReportThroughput(state, archive);
}

void BM_ZipPeerStoringMedia(benchmark::State& state) { RunPeer(state, ".jpg:.mp4:.wav"); }
void BM_ZipPeerDeflateAll(benchmark::State& state) { RunPeer(state, nullptr); }

BENCHMARK(BM_ZipOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipOursDeflateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipPeerStoringMedia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipPeerDeflateAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Fixture();  // built before any timing
    return cvx::bench::RunWithRatios(argc, argv,
                                     {{"zip_vs_zip", "BM_ZipOurs", "BM_ZipPeerStoringMedia",
                                       "Info-ZIP zip -r -q -n .jpg:.mp4:.wav, one thread: JPEGs stored, as ours"},
                                      {"zip_deflate_all_vs_zip", "BM_ZipOursDeflateAll", "BM_ZipPeerDeflateAll",
                                       "Info-ZIP zip -r -q, one thread: every entry deflated, as ours here"}});
}
