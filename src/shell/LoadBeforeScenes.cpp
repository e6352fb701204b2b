/*
 * Reads the startup asset into a plain object, then applies it: the settings are published first
 * and the listed templates made after, so the new objects find the settings in place.
 */
#include "shell/LoadBeforeScenes.h"

#include "platform/engine/Engine.h"
#include "platform/os/ConfigAssets.h"

namespace cvx {

LoadBeforeScenes LoadBeforeScenes::Load() {
    LoadBeforeScenes asset;
    const auto json = LoadConfigAsset(kAssetName);
    if (!json || !json->is_object()) return asset;
    if (auto it = json->find("templates"); it != json->end() && it->is_array()) {
        // An entry that is not a string becomes an empty one, which Instantiate skips; the rest
        // keep their order.
        for (const auto& t : *it) asset.templates.push_back(t.is_string() ? t.get<std::string>() : std::string());
    }
    if (auto it = json->find("debugSettings"); it != json->end() && it->is_object()) {
        DebugSettings& d = asset.debugSettings;
        d.autoloadLastProjectInEditor = it->value("autoloadLastProjectInEditor", false);
        d.overrideCamRotationAngleEditor = it->value("overrideCamRotationAngleEditor", 0);
        d.logCamResolutions = it->value("logCamResolutions", false);
    }
    return asset;
}

void LoadBeforeScenes::Instantiate() const {
    DebugSettings::instance() = debugSettings;
    Engine& engine = Engine::Instance();
    for (const std::string& name : templates) {
        if (name.empty()) continue;
        engine.Instantiate(name, nullptr);
    }
}

void LoadBeforeScenes::AtStart() {
    Load().Instantiate();
    // The frame rate is set here, so calling Instantiate alone leaves it unchanged.
    Time::setTargetFrameRate(60);
}

}  // namespace cvx
