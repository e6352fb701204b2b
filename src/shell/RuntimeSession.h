#pragma once
// What one scene hands the next: the project being opened, the editor to
// open it in, and the root screen the edit scene returns to.
#include <filesystem>
#include <memory>
#include <utility>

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
    // A project archive the app was started with, which the projects list
    // imports when it opens; taking it clears it.
    static void SetArchiveToImport(std::filesystem::path archive) { s_archiveToImport = std::move(archive); }
    static std::filesystem::path TakeArchiveToImport() { return std::exchange(s_archiveToImport, {}); }
    static void ResetDomain();

private:
    static inline EEditMode s_startEditMode = EEditMode::AspectRatio;
    static inline std::shared_ptr<Project> s_currentProject;
    static inline std::filesystem::path s_archiveToImport;
};

}  // namespace cvx
