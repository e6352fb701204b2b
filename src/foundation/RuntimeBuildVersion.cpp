/*
 * Answers from the constants in the build namespace; the leading std::string makes each + join
 * text.
 */
#include "foundation/RuntimeBuildVersion.h"

#include <cstring>

#include "BuildInfo.h"

namespace cvx {

std::string RuntimeBuildVersion::GetVersion() {
    return std::string(build::kVersion) + " (" + build::kBuildNumber + ")";
}

bool RuntimeBuildVersion::IsDevelopmentBuild() { return build::kDevelopmentBuild; }

}  // namespace cvx
