#include "scenes/StartupObjects.h"

#include "model/GreenscreenBackgroundProvider.h"
#include "model/SaveHook.h"
#include "platform/engine/Engine.h"
#include "scenes/DialogLayout.h"
#include "scenes/TransitionLayout.h"
#include "shell/BackSupport.h"
#include "sound/UiSoundClips.h"

namespace cvx::layouts {

void RegisterTemplates() {
    Engine& engine = Engine::Instance();
    engine.RegisterTemplate(kTransitionTemplate, BuildTransition);
    engine.RegisterTemplate(kDialogTemplate, BuildDialog);
    // The back key reaches the screen on show through this watcher.
    engine.RegisterTemplate(kBackSupportTemplate, [](GameObject& root) { root.AddComponent<BackSupport>(); });
    // Settings and statistics are saved whenever the app loses focus or quits.
    engine.RegisterTemplate(kSaveHookTemplate, [](GameObject& root) { root.AddComponent<SaveHook>(); });
    engine.RegisterTemplate(kSoundsPlayerTemplate, [](GameObject& root) { BuildSoundsPlayer(root); });
    engine.RegisterTemplate(kBackgroundProviderTemplate, [](GameObject& root) {
        auto* provider = root.AddComponent<GreenscreenBackgroundProvider>();
        if (auto list = BackgroundsList::LoadConfigured()) provider->_backgroundsList = std::move(*list);
    });
}

}  // namespace cvx::layouts
