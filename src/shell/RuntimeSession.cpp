/*
 * Keeps the hand-over between scenes in static state: a project and edit mode stay set until the
 * next PrepareForOpeningProject or ResetDomain replaces them.
 */
#include "shell/RuntimeSession.h"

#include "shell/SceneFlowManager.h"

namespace cvx {

ELastSceneType RuntimeSession::lastSceneType = ELastSceneType::MainMenu;

// A null project is stored too, so the one opened before does not linger.
void RuntimeSession::PrepareForOpeningProject(std::shared_ptr<Project> p, EEditMode mode) {
    s_currentProject = std::move(p);
    s_startEditMode = mode;
}

void RuntimeSession::GoToPreviousScene() {
    if (lastSceneType == ELastSceneType::ProjectList)
        SceneFlowManager::instance().LoadProjectsListScene();
    else
        SceneFlowManager::instance().LoadStartMenuScene();
}

void RuntimeSession::ResetDomain() {
    s_startEditMode = EEditMode::AspectRatio;
    s_currentProject.reset();
    s_archiveToImport.clear();
    lastSceneType = ELastSceneType::MainMenu;
}

}  // namespace cvx
