#include "platform/render/RenderSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "BuildInfo.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
RenderSurface* g_current = nullptr;
// Adding 0.5 before the cast rounds to the nearest byte instead of down: 0.5 gives 127.5 + 0.5 =
// 128. The clamp keeps out-of-range colours from overflowing the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

RenderSurface* RenderSurface::Current() { return g_current; }
void RenderSurface::SetCurrent(RenderSurface* surface) { g_current = surface; }

RenderSurface::~RenderSurface() {
    // Without this, Current() would go on returning a destroyed surface.
    if (g_current == this) g_current = nullptr;
    // The renderer draws into the surface or window, so it must go before either of them.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
}

std::unique_ptr<RenderSurface> RenderSurface::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderSurface> s(new RenderSurface());
    // Sizes of zero or below become 1, so the surface has at least one pixel.
    s->m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s->m_surface) {
        Log::Error(std::string("Cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    s->m_renderer = SDL_CreateSoftwareRenderer(s->m_surface);
    if (!s->m_renderer) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        // Returning here destroys `s`, whose destructor frees the surface already made.
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(s->m_renderer, SDL_BLENDMODE_BLEND);
    return s;
}

std::unique_ptr<RenderSurface> RenderSurface::CreateWindow(const std::string& title, int width, int height) {
    // Touches arrive as touches; mouse copies of them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's class is the installed launcher's name, so the desktop
    // shows the launcher's icon and name for it. SDL reads these from the
    // environment when the video system starts; a value set by the user
    // stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", build::kAppId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", build::kAppId, 0);
    // SDL keeps the screen on for as long as a window is open; the app
    // asks for that only while a film is being made (Screen::keptAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_SetError("%s", (std::string("cannot start the video system: ") + SDL_GetError()).c_str());
        return nullptr;
    }
    // SDL falls back to its offscreen driver where no display opens: a
    // window there runs invisibly for ever. Only drivers that show one do.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "x11" && name != "wayland" && name != "kmsdrm") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("%s", ("the video driver '" + name + "' shows no window").c_str());
        return nullptr;
    }
    std::unique_ptr<RenderSurface> s(new RenderSurface());
    s->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s->m_window) return nullptr;  // SDL's error says why
    s->m_renderer = SDL_CreateRenderer(s->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s->m_renderer) s->m_renderer = SDL_CreateRenderer(s->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!s->m_renderer) {
        Log::Error(std::string("Cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(s->m_renderer, SDL_BLENDMODE_BLEND);
    // Below this the start menu's cards no longer fit. After the renderer:
    // an OpenGL renderer makes SDL create the window anew, without it.
    SDL_SetWindowMinimumSize(s->m_window, kMinimumWidth, kMinimumHeight);
    return s;
}

int RenderSurface::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int RenderSurface::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

float RenderSurface::pixelRatio() const {
    if (!m_window) return 1.0f;
    int pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &pw, &ph);
    const int w = width();
    // A window 800 points wide with 1600 drawable pixels gives 2. A zero width on either side
    // gives 1, which avoids a division by zero.
    return pw > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f;
}

void RenderSurface::Clear(Color c) {
    SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(m_renderer);
}

void RenderSurface::Present() {
    if (m_window) SDL_RenderPresent(m_renderer);
}

Picture RenderSurface::ReadPixels(Picture into) const {
    const int w = width(), h = height();
    if (!into) into = CreatePicture(w, h, PixelFormat::RGB24, false);
    // A picture handed in is resized as well, so its rows match the w * 3 byte pitch given to SDL
    // below.
    into->Reinitialize(w, h, PixelFormat::RGB24, false);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, into->pixels(), w * 3) != 0) {
        Log::Error(std::string("Cannot read the frame: ") + SDL_GetError());
        return {};
    }
    return into;
}

}  // namespace cvx
