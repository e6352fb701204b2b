#pragma once
// Development switches, published at start-up from the "LoadBeforeScenes"
// configuration. The desktop build has no separate development mode, so
// only `logCamResolutions` has an effect here.
#include <cstdint>

namespace cvx {

struct DebugSettings {
    bool autoloadLastProjectInEditor = false;
    int32_t overrideCamRotationAngleEditor = 0;  // degrees; 0: the camera's own
    bool logCamResolutions = false;

    // The active settings (defaults until start-up publishes others).
    static DebugSettings& instance() {
        static DebugSettings s;
        return s;
    }
};

}  // namespace cvx
