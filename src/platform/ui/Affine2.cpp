#include "platform/ui/Affine2.h"

#include <cmath>
#include <numbers>

namespace cvx {

Affine2 Affine2::TRS(Vec2 translation, float degrees, Vec2 scale) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
        const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

bool Affine2::Invert(Affine2& out) const {
    const float det = Determinant();
    // Singular when the two axes are (nearly) parallel: the determinant over
    // the product of the axis lengths is the sine of the angle between them.
    // Small but regular scales (0.001) stay invertible; a scale of 0 on one
    // axis, turned by rotations further down, does not pass for one.
    const float lengths = std::sqrt(a * a + b * b) * std::sqrt(c * c + d * d);
    if (!std::isfinite(det) || !(lengths > 0) || std::fabs(det) <= 1e-5f * lengths) return false;
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    if (!std::isfinite(r.a) || !std::isfinite(r.b) || !std::isfinite(r.c) || !std::isfinite(r.d) ||
        !std::isfinite(r.tx) || !std::isfinite(r.ty))
        return false;
    out = r;
    return true;
}

}  // namespace cvx
