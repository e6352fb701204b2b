#pragma once
// The app's interface sounds, as callers name them.
#include <cstdint>

namespace cvx {

enum class ESound : int32_t {
    NONE = -1,
    BUTTON = 0,
    CAMERA = 1,
    COUNTDOWN = 2,
};

}  // namespace cvx
