#pragma once
// Insets on the four sides of a rectangle, in layout units.
#include <cstdint>

namespace cvx {

struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace cvx
