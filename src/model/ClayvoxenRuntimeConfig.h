#pragma once
// The build edition, from the "ClayvoxenRuntimeConfig" configuration asset
// that the build writes.
#include <cstdint>
#include <optional>

namespace cvx {

enum class EBuildType : int32_t { Normal = 0, Education = 1 };

class ClayvoxenRuntimeConfig {
public:
    static constexpr const char* CONFIG_FILENAME = "ClayvoxenRuntimeConfig";

    EBuildType buildType = EBuildType::Normal;

    // Loaded on first use and cached. A missing or unreadable asset falls
    // back to the edition compiled into this binary.
    static const ClayvoxenRuntimeConfig& instance();
    static bool isEducation() { return instance().buildType == EBuildType::Education; }
    static bool isNormal() { return !isEducation(); }

    // Tests: force an edition, or none to load again.
    static void SetForTests(std::optional<EBuildType> type);

private:
    static std::optional<ClayvoxenRuntimeConfig>& s_instance();
};

}  // namespace cvx
