#pragma once
// The colours a widget's target graphic is tinted with in each state, and
// how long the change of tint takes (real time, so it keeps its pace when
// the game is paused; 0: at once).
#include "platform/core/Color.h"

namespace cvx {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace cvx
