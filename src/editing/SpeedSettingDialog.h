#pragma once
// The speed dialog: the user turns a needle on a dial to choose the film's
// frames per second while a preview plays the film over and over at that
// speed. Closing writes the speed into the project and tells the caller;
// there is no cancel.
//
//     dialog->Show(project, [&](int fps) { project->RebuildSoundCache(); });
//     dialog->Hide();   // fades out without applying (an editor being left)
#include <functional>
#include <memory>

#include "editing/ArrowInteractor.h"
#include "model/Project.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "playback/ProjectPlayer.h"
#include "ui/ImageButton.h"

namespace cvx {

class SpeedSettingDialog : public Component {
public:
    // Configured in the layout.
    Ref<CanvasGroup> m_group;
    Ref<ImageButton> m_closeButton;
    Ref<ArrowInteractor> m_arrow;
    Ref<Text> m_currentFPSLabel;
    Ref<ProjectPlayer> m_player;

    void Show(std::shared_ptr<Project> project, std::function<void(int)> onSetFPS);
    // Applies the dial's speed, then fades out and tells the caller.
    void OnCloseClicked();
    void Hide();
    bool isVisible() const;

    // The dial's position for a speed and the speed of a dial position
    // (halves round to the even neighbour): 1..12 over 0..1.
    static float DialValueOf(int fps);
    static int FPSOfDialValue(float value01);
    int GetFPSFromArrow() const;
    // The speed the preview plays at.
    int playFps() const { return _playFps; }

protected:
    void Awake() override;

private:
    void Bind();
    void RestartPlayer();
    void OnPreviewFinished();
    void OnArrowMoved();
    void ShowFps(int fps);

    std::shared_ptr<Project> m_project;
    std::function<void(int)> m_onSetFPS;
    int _playFps = 0;
    bool m_bound = false;
};

}  // namespace cvx
