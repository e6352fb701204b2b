#pragma once
// The descriptor of one green-screen background: a built-in one from the
// assets or a project's own.
#include <string>

#include "model/FrameOperations.h"
#include "platform/image/Picture.h"

namespace cvx {

struct BackgroundImageDef {
    std::string uniqueId;
    std::string thumbName;
    std::string imageName;
    bool isProjectSpecific = false;
    std::string rootFolder;

    std::string imagePath() const { return rootFolder + "/" + imageName; }
    std::string thumbPath() const { return rootFolder + "/" + thumbName; }

    // A new picture from the file (the caller owns it), or none with
    // "File not found: " + path logged.
    static Picture LoadTexture(const std::string& path) { return FrameOperations::LoadTextureFromFile(path); }
};

}  // namespace cvx
