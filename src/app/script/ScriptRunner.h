#pragma once
// Scripted runs: the app headless on the manual clock at 60 frames per
// second, driven by script commands as a user would drive it.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace cvx::script {

// Exit codes besides 0 (done) and 1 (the app could not start, a file could
// not be written).
inline constexpr int kBadScript = 2;
inline constexpr int kMissingObject = 3;

// Runs `text` on an off-screen surface of the given size; dumps go to `out`,
// messages to `err`. `setup` (tests) runs once the app's world stands,
// before the first frame.
int RunScript(std::string_view text, int width, int height, std::ostream& out, std::ostream& err,
              const std::function<void()>& setup = {});
// The script from a file, or standard input for "-".
int RunScriptFile(const std::string& file, int width, int height);

}  // namespace cvx::script
