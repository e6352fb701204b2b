/*
 * Resolves the build edition once and keeps it in a single slot that instance() fills and
 * SetForTests overwrites or empties. The edition compiled into the binary is taken first, and a
 * valid buildType in the configuration asset then overrides it.
 */
#include "model/ClayvoxenRuntimeConfig.h"

#include <string>

#include "BuildInfo.h"
#include "platform/os/ConfigAssets.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {
// Accepts the exact names or the integers 0 and 1. Anything else, such as "education" or 1.0,
// gives none, so the caller keeps the built-in edition.
std::optional<EBuildType> ParseEdition(const nlohmann::json& v) {
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        if (s == "Normal") return EBuildType::Normal;
        if (s == "Education") return EBuildType::Education;
    } else if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n == 0) return EBuildType::Normal;
        if (n == 1) return EBuildType::Education;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ClayvoxenRuntimeConfig>& ClayvoxenRuntimeConfig::s_instance() {
    static std::optional<ClayvoxenRuntimeConfig> instance;
    return instance;
}

const ClayvoxenRuntimeConfig& ClayvoxenRuntimeConfig::instance() {
    auto& slot = s_instance();
    if (!slot) {
        ClayvoxenRuntimeConfig config;
        config.buildType = std::string(build::kEdition) == "Education" ? EBuildType::Education : EBuildType::Normal;
        if (auto asset = LoadConfigAsset(CONFIG_FILENAME)) {
            auto edition = asset->is_object() && asset->contains("buildType")
                               ? ParseEdition((*asset)["buildType"])
                               : std::nullopt;
            if (edition)
                config.buildType = *edition;
            else
                Log::Warning("ClayvoxenRuntimeConfig has no valid buildType; using the built-in edition");
        }
        // Stored after a fallback too, so the asset is not read again until the slot is reset.
        slot = config;
    }
    return *slot;
}

void ClayvoxenRuntimeConfig::SetForTests(std::optional<EBuildType> type) {
    if (type) {
        ClayvoxenRuntimeConfig c;
        c.buildType = *type;
        s_instance() = c;
    } else {
        // Emptying the slot ends the life of the object that earlier instance() references point
        // to.
        s_instance().reset();
    }
}

}  // namespace cvx
