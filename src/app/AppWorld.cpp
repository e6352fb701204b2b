#include "app/AppWorld.h"

#include "model/AnalyticsManager.h"
#include "model/SaveHook.h"
#include "platform/audio/AudioOutput.h"
#include "platform/camera/CameraTexture.h"
#include "platform/engine/Engine.h"
#include "platform/os/FilePicker.h"
#include "platform/os/Permissions.h"
#include "platform/render/RenderSurface.h"

namespace cvx {

namespace {
Engine::HookId g_drawHook = 0;
Engine::HookId g_pollHook = 0;
}

void StartAppWorld() {
    Engine& engine = Engine::Instance();
    AnalyticsManager::InitStepOne();
    // Settings and statistics are saved whenever the app loses focus or quits.
    SaveHook::instance();
    // Devices hand over what their threads gathered, before any component runs.
    g_pollHook = engine.AddHook(FrameStage::Poll, [] {
        CameraTexture::UpdateAll();
        AudioOutput::Poll();
        Permissions::DispatchAnswers();
        FilePicker::Shared().Poll();
    });
    // Until the app's screens arrive the frame is the background colour.
    g_drawHook = engine.AddHook(FrameStage::Render, [] {
        if (RenderSurface* s = RenderSurface::Current()) s->Clear({0.96f, 0.93f, 0.88f, 1.0f});
    });
}

void StopAppWorld() {
    AudioOutput::Shutdown();
    Engine::Instance().RemoveHook(g_drawHook);
    Engine::Instance().RemoveHook(g_pollHook);
    g_drawHook = g_pollHook = 0;
}

}  // namespace cvx
