/*
 * Holds the screen's size and density as shared statics, stored before the canvas registry is
 * told, so whatever reacts there reads the new values.
 */
#include "platform/ui/Screen.h"

#include <cmath>

#include "platform/ui/CanvasRegistry.h"

namespace cvx {

int Screen::s_width = 1920;
int Screen::s_height = 1080;
float Screen::s_dpi = 96;
bool Screen::s_keptAwake = false;

void Screen::Set(int width, int height, float dpi) {
    s_width = width < 0 ? 0 : width;
    s_height = height < 0 ? 0 : height;
    s_dpi = (std::isfinite(dpi) && dpi > 0) ? dpi : 96.0f;
    CanvasRegistry::OnScreenChanged();
}

}  // namespace cvx
