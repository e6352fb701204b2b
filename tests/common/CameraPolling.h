#pragma once
// Drives a camera texture the way the frame loop does, for tests.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/camera/CameraTexture.h"

namespace cvx::test {

// Calls Update every 2 ms until `done` holds after an Update, or `limit`
// passes (generous: the sanitizer build on a small machine is slow).
// Returns whether `done` held.
inline bool PollUntil(CameraTexture& camera, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        camera.Update();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Seconds a call takes.
inline double SecondsOf(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace cvx::test
