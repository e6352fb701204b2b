// Undoing the delete of 1,000 frames of a 2,000-frame project (each with its
// picture and thumbnail, every fourth with a sound): the files come back
// from the project's trash by rename and the description is saved once.
// Its peer is the delete it takes back, on the same project and files.
// And the memory a step of history holds on that project: 200 steps that
// each move one frame, against the same states kept as whole lists of
// frame states.
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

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

size_t HeapInUse() { return mallinfo2().uordblks; }

// Kilobytes of heap per step: ours (runs shared between steps) and the
// whole lists a step kept before.
std::pair<double, double> HistoryStepKilobytes() {
    constexpr int kSteps = 200;
    auto project = MakeProject();
    using FrameState = cvx::Project::EditState::FrameState;
    std::vector<std::vector<FrameState>> wholeLists;
    wholeLists.reserve(kSteps);
    size_t ours = 0, whole = 0;
    {
        cvx::EditHistory history(project, kSteps);
        for (int step = 0; step < kSteps; ++step) {
            const int from = (step * 37) % kFrames, to = (step * 91 + 5) % kFrames;
            const size_t heap = HeapInUse();
            history.Record({"STEP_MOVE_FRAMES", 1}, [&](cvx::Project& p) { p.MoveFrame(from, to); });
            ours += HeapInUse() - heap;
            const size_t heapWhole = HeapInUse();
            std::vector<FrameState> list;
            list.reserve(static_cast<size_t>(project->frameCount()));
            for (const auto& f : project->frames()) list.push_back({f, f->soundId(), f->soundDuration(), f->backgroundId()});
            wholeLists.push_back(std::move(list));
            whole += HeapInUse() - heapWhole;
        }
    }
    return {static_cast<double>(ours) / kSteps / 1024, static_cast<double>(whole) / kSteps / 1024};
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
    const auto [ours, whole] = HistoryStepKilobytes();
    std::printf("figure undo_step_memory_kb %.2f\n", ours);
    std::printf("about undo_step_memory_kb heap a step of history holds on a 2,000-frame project (each step moves "
                "one frame); the same states kept as whole lists take %.1f KB a step\n",
                whole);
    std::filesystem::remove_all(DataDir());
    return rc;
}
