#pragma once
// The objects made before the first scene, listed by template name in the
// configuration asset "LoadBeforeScenes", and the debug settings it holds.
#include <string>
#include <vector>

#include "model/DebugSettings.h"

namespace cvx {

class LoadBeforeScenes {
public:
    static constexpr const char* kAssetName = "LoadBeforeScenes";

    std::vector<std::string> templates;  // in creation order; empty entries are skipped
    DebugSettings debugSettings;

    // Reads the asset; a missing or malformed one gives an empty list (logged).
    static LoadBeforeScenes Load();
    // Publishes the debug settings, makes each listed object as a root
    // object, and asks for 60 frames per second.
    void Instantiate() const;
    static void AtStart();
};

}  // namespace cvx
