#pragma once
// The tutorials screen: a grid of tutorial buttons, each with its thumbnail
// and title; a button plays its video in the player over the screen, and
// the end of the video brings the grid back. A video that is missing or
// cannot be played shows the dialog's error and leaves the grid as it was.
// The back button and the back key lead to the start menu.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/IBackable.h"
#include "shell/TutorialData.h"
#include "shell/TutorialVideoPlayer.h"
#include "shell/TutorialsButton.h"
#include "shell/TutorialsList.h"
#include "ui/ImageButton.h"

namespace cvx {

class TutorialsController : public Component, public IBackable {
public:
    // Configured in the layout.
    Ref<ImageButton> m_backButton;
    Ref<ImageButton> _moreTutorialsButton;
    // Closes the video before its end and shows the grid again.
    Ref<ImageButton> _closeVideoButton;
    Ref<GameObject> _buttonsPanel;
    Ref<GameObject> _list;
    Ref<TutorialVideoPlayer> _videoPlayer;
    // Builds one button (a copy of the template) under the panel, its
    // object named `name`.
    std::function<TutorialsButton*(GameObject& panel, const std::string& name)> _buttonTemplate;
    TutorialsList _tutorialsList;

    void OpenTutorial(const TutorialData& d);
    void HideVideo();
    void OpenMoreTutorialsLink();
    void GoBack() override;

protected:
    void Awake() override;

private:
    void OnBackClicked();
    void OnVideoFailed(const std::string& why);
};

}  // namespace cvx
