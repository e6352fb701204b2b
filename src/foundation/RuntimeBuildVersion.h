#pragma once
#include <string>

namespace cvx {

// The version text the start menu shows: the version name, a blank and the
// build number in parentheses, e.g. "0.1.0 (1)".
struct RuntimeBuildVersion {
    static std::string GetVersion();
    static bool IsDevelopmentBuild();
};

}  // namespace cvx
