/*
 * Readies an editor each time it is enabled: a session without a project first gets a new one in
 * aspect ratio mode, then LoadProject receives the session's project.
 */
#include "editing/EditScreen.h"

#include "editing/EditSceneNavigator.h"
#include "shell/RuntimeSession.h"

namespace cvx {

const std::shared_ptr<Project>& EditScreen::project() const { return RuntimeSession::currentProject(); }

void EditScreen::OnEnable() {
    if (!RuntimeSession::currentProject())
        RuntimeSession::PrepareForOpeningProject(std::make_shared<Project>(), EEditMode::AspectRatio);
    LoadProject(RuntimeSession::currentProject());
}

void EditScreen::GoBack() {
    // Runs even when the navigator then stays put, as it does while a dialog is open.
    OnBackRequested();
    if (_navigator) _navigator->GoBack();
}

void EditScreen::GoForward() {
    if (_navigator) _navigator->GoForward();
}

}  // namespace cvx
