#pragma once
// The screen the UI is laid out for: its size in pixels and its density.
// The window layer sets it; top-level canvases follow at once.
//
// Screen coordinates are pixels with the origin at the lower-left corner and
// y up, as the app's logic expects. Windows and their input events count
// from the upper-left corner: convert at that boundary with FromWindowPoint.
#include <cstdint>

#include "platform/core/Vec2.h"

namespace cvx {

// How the screen is turned. A desktop window is never turned: it counts as
// landscape while wider than tall and as portrait otherwise, so resizing a
// window across square is what turning a phone is.
enum class ScreenOrientation : int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};
inline const char* ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "Unknown";
}

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Dots per inch; 96 is a standard desktop display.
    static float dpi() { return s_dpi; }
    static ScreenOrientation orientation() {
        return s_width > s_height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }

    // Negative sizes count as 0; a density that is not a positive number as 96.
    static void Set(int width, int height, float dpi);
    static void SetSize(int width, int height) { Set(width, height, s_dpi); }
    static void SetDpi(float dpi) { Set(s_width, s_height, dpi); }

    // Whether the display must stay on (no screen saver, no blanking) while
    // the user works without touching it, shooting a film for instance.
    // The window applies it; off, the system's own setting holds.
    static bool keptAwake() { return s_keptAwake; }
    static void SetKeptAwake(bool on) { s_keptAwake = on; }

    // A window point (origin upper-left, y down) in screen coordinates, and back.
    static Vec2 FromWindowPoint(Vec2 window) { return {window.x, static_cast<float>(s_height) - window.y}; }
    static Vec2 ToWindowPoint(Vec2 screen) { return {screen.x, static_cast<float>(s_height) - screen.y}; }

private:
    static int s_width;
    static int s_height;
    static float s_dpi;
    static bool s_keptAwake;
};

}  // namespace cvx
