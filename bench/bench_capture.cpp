// Shutter to thumbnail on the strip at 1080p: the photos editor of the real
// edit scene takes a picture from the synthetic studio camera at
// 1920×1080 (crop, read-back, the colour JPEG, the project file, the
// thumbnail made, saved and cached, the new cell) and the next frame shows
// the cell with its thumbnail. The peer is the least any shutter must do
// with the same picture: encode it and a thumbnail as JPEG files with the
// same codec, written to the same disk; no app does less, so the ratio is
// our pipeline's overhead over that floor.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "common/RatioMain.h"
#include "editing/PhotosEditor.h"
#include "model/AppData.h"
#include "model/FrameOperations.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/CameraTexture.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/engine/Engine.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Paths.h"
#include "platform/desktop/Permissions.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "scenes/SceneLayouts.h"
#include "scenes/StartupObjects.h"
#include "shell/LoadBeforeScenes.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"

namespace {

using namespace cvx;
namespace fs = std::filesystem;

struct World {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fs::path dir;
    PhotosEditor* photos = nullptr;
    DeviceCamera* camera = nullptr;

    World() {
        char tmpl[] = "/tmp/clayvoxen-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        Paths::SetDataDirOverride(dir);
        Screen::Set(1920, 1080, 96);
        Engine::Reset(clock);
        Engine& engine = Engine::Instance();
        engine.AddHook(FrameStage::Poll, [] {
            CameraTexture::UpdateAll();
            Permissions::DispatchAnswers();
        });
        CameraSetting::SetSource(CameraSource{CameraSourceKind::Synthetic, {}});
        GameObject* events = engine.activeScene().CreateGameObject("EventSystem");
        events->AddComponent<EventSystem>();
        engine.DontDestroyOnLoad(events);
        layouts::RegisterTemplates();
        layouts::RegisterScenes();
        LoadBeforeScenes::AtStart();
        auto project = std::make_shared<Project>();
        project->setDesiredAspectRatio({16, 9});
        project->setDesiredCameraFrameSize({1920, 1080});
        RuntimeSession::PrepareForOpeningProject(project, EEditMode::Photos);
        engine.LoadSceneAsync(SceneNames::kEditProject);
        for (int i = 0; i < 3; ++i) Frame();
        GameObject* root = engine.activeScene().FindPath("EditProject");
        photos = root->FindPath("PhotosEditor")->GetComponent<PhotosEditor>();
        camera = root->FindPath("Camera/Picture/DeviceCamera")->GetComponent<DeviceCamera>();
        // The camera opens and delivers on its own thread, in real time.
        for (int i = 0; i < 600 && !camera->isConfigured(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frame();
        }
    }
    ~World() {
        Engine::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        Engine::Instance().Step();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_ShutterToStrip1080p(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.camera->isConfigured()) {
        state.SkipWithError("the camera did not start");
        return;
    }
    const auto& project = RuntimeSession::currentProject();
    for (auto _ : state) {
        const int before = project->frameCount();
        w.photos->OnTakePictureClicked();
        w.Frame();
        if (project->frameCount() != before + 1) state.SkipWithError("no frame was taken");
    }
}

void BM_EncodePictureAndThumbnail1080p(benchmark::State& state) {
    World& w = TheWorld();
    Picture picture = CreatePicture(1920, 1080, PixelFormat::RGB24, false);
    SyntheticStudio::Render(7, *picture);
    const fs::path out = w.dir / "peer";
    fs::create_directories(out);
    int n = 0;
    for (auto _ : state) {
        const auto color = JpegCodec::Encode(*picture, 90);
        Picture thumb = FrameOperations::GenerateThumbnail(picture, 256);
        const auto small = JpegCodec::Encode(*thumb, 90);
        const std::string name = std::to_string(n++);
        std::ofstream(out / (name + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(color->data()), static_cast<std::streamsize>(color->size()));
        std::ofstream(out / (name + "-t.jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(small->data()), static_cast<std::streamsize>(small->size()));
    }
}

BENCHMARK(BM_ShutterToStrip1080p)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_EncodePictureAndThumbnail1080p)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    TheWorld();
    return cvx::bench::RunWithRatios(argc, argv,
                                     {{"capture_to_strip_vs_encode_floor", "BM_ShutterToStrip1080p/iterations:40",
                                       "BM_EncodePictureAndThumbnail1080p/iterations:40"}},
                                     {{"capture_to_strip_1080p_ms", "BM_ShutterToStrip1080p/iterations:40"}});
}
