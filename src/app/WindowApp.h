#pragma once
#include <filesystem>

namespace cvx {

// Opens the window and runs the frame loop until the window is closed.
int RunWindowApp();

// Runs `frames` frames headless (software renderer, manual clock at 60
// frames per second) and writes what the window would show; 0 runs until
// the first screen has been drawn once.
int RunScreenshot(const std::filesystem::path& file, int frames, int width, int height);

}  // namespace cvx
