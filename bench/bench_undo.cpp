// Undoing the delete of 1,000 frames of a 2,000-frame project (each with its
// picture and thumbnail, every fourth with a sound): the files come back
// from the project's trash by rename and the description is saved once.
// Its peer is the delete it takes back, on the same project and files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/RatioMain.h"
#include "editing/EditHistory.h"
#include "editing/FrameEdit.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/serialization/StoredReader.h"

namespace {

constexpr int kFrames = 2000;
constexpr int kDeleted = 1000;

std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}

void Touch(const std::filesystem::path& file) { std::ofstream(file) << 'x'; }

std::shared_ptr<cvx::Project> MakeProject() {
    std::string text = "{\"$id\":0,\"$type\":\"0|Project\",\"m_frames\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":" +
                       std::to_string(kFrames) + ",\"$rcontent\":[";
    for (int f = 0; f < kFrames; ++f)
        text += std::string(f ? "," : "") + "{\"$id\":" + std::to_string(f + 2) + ",\"$type\":\"2|F\",\"m_imageId\":\"" +
                cvx::Project::GenerateNewId() + ".jpg\"" +
                (f % 4 == 0 ? ",\"m_soundId\":\"" + cvx::Project::GenerateNewId() + ".wav\",\"m_soundDuration\":0.5" : "") +
                "}";
    text += "]},\"m_fps\":5}";
    auto project = cvx::Project::Read(cvx::StoredDocument::Parse(text)->root());
    project->ChangeId(cvx::Project::GenerateNewId());
    const auto dir = project->runtimeProjectPath();
    std::filesystem::create_directories(dir);
    for (const auto& f : project->frames()) {
        Touch(dir / f->colorImageFilename());
        Touch(dir / f->thumbFilename());
        if (f->hasSound()) Touch(dir / *f->soundId());
    }
    project->SaveInfo();
    return cvx::Project::LoadFromFile(dir);
}

const cvx::FrameEdit kDelete = cvx::FrameEdit::Delete({kFrames / 4, kFrames / 4 + kDeleted - 1});

void BM_UndoDelete1000(benchmark::State& state) {
    auto project = MakeProject();
    cvx::EditHistory history(project);
    for (auto _ : state) {
        state.PauseTiming();
        history.Record({"STEP_DELETE_FRAMES", kDeleted}, [](cvx::Project& p) { cvx::ApplyFrameEdit(p, kDelete); });
        state.ResumeTiming();
        if (!history.Undo()) state.SkipWithError("undo failed");
    }
    if (project->frameCount() != kFrames) state.SkipWithError("frames missing");
}

// The delete itself, through the same history: its files go to the trash.
void BM_Delete1000(benchmark::State& state) {
    auto project = MakeProject();
    cvx::EditHistory history(project);
    for (auto _ : state) {
        history.Record({"STEP_DELETE_FRAMES", kDeleted}, [](cvx::Project& p) { cvx::ApplyFrameEdit(p, kDelete); });
        state.PauseTiming();
        if (!history.Undo()) state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

BENCHMARK(BM_UndoDelete1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
    std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-bench-XXXXXX").string();
    DataDir() = ::mkdtemp(tmpl.data());
    cvx::Paths::SetDataDirOverride(DataDir());
    const int rc = cvx::bench::RunWithRatios(
        argc, argv,
        {{"undo_vs_delete_1000", "BM_UndoDelete1000", "BM_Delete1000",
          "the delete of the same 1,000 frames that the undo takes back"}},
        {{"undo_delete_1000_ms", "BM_UndoDelete1000",
          "undo of deleting 1,000 of 2,000 frames (files back from the trash, one save); goal under 50 ms"}});
    std::filesystem::remove_all(DataDir());
    return rc;
}
