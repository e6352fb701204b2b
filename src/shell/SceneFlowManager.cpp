#include "shell/SceneFlowManager.h"

#include "model/AppData.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"
#include "shell/Transition.h"

namespace cvx {

void SceneFlowManager::LoadStartMenuScene() { LoadScene(SceneNames::kStartMenu); }
void SceneFlowManager::LoadProjectsListScene() { LoadScene(SceneNames::kProjectsList); }
void SceneFlowManager::LoadTutorialsScene() { LoadScene(SceneNames::kTutorials); }

void SceneFlowManager::LoadEditScene(std::shared_ptr<Project> p, EEditMode editMode) {
    RuntimeSession::PrepareForOpeningProject(std::move(p), editMode);
    AppData::instance().Save();
    LoadScene(SceneNames::kEditProject);
}

void SceneFlowManager::ContinueAfterProjectFinished() {
    LoadScene(SceneNames::kProjectsList, ShouldAskForReview() ? Action(&AskForReviewAction) : Action());
}

void SceneFlowManager::LoadScene(const std::string& sceneName, Action onLoaded) {
    StartCoroutine(LoadSceneCR(sceneName, std::move(onLoaded)));
}

Routine SceneFlowManager::LoadSceneCR(std::string sceneName, Action onLoaded) {
    std::shared_ptr<AsyncOperation> load = Engine::Instance().LoadSceneAsync(sceneName);
    // A scene this build lacks was reported by the engine; covering the
    // screen for it would leave the overlay up for good.
    if (!load) co_return;
    load->allowSceneActivation = false;
    co_await Transition::instance().Show(0.25f);
    // The predicates hold a plain pointer: `load` keeps the operation alive,
    // and GCC 12 may destroy a co_await operand's temporaries twice, which a
    // captured shared pointer does not survive.
    AsyncOperation* op = load.get();
    co_await Until([op] { return op->progress() >= 0.9f; });
    op->allowSceneActivation = true;
    co_await Until([op] { return op->isDone(); });
    co_await NextFrame();
    co_await Transition::instance().Hide(0.15f);
    if (onLoaded) onLoaded();
}

bool SceneFlowManager::ShouldAskForReview() {
    AppData& data = AppData::instance();
    if (data.stats().hasAskedForReview()) return false;
    const auto& projects = data.projects();
    return projects.size() >= 3 && projects.back() && projects.back()->frameCount() > 10;
}

void SceneFlowManager::AskForReviewAction() {}

}  // namespace cvx
