#include "scenes/StartupObjects.h"

#include "model/SaveHook.h"
#include "platform/engine/Engine.h"
#include "scenes/TransitionLayout.h"

namespace cvx::layouts {

void RegisterTemplates() {
    Engine::Instance().RegisterTemplate(kTransitionTemplate, BuildTransition);
}

void CreateStartupObjects() {
    Engine& engine = Engine::Instance();
    // Settings and statistics are saved whenever the app loses focus or quits.
    SaveHook::instance();
    if (GameObject* overlay = engine.Instantiate(kTransitionTemplate, nullptr)) engine.DontDestroyOnLoad(overlay);
}

}  // namespace cvx::layouts
