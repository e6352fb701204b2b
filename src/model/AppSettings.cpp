/*
 * Turns stored numbers and build settings into usable values: a quality into a frame size, a speed
 * into the allowed range, a link kind into an address. No state is kept here. The chosen quality
 * is read from the app data record on each call, and the privacy link also depends on the build
 * edition.
 */
#include "model/AppSettings.h"

#include <algorithm>

#include "BuildInfo.h"
#include "model/AppData.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/os/Paths.h"

namespace cvx {

const char* ToString(EFrameQuality q) {
    switch (q) {
        case EFrameQuality::Low: return "Low";
        case EFrameQuality::Normal: return "Normal";
        case EFrameQuality::High: return "High";
        case EFrameQuality::Max: return "Max";
    }
    return "Normal";
}

// The range is tested before the cast, so the result can index a four-entry table: 3 gives Max,
// while 4 or -1 gives Normal.
EFrameQuality SanitizeFrameQuality(int32_t stored) {
    return stored >= 0 && stored <= 3 ? static_cast<EFrameQuality>(stored) : EFrameQuality::Normal;
}

Int2 AppSettings::preferredFrameSize() {
    // `frameQuality()` has already sanitized the number, so the index stays inside the table; High
    // is 2 and gives 1920 by 1080.
    const auto q = static_cast<size_t>(AppData::instance().frameQuality());
    return qualityToResolution[q];
}

std::filesystem::path AppSettings::pathToProjects() { return Paths::DataDir() / projectsDirectoryName; }

std::filesystem::path AppSettings::pathToTutorials() { return Paths::AssetsDir() / "tutorials"; }

std::string AppSettings::WEBSITE_URL() {
    const std::string configured = build::kWebsiteUrl;
    if (!configured.empty()) return configured;
    // No web site configured: the user guide shipped with the app.
    return UrlOpener::FileUrl(Paths::DocsDir());
}
std::string AppSettings::SUPPORT_EMAIL() { return build::kSupportEmail; }

std::optional<std::string> AppSettings::GetLinkURL(ELinkURL type) {
    switch (type) {
        case ELinkURL::Tutorials: return WEBSITE_URL() + "/light/tutorials";
        case ELinkURL::Privacy:
            return WEBSITE_URL() + (ClayvoxenRuntimeConfig::isEducation()
                                        ? "/pages/clayvoxen-education-app-privacy-policy"
                                        : "/pages/clayvoxen-app-privacy-policy");
        case ELinkURL::SupportEmail: return "mailto:" + SUPPORT_EMAIL();
        case ELinkURL::Store: return WEBSITE_URL() + "/collections/all-products";
        case ELinkURL::None: break;
    }
    return std::nullopt;
}

int32_t AppSettings::SanitizeFps(int32_t fps) {
    // A stored 0 becomes 5, not the minimum of 1; 30 is clamped to 12.
    if (fps <= 0) return DEFAULT_FPS;
    return std::clamp(fps, minFPS, maxFPS);
}

}  // namespace cvx
