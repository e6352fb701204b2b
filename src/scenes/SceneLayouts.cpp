#include "scenes/SceneLayouts.h"

#include "platform/engine/Engine.h"
#include "scenes/StartMenuLayout.h"
#include "scenes/TutorialsLayout.h"
#include "shell/SceneNames.h"

namespace cvx::layouts {

void RegisterScenes() {
    Engine::Instance().RegisterScene(SceneNames::kStartMenu, BuildStartMenuScene);
    Engine::Instance().RegisterScene(SceneNames::kTutorials, BuildTutorialsScene);
}

}  // namespace cvx::layouts
