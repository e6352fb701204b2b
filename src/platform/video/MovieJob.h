#pragma once
// One movie build: pictures in order, each for 1 / fps s, with an optional
// sound track from time 0. Runs on the caller's thread (the encoder service's
// worker) and uses more threads inside.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

struct MovieRequest {
    std::vector<std::filesystem::path> imagePaths;
    std::optional<std::filesystem::path> soundPath;
    int fps = 0;
};

struct MovieJobOptions {
    int decodeThreads = 0;   // 0: chosen from the machine
    int encoderThreads = 0;  // 0: chosen from the machine
    int crf = 18;            // see MovieFormat
};

// Writes the movie to a temporary file in the directory of `output` and
// renames it to `output` when complete. On failure or when `cancel` becomes
// true, returns false with `error` and leaves nothing behind. `picturesDone`,
// when given, counts the pictures encoded so far.
bool BuildMovie(const MovieRequest& request, const std::filesystem::path& output,
                const std::atomic<bool>& cancel, std::string* error,
                const MovieJobOptions& options = {}, std::atomic<int>* picturesDone = nullptr);

}  // namespace cvx
