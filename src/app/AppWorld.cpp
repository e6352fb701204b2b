#include "app/AppWorld.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"

namespace cvx {

namespace {
Engine::HookId g_drawHook = 0;
}

void StartAppWorld() {
    Engine& engine = Engine::Instance();
    // Until the app's screens arrive the frame is the background colour.
    g_drawHook = engine.AddHook(FrameStage::Render, [] {
        if (RenderSurface* s = RenderSurface::Current()) s->Clear({0.96f, 0.93f, 0.88f, 1.0f});
    });
}

void StopAppWorld() {
    Engine::Instance().RemoveHook(g_drawHook);
    g_drawHook = 0;
}

}  // namespace cvx
