/*
 * Frame shapes are handled as plain float ratios: SafeRatio does the one division, and both the
 * nearest-shape search and the frame height build on it.
 */
#include "imaging/AspectRatios.h"

#include <cmath>
#include <string>

namespace cvx::AspectRatios {

float SafeRatio(Int2 ratio) {
    return static_cast<float>(ratio.x) / static_cast<float>(ratio.y == 0 ? 1 : ratio.y);
}

Int2 Closest(float screenRatio) {
    // The list must not be empty, since its first entry seeds the search.
    Int2 best = AppSettings::aspectsRatios.front();
    for (const Int2& r : AppSettings::aspectsRatios)
        if (std::fabs(SafeRatio(r) - screenRatio) < std::fabs(SafeRatio(best) - screenRatio)) best = r;
    return best;
}

Int2 FrameSizeFor(int width, Int2 ratio) {
    const float r = SafeRatio(ratio);
    // A ratio of 0 would ask for an endless frame: keep it square.
    const double h = r > 0 ? static_cast<double>(width) / static_cast<double>(r) : width;
    // 1280 wide at 16:9 lands a hair off 720 in floats; the rounding gives 720.
    return {width, static_cast<int32_t>(std::nearbyint(h))};
}

std::string Label(Int2 ratio) { return std::to_string(ratio.x) + ":" + std::to_string(ratio.y); }

}  // namespace cvx::AspectRatios
