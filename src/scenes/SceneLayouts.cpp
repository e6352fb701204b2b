/*
 * Gives the engine the start menu's builder function under its scene name, not a built scene.
 */
#include "scenes/SceneLayouts.h"

#include "platform/engine/Engine.h"
#include "scenes/StartMenuLayout.h"
#include "shell/SceneNames.h"

namespace cvx::layouts {

void RegisterScenes() { Engine::Instance().RegisterScene(SceneNames::kStartMenu, BuildStartMenuScene); }

}  // namespace cvx::layouts
