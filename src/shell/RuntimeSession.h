#pragma once
// What one scene hands the next: the project being opened, the editor to
// open it in, and the root screen the edit scene returns to.
#include <memory>

#include "model/EditMode.h"
#include "model/Project.h"

namespace cvx {

enum class ELastSceneType : int32_t { MainMenu = 0, ProjectList = 1 };

class RuntimeSession {
public:
    static EEditMode startEditMode() { return s_startEditMode; }
    // None: the edit scene makes a new project. The session does not own a
    // listed project; a new one it holds until the edit scene saves it.
    static const std::shared_ptr<Project>& currentProject() { return s_currentProject; }
    static ELastSceneType lastSceneType;

    static void PrepareForOpeningProject(std::shared_ptr<Project> p, EEditMode mode);
    // Back to the root screen the user came from.
    static void GoToPreviousScene();
    static void ResetDomain();

private:
    static inline EEditMode s_startEditMode = EEditMode::AspectRatio;
    static inline std::shared_ptr<Project> s_currentProject;
};

}  // namespace cvx
