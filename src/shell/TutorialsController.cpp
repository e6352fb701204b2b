/*
 * Builds the grid of tutorial buttons once in Awake and then switches between that grid and the
 * video player. Opening a tutorial hides the grid and starts the player; the end of the video, the
 * close button and a failure all come back through HideVideo, which hides the player and shows the
 * grid. The list of tutorials is read in Awake, so it has to be filled before then.
 */
#include "shell/TutorialsController.h"

#include <filesystem>

#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/AppSettings.h"
#include "model/FrameOperations.h"
#include "model/SpriteExtensions.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/os/Log.h"
#include "shell/Dialog.h"
#include "shell/SceneFlowManager.h"

namespace cvx {

namespace {

Sprite LoadThumbnail(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing, so a missing
    // thumbnail gives an empty sprite and the button is still built.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    const Picture picture = FrameOperations::LoadTextureFromFile(file);
    return picture ? SpriteExtensions::CreateSpriteQuickly(picture) : Sprite{};
}

}  // namespace

void TutorialsController::Awake() {
    if (_videoPlayer) {
        _videoPlayer->Hide();
        _videoPlayer->onEndReached.Add([this] { HideVideo(); });
        _videoPlayer->onFailed.Add([this](const std::string& why) { OnVideoFailed(why); });
    }
    if (m_backButton) m_backButton->onClick().Add([this] { OnBackClicked(); });
    if (_moreTutorialsButton) _moreTutorialsButton->onClick().Add([this] { OpenMoreTutorialsLink(); });
    if (_closeVideoButton) _closeVideoButton->onClick().Add([this] { HideVideo(); });
    if (!_buttonsPanel || !_buttonTemplate) return;
    for (const TutorialData& d : _tutorialsList.tutorials()) {
        TutorialsButton* button = _buttonTemplate(*_buttonsPanel, d.titleId);
        if (!button) continue;
        button->setTitleLocalizationId(d.titleId);
        button->setImageSprite(LoadThumbnail(d.thumbnail));
        // The lambda keeps its own copy of the record, so a click does not depend on the list
        // staying unchanged after Awake.
        button->onClick().Add([this, d] { OpenTutorial(d); });
    }
}

void TutorialsController::OpenTutorial(const TutorialData& d) {
    if (!_videoPlayer) return;
    // A missing file is known at once: say so without leaving the grid.
    std::error_code ec;
    if (d.sourceType() == TutorialData::ETutorialSource::Local && !std::filesystem::is_regular_file(d.clip, ec)) {
        OnVideoFailed("no video file " + d.clip.string());
        return;
    }
    if (_list) _list->SetActive(false);
    if (d.sourceType() == TutorialData::ETutorialSource::Local)
        _videoPlayer->Play(d.clip);
    else
        _videoPlayer->Play(d.videoURL);
    AnalyticsManager::SendEvent(AnalyticsEvents::tutorialShown, {{std::string(AnalyticsEvents::tutorialId), d.titleId}});
}

void TutorialsController::HideVideo() {
    if (_videoPlayer) _videoPlayer->Hide();
    if (_list) _list->SetActive(true);
}

void TutorialsController::OnVideoFailed(const std::string& why) {
    Log::Warning("Tutorial video cannot be played: " + why);
    // The grid comes back before the dialog opens; this also holds when the player was never
    // started, as for a missing local file.
    HideVideo();
    Dialog::instance().ShowErrorMessage(std::string("TUTORIAL_UNAVAILABLE"));
}

void TutorialsController::OpenMoreTutorialsLink() {
    if (const auto url = AppSettings::GetLinkURL(ELinkURL::Tutorials)) UrlOpener::OpenURL(*url);
}

void TutorialsController::OnBackClicked() { SceneFlowManager::instance().LoadStartMenuScene(); }

void TutorialsController::GoBack() {
    // The back key does nothing while a dialog is up; exists() is asked first, so instance() is
    // not called without one.
    if (Dialog::exists() && Dialog::instance().isVisible()) return;
    SceneFlowManager::instance().LoadStartMenuScene();
}

}  // namespace cvx
