#pragma once
// An axis-aligned rectangle: its lower-left corner and its size (y up).
#include <algorithm>

#include "platform/core/Vec2.h"

namespace cvx {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so a point on the border of two neighbours hits both.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    // The common part; empty (zero size) when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const Vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        const Vec2 hi{std::min(xMax(), o.xMax()), std::min(yMax(), o.yMax())};
        return MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace cvx
