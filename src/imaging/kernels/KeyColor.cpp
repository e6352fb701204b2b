#include "imaging/kernels/KeyColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cvx::kernels {

float HueTurns(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d <= 0) return 0;
    float h;
    if (mx == r) h = (g - b) / d;
    else if (mx == g) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    return h < 0 ? h + 1 : h;
}

namespace {

using Vec3 = std::array<double, 3>;

// The fully saturated, full-value colour of a hue (turns).
Vec3 HueColour(double hue) {
    hue -= std::floor(hue);
    const double h6 = hue * 6;
    const int sector = static_cast<int>(h6) % 6;
    const double f = h6 - std::floor(h6);
    switch (sector) {
        case 0: return {1, f, 0};
        case 1: return {1 - f, 1, 0};
        case 2: return {0, 1, f};
        case 3: return {0, 1 - f, 1};
        case 4: return {f, 0, 1};
        default: return {1, 0, 1 - f};
    }
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The normal of the plane through the grey axis and `edge`, pointing to
// the side of `inside`, scaled so its largest component is 64. Components
// are rounded so that they still sum to 0.
void Normal(const Vec3& edge, const Vec3& inside, int16_t out[3]) {
    Vec3 n = Cross({1, 1, 1}, edge);
    if (Dot(n, inside) < 0) n = {-n[0], -n[1], -n[2]};
    const double largest = std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])});
    int q[3];
    for (int i = 0; i < 3; ++i) q[i] = static_cast<int>(std::lround(n[static_cast<size_t>(i)] * 64 / largest));
    // Put any rounding remainder on the largest component.
    const int drift = q[0] + q[1] + q[2];
    int big = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(q[i]) > std::abs(q[big])) big = i;
    q[big] -= drift;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int16_t>(q[i]);
}

}  // namespace

KeyTest MakeKeyTest(Color key, float hueTolerance, float minBrightness) {
    KeyTest k;
    const auto hue = static_cast<double>(HueTurns(key.r, key.g, key.b));
    const double tol = std::clamp(static_cast<double>(hueTolerance), 0.0, 0.5);
    k.anyHue = tol >= 0.5;
    k.wideWedge = tol > 0.25;
    const Vec3 lower = HueColour(hue - tol), upper = HueColour(hue + tol);
    if (k.wideWedge) {
        // Backdrop is everything but the narrow wedge of hues opposite the
        // key: outside either of that wedge's half-spaces.
        const Vec3 opposite = HueColour(hue + 0.5);
        const Vec3 away = {-opposite[0], -opposite[1], -opposite[2]};
        Normal(lower, away, k.n1);
        Normal(upper, away, k.n2);
    } else {
        const Vec3 inside = HueColour(hue);
        Normal(lower, inside, k.n1);
        Normal(upper, inside, k.n2);
    }
    k.minValue = static_cast<int16_t>(std::ceil(std::clamp(minBrightness, 0.0f, 1.0f) * 255 - 1e-3f));
    const float mx = std::max({key.r, key.g, key.b}), mn = std::min({key.r, key.g, key.b});
    const float keySaturation = mx > 0 ? (mx - mn) / mx : 0;
    k.minSaturation64 = static_cast<int16_t>(std::lround(std::min(0.15f, 0.5f * keySaturation) * 64));
    k.dominantChannel = key.g >= key.r && key.g >= key.b ? 1 : (key.r >= key.b ? 0 : 2);
    return k;
}

bool IsBackdrop(const KeyTest& k, int r, int g, int b) {
    const int mx = std::max({r, g, b}), d = mx - std::min({r, g, b});
    const int p1 = k.n1[0] * r + k.n1[1] * g + k.n1[2] * b;
    const int p2 = k.n2[0] * r + k.n2[1] * g + k.n2[2] * b;
    const bool hue = k.anyHue || (k.wideWedge ? (p1 >= 0 || p2 >= 0) : (p1 >= 0 && p2 >= 0));
    return hue && mx >= k.minValue && d * 64 >= k.minSaturation64 * mx;
}

}  // namespace cvx::kernels
