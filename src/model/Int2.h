/*
 * A small value type that can key hashed containers: equality compares both fields, and the
 * std::hash specialisation at the end builds on GetHashCode, so equal pairs hash alike.
 */
#pragma once
// A pair of 32-bit integers: sizes, aspect ratios.
#include <cstdint>
#include <functional>
#include <string>

namespace cvx {

struct Int2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Int2() = default;
    constexpr Int2(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr int32_t width() const { return x; }
    constexpr int32_t height() const { return y; }
    void setWidth(int32_t w) { x = w; }
    void setHeight(int32_t h) { y = h; }

    // Needs a non-zero y for a usable result; 16 and 9 give about 1.78.
    float ratio() const { return static_cast<float>(x) / static_cast<float>(y); }
    constexpr bool IsZero() const { return x == 0 && y == 0; }

    friend constexpr bool operator==(Int2 a, Int2 b) { return a.x == b.x && a.y == b.y; }

    // (x * 397) ^ y in wrapping 32-bit arithmetic.
    int32_t GetHashCode() const {
        // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined. For
        // (2, 3): 794 ^ 3 = 793.
        const uint32_t h = static_cast<uint32_t>(x) * 397u ^ static_cast<uint32_t>(y);
        return static_cast<int32_t>(h);
    }
    std::string ToString() const {
        std::string s = "[";
        // 16 and 9 give "[16;9]".
        s += std::to_string(x);
        s += ';';
        s += std::to_string(y);
        s += ']';
        return s;
    }
};

}  // namespace cvx

template <>
struct std::hash<cvx::Int2> {
    // Going through uint32_t keeps a negative hash from being sign-extended where size_t is wider.
    size_t operator()(cvx::Int2 v) const noexcept { return static_cast<uint32_t>(v.GetHashCode()); }
};
