/*
 * Hands the engine a builder function for each of four scene names, and BuildProjectCell for the
 * cell template; the builders are passed on, not called here.
 */
#include "scenes/SceneLayouts.h"

#include "platform/engine/Engine.h"
#include "scenes/EditProjectLayout.h"
#include "scenes/ProjectsListLayout.h"
#include "scenes/StartMenuLayout.h"
#include "scenes/TutorialsLayout.h"
#include "shell/SceneNames.h"

namespace cvx::layouts {

void RegisterScenes() {
    Engine& engine = Engine::Instance();
    engine.RegisterScene(SceneNames::kStartMenu, BuildStartMenuScene);
    engine.RegisterScene(SceneNames::kEditProject, BuildEditProjectScene);
    engine.RegisterScene(SceneNames::kTutorials, BuildTutorialsScene);
    engine.RegisterScene(SceneNames::kProjectsList, BuildProjectsListScene);
    // ProjectsList is given the same constant, so name and template stay in step.
    engine.RegisterTemplate(kProjectCellTemplate, BuildProjectCell);
}

}  // namespace cvx::layouts
