#pragma once
// Where a frame is drawn: the app's window, or an off-screen picture drawn by
// SDL's software renderer (screenshots, tests; no display needed).
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/image/Picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace cvx {

class RenderSurface {
public:
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // None (logged) when SDL cannot make one.
    static std::unique_ptr<RenderSurface> CreateOffscreen(int width, int height);
    // A window on a display (x11, wayland or kmsdrm), never smaller than
    // kMinimumWidth x kMinimumHeight; none where no display opens, SDL's
    // error saying why.
    static std::unique_ptr<RenderSurface> CreateWindow(const std::string& title, int width, int height);
    static constexpr int kMinimumWidth = 960;
    static constexpr int kMinimumHeight = 600;

    // The surface the frame loop's drawing goes to, or null.
    static RenderSurface* Current();
    static void SetCurrent(RenderSurface* surface);

    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Window* window() const { return m_window; }
    bool offscreen() const { return m_window == nullptr; }
    // The drawable size in pixels.
    int width() const;
    int height() const;
    // Drawable pixels per window point: 2 on a HiDPI screen, 1 off-screen.
    float pixelRatio() const;

    void Clear(Color color);
    void Present();
    // The finished frame as an RGB24 picture, into `into` when it is given
    // (it takes the size); read before presenting.
    Picture ReadPixels(Picture into = {}) const;

private:
    RenderSurface() = default;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // off-screen only
};

}  // namespace cvx
