/*
 * Gives a pair of floats value semantics and arithmetic by component, along with dot product,
 * length and interpolation. The compound operators change their left side and return it, while the
 * binary ones return a new vector. All but Length, which needs std::sqrt, are constexpr.
 */
#pragma once
// A 2D vector of floats: UI positions, sizes, scales and offsets.
#include <cmath>

namespace cvx {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Compares exactly, without a tolerance, so results of rounded arithmetic may differ.
    friend constexpr bool operator==(Vec2, Vec2) = default;

    // Axis 0 is x; every other index gives y.
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }

    // Enough for comparing lengths, without the cost of a root.
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
};

// Component-wise product.
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// t is not clamped: from 10 to 20, a t of 1.5 gives 25.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace cvx
