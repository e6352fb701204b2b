#include "scenes/SceneLayouts.h"

#include "platform/engine/Engine.h"
#include "scenes/EditProjectLayout.h"
#include "scenes/StartMenuLayout.h"
#include "shell/SceneNames.h"

namespace cvx::layouts {

void RegisterScenes() {
    Engine& engine = Engine::Instance();
    engine.RegisterScene(SceneNames::kStartMenu, BuildStartMenuScene);
    engine.RegisterScene(SceneNames::kEditProject, BuildEditProjectScene);
}

}  // namespace cvx::layouts
