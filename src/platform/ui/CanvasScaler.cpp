/*
 * Works out a canvas's scale from the screen size and a reference resolution. Setters store their
 * value and have the canvas on the same object apply the screen again, which calls back into
 * ComputeScaleFactor while the scaler is active and enabled.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace cvx {

void CanvasScaler::setUiScaleMode(ScaleMode mode) {
    m_mode = mode;
    Apply();
}

void CanvasScaler::setScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0) return;
    m_scaleFactor = factor;
    Apply();
}

void CanvasScaler::setReferenceResolution(Vec2 resolution) {
    m_reference = resolution;
    Apply();
}

void CanvasScaler::setScreenMatchMode(ScreenMatchMode mode) {
    m_matchMode = mode;
    Apply();
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    Apply();
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight, float previous) const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
    // The logarithms need positive ratios; written as a negated test, this also catches NaN.
    if (!(screenWidth > 0 && screenHeight > 0 && m_reference.x > 0 && m_reference.y > 0)) return previous;
    const double logW = std::log(static_cast<double>(screenWidth) / static_cast<double>(m_reference.x));
    const double logH = std::log(static_cast<double>(screenHeight) / static_cast<double>(m_reference.y));
    double scale = 1;
    switch (m_matchMode) {
        case ScreenMatchMode::MatchWidthOrHeight:
            // For a 3840 by 1080 screen and a 1920 by 1080 reference the ratios are 2 and 1, so a
            // match of 0.5 gives about 1.414.
            scale = std::exp(logW + (logH - logW) * static_cast<double>(m_match));
            break;
        case ScreenMatchMode::Expand:
            scale = std::exp(std::min(logW, logH));
            break;
        case ScreenMatchMode::Shrink:
            scale = std::exp(std::max(logW, logH));
            break;
    }
    const auto result = static_cast<float>(scale);
    // The cast to float can overflow to infinity or shrink to zero.
    return (std::isfinite(result) && result > 0) ? result : previous;
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->ApplyScreen();
}

}  // namespace cvx
