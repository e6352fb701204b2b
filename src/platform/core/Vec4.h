#pragma once
// A 4-vector of floats: material parameters (rectangles, stretch and
// sampler corrections packed into one value).
namespace cvx {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;
};

}  // namespace cvx
