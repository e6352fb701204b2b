#include "scenes/StartupObjects.h"

#include "platform/engine/Engine.h"
#include "scenes/TransitionLayout.h"

namespace cvx::layouts {

void RegisterTemplates() {
    Engine::Instance().RegisterTemplate(kTransitionTemplate, BuildTransition);
}

void CreateStartupObjects() {
    Engine& engine = Engine::Instance();
    if (GameObject* overlay = engine.Instantiate(kTransitionTemplate, nullptr)) engine.DontDestroyOnLoad(overlay);
}

}  // namespace cvx::layouts
