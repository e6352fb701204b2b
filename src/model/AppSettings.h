#pragma once
// Fixed values of the app: directory and file names, limits, frame sizes
// per quality, and the addresses of the maker's links.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "model/Int2.h"

namespace cvx {

enum class EFrameQuality : int32_t { Low = 0, Normal = 1, High = 2, Max = 3 };
const char* ToString(EFrameQuality q);
// Stored numbers outside the table count as Normal.
EFrameQuality SanitizeFrameQuality(int32_t stored);

enum class ELinkURL : int32_t { None = 0, Tutorials = 1, Privacy = 2, SupportEmail = 3, Store = 4 };

struct AppSettings {
    static constexpr const char* projectsDirectoryName = "projects";
    static constexpr const char* projectInfoFileName = "project.json";
    // Far above any real project or app data file; a larger one is damaged.
    static constexpr uint64_t maxDescriptionBytes = 64ull << 20;
    static constexpr float animationsDuration = 0.33f;
    static constexpr int32_t minFPS = 1;
    static constexpr int32_t maxFPS = 12;
    static constexpr int32_t DEFAULT_FPS = 5;
    static constexpr int32_t AUDIO_FREQ = 44100;
    static constexpr int32_t AUDIO_MAX_LEN_SECONDS = 180;
    static constexpr bool ALLOW_AUDIO_CLIP_COMBINE = true;
    static constexpr std::array<Int2, 4> qualityToResolution = {
        Int2{640, 480}, Int2{1024, 768}, Int2{1920, 1080}, Int2{3840, 2160}};
    // x:y; the last one is 2:4, a portrait ratio.
    static constexpr std::array<Int2, 4> aspectsRatios = {Int2{2, 1}, Int2{16, 9}, Int2{3, 2}, Int2{2, 4}};

    static Int2 preferredFrameSize();
    static std::filesystem::path pathToProjects();
    static std::filesystem::path pathToTutorials();
    // The maker's web site root and support address (build settings);
    // without a configured site, the user guide shipped with the app.
    static std::string WEBSITE_URL();
    static std::string SUPPORT_EMAIL();
    // None for ELinkURL::None and unknown numbers.
    static std::optional<std::string> GetLinkURL(ELinkURL type);

    // Clamps a stored speed into minFPS..maxFPS; 0 or less is the default.
    static int32_t SanitizeFps(int32_t fps);
};

}  // namespace cvx
