// Loading the project library against merely reading its description files,
// both spread over the same worker pool (the same thread count), on all the
// cores the process may use and on one.
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/RatioMain.h"
#include "model/AppData.h"
#include "platform/core/WorkerPool.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/serialization/StoredReader.h"

namespace {

constexpr int kProjects = 1000;
constexpr int kFramesPerProject = 50;

std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}

// 1,000 projects of 50 frames each, half of them with sounds, a clipboard
// and a title, written the way the app writes them.
void MakeLibrary() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-bench-XXXXXX").string();
    DataDir() = ::mkdtemp(tmpl.data());
    cvx::Paths::SetDataDirOverride(DataDir());
    for (int i = 0; i < kProjects; ++i) {
        // A compact description, read by the app and written back in its own layout.
        std::string text = "{\"$id\":0,\"$type\":\"0|Project\",\"m_frames\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":" +
                           std::to_string(kFramesPerProject) + ",\"$rcontent\":[";
        for (int f = 0; f < kFramesPerProject; ++f)
            text += std::string(f ? "," : "") + "{\"$id\":" + std::to_string(f + 2) + ",\"$type\":\"2|F\",\"m_imageId\":\"" +
                    cvx::Project::GenerateNewId() + ".jpg\"" +
                    (f % 2 ? ",\"m_soundId\":\"" + cvx::Project::GenerateNewId() + ".wav\",\"m_soundDuration\":1.25" : "") + "}";
        text += "]},\"m_clipboard\":{\"$id\":60,\"$type\":\"1|L\",\"$rlength\":0,\"$rcontent\":[]},\"m_fps\":5,"
                "\"m_title\":\"Film " + std::to_string(i) + "\",\"m_lastEditedTime\":" + std::to_string(5249201342178426880LL + i) +
                ",\"m_desiredAspectRatio\":{\"$type\":\"3|I\",\"x\":16,\"y\":9},"
                "\"m_desiredCameraFrameSize\":{\"$type\":3,\"x\":1024,\"y\":768},"
                "\"m_customBackgroundIds\":{\"$id\":61,\"$type\":\"4|S\",\"$rlength\":0,\"$rcontent\":[]}}";
        auto project = cvx::Project::Read(cvx::StoredDocument::Parse(text)->root());
        project->ChangeId(cvx::Project::GenerateNewId());
        std::filesystem::create_directories(project->runtimeProjectPath());
        project->SaveInfo();
    }
}

// What the app pays at start: the first use of the app data loads the library.
void BM_LoadAllProjects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        cvx::AppData::ResetDomain();  // the old library is freed outside the timing
        state.ResumeTiming();
        benchmark::DoNotOptimize(cvx::AppData::instance().projects().size());
    }
    if (cvx::AppData::instance().projects().size() != kProjects) state.SkipWithError("projects missing");
}

// A reload while a library is loaded also frees the old one.
void BM_ReloadAllProjects(benchmark::State& state) {
    for (auto _ : state) cvx::AppData::instance().ReloadAllProjects();
}

void BM_ReadProjectFiles(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::filesystem::path> dirs;
        for (const auto& dir : std::filesystem::directory_iterator(cvx::AppData::projectsPath()))
            dirs.push_back(dir.path());
        std::vector<size_t> bytes(dirs.size());
        cvx::ParallelFor(dirs.size(), [&](size_t i) { bytes[i] = cvx::ReadFileBytes(dirs[i] / "project.json")->size(); });
        benchmark::DoNotOptimize(bytes.data());
    }
}

// A 4 MB description of 400,000 "$iref" references to earlier objects:
// resolving them must stay linear. The peer parses the same text as plain
// JSON, which leaves references unresolved strings.
const std::string& ReferenceHeavyText() {
    static const std::string text = [] {
        std::string t = "{\"$id\":0,\"$type\":\"0|P\",\"objects\":[";
        for (int i = 1; i <= 1000; ++i) t += (i > 1 ? "," : "") + std::string("{\"$id\":") + std::to_string(i) + "}";
        t += "],\"refs\":[";
        for (int i = 0; i < 400000; ++i) t += (i ? ",\"$iref:" : "\"$iref:") + std::to_string(1 + i % 1000) + "\"";
        return t + "]}";
    }();
    return text;
}

void BM_ParseManyReferences(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cvx::StoredDocument::Parse(ReferenceHeavyText()).has_value());
}

void BM_ParseManyReferencesAsPlainJson(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(ReferenceHeavyText()).size());
}

BENCHMARK(BM_LoadAllProjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyReferencesAsPlainJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAllProjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const bool pinned = cvx::bench::PinnedCores() > 0;
    cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
    MakeLibrary();
    const int rc = cvx::bench::RunWithRatios(
        argc, argv, {{"store_load_vs_read", "BM_LoadAllProjects", "BM_ReadProjectFiles",
                      "reading the 1,000 project.json files on the same worker pool, without parsing"},
                     {"store_references_vs_json", "BM_ParseManyReferences", "BM_ParseManyReferencesAsPlainJson",
                      "nlohmann-json parsing the same document without resolving references"}});
    std::filesystem::remove_all(DataDir());
    if (pinned) return rc;
    return cvx::bench::RunAgainOnCores(1, argv) | rc;
}
