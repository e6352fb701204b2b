#include "imaging/kernels/KeyChroma.h"

#include <algorithm>
#include <cmath>

namespace cvx::kernels {

namespace {

constexpr float MIN_TOLERANCE = 0.05f, MAX_TOLERANCE = 0.35f;
constexpr float INNER_AT_MIN = 0.14f, INNER_SPAN = 0.2f, BAND = 0.4f, MAX_OUTER = 0.6f;
// Shadows are keyed down to this fraction of the minimum brightness.
constexpr float FLOOR_SHARE = 0.4f;
// A key colour nearly grey still gets a usable scale.
constexpr double MIN_KEY_CHROMA = 0.1, MAX_KEY_CHROMA = 3;
// A strand pixel starts at this fraction of its surroundings' luma, and is
// fully subject this much darker again (as a share of that luma).
constexpr double STRAND_SPAN = 0.5;
constexpr double FIXED = 8;  // eighths of a level

int16_t Q(double v) { return static_cast<int16_t>(std::lround(v * FIXED)); }

}  // namespace

float InnerDistance(float hueTolerance) {
    const float t = std::clamp((hueTolerance - MIN_TOLERANCE) / (MAX_TOLERANCE - MIN_TOLERANCE), 0.0f, 1.0f);
    return INNER_AT_MIN + INNER_SPAN * t;
}
float OuterDistance(float hueTolerance) { return std::min(InnerDistance(hueTolerance) + BAND, MAX_OUTER); }

int DominantChannel(Color key) { return key.g >= key.r && key.g >= key.b ? 1 : (key.r >= key.b ? 0 : 2); }

KeyChroma MakeKeyChroma(Color key, float hueTolerance, float minBrightness) {
    KeyChroma k;
    const double wy[3] = {k.luma[0] / 256.0, k.luma[1] / 256.0, k.luma[2] / 256.0};
    // u = b − Y and v = r − Y as linear forms.
    const double u[3] = {-wy[0], -wy[1], 1 - wy[2]};
    const double v[3] = {1 - wy[0], -wy[1], -wy[2]};
    const double kr = std::clamp(static_cast<double>(key.r), 0.0, 1.0) * 255;
    const double kg = std::clamp(static_cast<double>(key.g), 0.0, 1.0) * 255;
    const double kb = std::clamp(static_cast<double>(key.b), 0.0, 1.0) * 255;
    const double yk = std::max(1.0, wy[0] * kr + wy[1] * kg + wy[2] * kb);
    double cu = kb - yk, cv = kr - yk;
    double chroma = std::hypot(cu, cv);
    if (chroma < 1e-6) cu = -1, cv = 0, chroma = 1;  // grey: any direction
    const double du = cu / chroma, dv = cv / chroma;
    const double keyChroma = std::clamp(chroma / yk, MIN_KEY_CHROMA, MAX_KEY_CHROMA);  // per unit of luma
    const double inner = static_cast<double>(InnerDistance(hueTolerance));
    for (int c = 0; c < 3; ++c) {
        const auto i = static_cast<size_t>(c);
        k.along[i] = Q(du * u[i] + dv * v[i] - keyChroma * wy[i]);
        k.across[i] = Q(du * v[i] - dv * u[i]);
        k.inner[i] = Q(inner * keyChroma * wy[i]);
    }
    // The band's width in eighths of a level for a pixel of luma 1.
    const double band = std::max(static_cast<double>(OuterDistance(hueTolerance)) - inner, 0.05) * keyChroma * FIXED;
    k.bandPerLuma = static_cast<uint16_t>(std::lround(std::min(band * 16, 250.0)));
    k.floorValue = static_cast<int16_t>(std::lround(std::clamp(minBrightness, 0.0f, 1.0f) * FLOOR_SHARE * 255));
    k.strandGain = static_cast<float>(255.0 / STRAND_SPAN);
    k.dominantChannel = DominantChannel(key);
    return k;
}

}  // namespace cvx::kernels
