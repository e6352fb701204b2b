#pragma once
// A device camera on scripted studio pictures and the manual clock: the test
// hands out pictures one at a time (each the synthetic studio scene at the
// script's size), waits until the capture thread has delivered them and then
// runs a frame, so what a frame sees never depends on the machine's speed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "common/TempDataDir.h"
#include "imaging/DeviceCamera.h"
#include "imaging/KeyingMaterials.h"
#include "imaging/MissingBackgroundReport.h"
#include "model/DebugSettings.h"
#include "platform/camera/CameraTexture.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/desktop/Permissions.h"
#include "platform/gpu/RenderTexturePool.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace cvx::test {

struct StudioScript {
    std::atomic<int> permits{0};
    std::atomic<int> width{1280};
    std::atomic<int> height{720};
};

class ScriptedStudioSource final : public FrameSource {
public:
    explicit ScriptedStudioSource(std::shared_ptr<StudioScript> script) : m_script(std::move(script)) {}
    bool Open(std::string&) override { return true; }
    Result Next(Picture& into, std::string&) override {
        while (m_script->permits.load() <= 0)
            if (!SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1))) return Result::Stopped;
        --m_script->permits;
        into->Reinitialize(m_script->width, m_script->height, PixelFormat::RGB24, false);
        SyntheticStudio::Render(m_next++, *into);
        return Result::Delivered;
    }

private:
    std::shared_ptr<StudioScript> m_script;
    int64_t m_next = 0;
};

class CameraRig : public EngineTest {
protected:
    CameraRig() {
        Screen::Set(1920, 1080, 96);
        Permissions::ClearTestOverrides();
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
        MissingBackgroundReport::Reset();
        DebugSettings::instance() = DebugSettings{};
        devices = {{"Back camera", {CameraSourceKind::Synthetic, {}}, false}};
        DeviceCamera::SetBackendForTests(DeviceCamera::Backend{
            [this] { return devices; },
            [this](const CameraDevice& device, int w, int h, int fps) {
                opened.push_back(device.name + " " + std::to_string(w) + "x" + std::to_string(h) + "@" +
                                 std::to_string(fps));
                auto s = script;
                return std::make_unique<CameraTexture>(device.name,
                                                       [s] { return std::make_unique<ScriptedStudioSource>(s); });
            },
            [this](const CameraDevice& device) -> std::unique_ptr<CameraControls> {
                return makeControls ? makeControls(device) : nullptr;
            }});
        // The platform's per-frame polls, as the app world installs them.
        engine().AddHook(FrameStage::Poll, [] {
            CameraTexture::UpdateAll();
            Permissions::DispatchAnswers();
        });
        // The first frame has no duration: start the clock with it.
        Frame();
    }
    ~CameraRig() override {
        Engine::Reset();
        DeviceCamera::SetBackendForTests(std::nullopt);
        Permissions::ClearTestOverrides();
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
        MissingBackgroundReport::Reset();
        DebugSettings::instance() = DebugSettings{};
        Screen::Set(1920, 1080, 96);
    }

    // A camera component with its preview image and fitter, as the layout
    // builds it, under `parent` (none: a scene root).
    DeviceCamera* MakeCamera(GameObject* parent = nullptr) {
        engine().BeginBuild();
        GameObject* go = parent ? parent->CreateChild("DeviceCamera") : engine().activeScene().CreateGameObject("DeviceCamera");
        auto* rt = go->AddComponent<RectTransform>();
        rt->setSizeDelta({1072, 720});
        auto* output = go->AddComponent<RawImage>();
        auto* fitter = go->AddComponent<AspectRatioFitter>();
        auto* camera = go->AddComponent<DeviceCamera>();
        camera->_output = output;
        camera->_aspectFitter = fitter;
        engine().EndBuild(go);
        return camera;
    }

    // One more picture from the capture thread, then a frame.
    void FrameWithPicture(DeviceCamera& camera, double dt = 1.0 / 30.0) {
        Deliver(camera);
        Frame(dt);
    }
    void Deliver(DeviceCamera& camera) {
        const CameraTexture* texture = camera.cameraTexture();
        ASSERT_NE(texture, nullptr);
        const int64_t before = texture->stats().picturesDelivered;
        ++script->permits;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (texture->stats().picturesDelivered <= before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GT(texture->stats().picturesDelivered, before);
    }
    // Started and shown its first real picture: configured.
    void StartReady(DeviceCamera& camera, Int2 desired = {1280, 720}) {
        camera.StartCamera(desired);
        FrameWithPicture(camera);
        ASSERT_TRUE(camera.isConfigured());
    }

    TempDataDir data;
    std::shared_ptr<StudioScript> script = std::make_shared<StudioScript>();
    std::vector<CameraDevice> devices;
    std::vector<std::string> opened;
    // The settings of the opened camera; none: a camera without settings.
    std::function<std::unique_ptr<CameraControls>(const CameraDevice&)> makeControls;
};

}  // namespace cvx::test
