#pragma once
#include <string>
#include <vector>

namespace cvx {
// `clayvoxen cameras`: the webcam nodes found, what each offers and why a
// node is not used. `clayvoxen cameras --test [--seconds S] [--size WxH]
// [--fps N]`: opens the camera the app would use (or the one chosen with
// --camera) and reports the pictures and the rate it really delivers.
// Exit codes: 0 ok, 1 no camera or the test got no picture, 64 usage.
int RunCamerasCommand(const std::vector<std::string>& args);
}  // namespace cvx
