// The projects list with 500 projects of 50 frames each: opening it (the
// scene built, the first frame run with the thumbnails in view loaded, and
// drawn by the software renderer at 1920x1080), and one frame of scrolling
// it. Figures only: no other program shows this list.
#include <cmath>
#include <filesystem>
#include <memory>

#include "common/RatioMain.h"
#include "model/AppData.h"
#include "platform/engine/Engine.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "scenes/DialogLayout.h"
#include "scenes/ProjectsListLayout.h"
#include "scenes/StartupObjects.h"
#include "shell/ProjectsList.h"

namespace cvx::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 500, kFrames = 50;

struct Library {
    fs::path root;
    std::unique_ptr<RenderSurface> surface;
    std::unique_ptr<UiRenderer> renderer;

    Library() {
        root = fs::temp_directory_path() / ("cvx-bench-list-" + NewGuid());
        Paths::SetDataDirOverride(root);
        AppData::instance();
        // One project by the store, its directory copied: the directory
        // name is the id, so each copy is a project of its own.
        auto p = std::make_shared<Project>();
        p->setTitle("A film of fifty photos");
        for (int i = 0; i < kFrames; ++i) {
            Picture picture = CreatePicture(320, 240, PixelFormat::RGB24, false);
            for (size_t k = 0; k < picture->buffer().size(); ++k)
                picture->buffer()[k] = static_cast<uint8_t>((k * 7 + static_cast<size_t>(i) * 13) & 0xFF);
            CameraFrame capture;
            capture.color = picture;
            p->InsertNewFrame(capture, -1);
        }
        p->GetFrame(0)->LoadThumbnailExpensive().Destroy();  // made once, as the photos editor does
        for (int i = 1; i < kProjects; ++i)
            fs::copy(p->runtimeProjectPath(), AppData::projectsPath() / NewGuid(), fs::copy_options::recursive);
        AppData::instance().LoadAllProjects();

        Engine::Reset(std::make_shared<ManualClock>());
        surface = RenderSurface::CreateOffscreen(1920, 1080);
        RenderSurface::SetCurrent(surface.get());
        Screen::Set(1920, 1080, 96);
        renderer = std::make_unique<UiRenderer>(*surface);
        renderer->InstallTextMetrics();
        Engine& engine = Engine::Instance();
        engine.activeScene().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        layouts::RegisterTemplates();
        engine.RegisterTemplate(layouts::kProjectCellTemplate, layouts::BuildProjectCell);
        engine.Instantiate(layouts::kDialogTemplate, nullptr);
    }
    ~Library() {
        Engine::Reset();
        renderer.reset();
        UiRenderer::RemoveTextMetrics();
        RenderSurface::SetCurrent(nullptr);
        surface.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Draw() {
        surface->Clear({0.96f, 0.93f, 0.88f, 1});
        renderer->Draw();
    }
};

Library& Shared() {
    static Library library;
    return library;
}

void BM_OpenProjectsList(benchmark::State& state) {
    Library& library = Shared();
    Engine& engine = Engine::Instance();
    for (auto _ : state) {
        layouts::BuildProjectsListScene(engine.activeScene());
        engine.Step();
        library.Draw();
        state.PauseTiming();
        GameObject* list = engine.activeScene().FindPath("ProjectsList");
        if (!list || list->GetComponentInChildren<ProjectsList>()->cells().size() != kProjects) {
            state.SkipWithError("the list is not complete");
            return;
        }
        engine.DestroyImmediate(list);
        state.ResumeTiming();
    }
}

void BM_ScrollProjectsList(benchmark::State& state) {
    Library& library = Shared();
    Engine& engine = Engine::Instance();
    layouts::BuildProjectsListScene(engine.activeScene());
    engine.Step();
    ProjectsList* list = engine.activeScene().FindPath("ProjectsList/List")->GetComponent<ProjectsList>();
    float position = 1;
    for (auto _ : state) {
        // A steady scroll down the list, a few pixels a frame, and back up.
        position -= 0.0004f;
        if (position < 0) position = 1;
        list->m_scrollRect->setVerticalNormalizedPosition(position);
        engine.Step();
        library.Draw();
    }
    engine.DestroyImmediate(engine.activeScene().FindPath("ProjectsList"));
}

BENCHMARK(BM_OpenProjectsList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ScrollProjectsList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
}  // namespace cvx::bench

int main(int argc, char** argv) {
    cvx::Log::SetStderrLevel(cvx::LogLevel::Warning);
    cvx::bench::Shared();
    return cvx::bench::RunWithRatios(
        argc, argv, {},
        {{"projects_list_open_500_ms", "BM_OpenProjectsList/iterations:10/real_time"},
         {"projects_list_scroll_frame_ms", "BM_ScrollProjectsList/iterations:600/real_time"}});
}
