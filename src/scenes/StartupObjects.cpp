#include "scenes/StartupObjects.h"

#include "model/GreenscreenBackgroundProvider.h"
#include "model/SaveHook.h"
#include "platform/engine/Engine.h"
#include "scenes/TransitionLayout.h"
#include "sound/UiSoundClips.h"

namespace cvx::layouts {

void RegisterTemplates() {
    Engine& engine = Engine::Instance();
    engine.RegisterTemplate(kTransitionTemplate, BuildTransition);
    // Settings and statistics are saved whenever the app loses focus or quits.
    engine.RegisterTemplate(kSaveHookTemplate, [](GameObject& root) { root.AddComponent<SaveHook>(); });
    engine.RegisterTemplate(kSoundsPlayerTemplate, [](GameObject& root) { BuildSoundsPlayer(root); });
    engine.RegisterTemplate(kBackgroundProviderTemplate, [](GameObject& root) {
        auto* provider = root.AddComponent<GreenscreenBackgroundProvider>();
        if (auto list = BackgroundsList::LoadConfigured()) provider->_backgroundsList = std::move(*list);
    });
}

}  // namespace cvx::layouts
