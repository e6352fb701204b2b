#pragma once
// The descriptor of one green-screen background: a built-in one from the
// assets or a project's own.
#include <string>

namespace cvx {

struct BackgroundImageDef {
    std::string uniqueId;
    std::string thumbName;
    std::string imageName;
    bool isProjectSpecific = false;
    std::string rootFolder;

    std::string imagePath() const { return rootFolder + "/" + imageName; }
    std::string thumbPath() const { return rootFolder + "/" + thumbName; }
};

}  // namespace cvx
