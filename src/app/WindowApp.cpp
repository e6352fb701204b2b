#include "app/WindowApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/AppWorld.h"
#include "platform/engine/Engine.h"
#include "platform/os/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/Screen.h"

namespace cvx {

int RunWindowApp() {
    auto window = RenderSurface::CreateWindow("Clayvoxen", 1280, 720);
    if (!window) {
        std::fprintf(stderr,
                     "clayvoxen: no display is available (%s).\n"
                     "Without one, run headless: clayvoxen --screenshot FILE.png, or clayvoxen --script FILE.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    RenderSurface::SetCurrent(window.get());
    StartAppWorld();
    Engine& engine = Engine::Instance();
    auto input = std::make_unique<WindowInput>(*window);
    // Frames run at the target rate; only those that change the picture are
    // drawn and presented.
    DrawOnlyOnChange(true);
    uint64_t eventsSeen = 0;
    bool keptAwake = false;  // the window lets the screen sleep at first
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (input->Pump() && !engine.quitRequested()) {
        if (input->eventCount() != eventsSeen) {
            eventsSeen = input->eventCount();
            RequestRedraw();
        }
        engine.Step();
        if (FrameWasDrawn()) window->Present();
        if (Screen::keptAwake() != keptAwake) {
            keptAwake = Screen::keptAwake();
            if (keptAwake)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }
        // Vsync paces the loop where the driver has it; otherwise wait out
        // the rest of the frame at the target rate.
        const int target = std::max(1, Time::targetFrameRate());
        const uint64_t now = SDL_GetPerformanceCounter();
        const double spent = static_cast<double>(now - last) / ticksPerSecond;
        const double frame = 1.0 / target;
        if (spent < frame) SDL_Delay(static_cast<uint32_t>((frame - spent) * 1000.0));
        last = SDL_GetPerformanceCounter();
    }
    // The normal quit path: components hear it (the save hook saves).
    engine.SendApplicationQuit();
    StopAppWorld();
    Engine::Reset();
    input.reset();
    RenderSurface::SetCurrent(nullptr);
    window.reset();
    SDL_Quit();
    return 0;
}

int RunScreenshot(const std::filesystem::path& file, int frames, int width, int height) {
    auto surface = RenderSurface::CreateOffscreen(width, height);
    if (!surface) return 1;
    auto clock = std::make_shared<ManualClock>();
    Engine::Reset(clock);
    RenderSurface::SetCurrent(surface.get());
    StartAppWorld();
    Picture shot;
    Engine& engine = Engine::Instance();
    auto step = [&] {
        clock->Advance(1.0 / 60.0);
        engine.Step();
    };
    if (frames > 0) {
        for (int i = 0; i < frames; ++i) step();
    } else {
        // Until the first screen has been drawn once: its load activates at
        // the end of a frame, the next frame draws it.
        step();
        for (int i = 0; i < 600 && engine.sceneLoadPending(); ++i) step();
        step();
    }
    shot = surface->ReadPixels();
    StopAppWorld();
    Engine::Reset();
    RenderSurface::SetCurrent(nullptr);
    if (!shot || !WritePng(*shot, file)) return 1;
    return 0;
}

}  // namespace cvx
