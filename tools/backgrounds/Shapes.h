#pragma once
// Signed distances (negative inside, in pixels) and the small maths the
// painters share. Edges are anti-aliased from these distances.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace bg {

inline constexpr float PI = 3.14159265f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float Fi(int v) { return static_cast<float>(v); }

struct P2 {
    float x = 0, y = 0;
};

inline float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Close to exact for mildly flattened ellipses, which is all we draw.
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    const float k = std::sqrt(u * u + v * v);
    return (k - 1.0f) * std::min(rx, ry);
}

inline float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A segment with round ends and a radius going from r0 to r1.
inline float Capsule(float x, float y, P2 a, P2 b, float r0, float r1) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float len2 = std::max(bx * bx + by * by, 1e-6f);
    const float t = Clamp01(((x - a.x) * bx + (y - a.y) * by) / len2);
    return std::hypot(x - a.x - bx * t, y - a.y - by * t) - Lerp(r0, r1, t);
}

// Any simple polygon.
inline float Polygon(float x, float y, const std::vector<P2>& v) {
    float d = 1e30f;
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float t = Clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
        const float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, dx * dx + dy * dy);
        const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

inline float Triangle(float x, float y, P2 a, P2 b, P2 c) { return Polygon(x, y, {a, b, c}); }

// Union with a soft blend of width k.
inline float SmoothUnion(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1.0f - h);
}

}  // namespace bg
