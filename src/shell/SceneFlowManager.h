#pragma once
// Every change of screen: the new scene loads behind the fading overlay, and
// an optional action runs once the overlay has gone.
#include <functional>
#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "model/EditMode.h"
#include "model/Project.h"

namespace cvx {

class SceneFlowManager : public Singleton<SceneFlowManager> {
public:
    using Action = std::function<void()>;

    void LoadStartMenuScene();
    void LoadProjectsListScene();
    void LoadTutorialsScene();
    // Opens `p` (none: a new project) in the edit scene; the app data is
    // saved first.
    void LoadEditScene(std::shared_ptr<Project> p, EEditMode editMode);
    // After the premiere: the projects list, with the review prompt when due.
    void ContinueAfterProjectFinished();

    void LoadScene(const std::string& sceneName, Action onLoaded = {});

    // A review is asked for once, after a user's third project has more
    // than ten frames.
    static bool ShouldAskForReview();
    // The desktop has no store page to send the user to: nothing happens.
    static void AskForReviewAction();

private:
    Routine LoadSceneCR(std::string sceneName, Action onLoaded);
};

}  // namespace cvx
