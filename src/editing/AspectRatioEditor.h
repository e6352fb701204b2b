#pragma once
// The first editor of a new film: the live camera and one button per frame
// shape. Choosing a shape sets the project's ratio and the camera size to
// ask for, reopens the camera at that size and shakes the continue button
// to invite the user on. A project without a camera size gets the shape
// closest to the screen's.
#include <functional>
#include <map>
#include <string>

#include "editing/EditScreen.h"
#include "imaging/CameraComposer.h"
#include "ui/ImageButton.h"

namespace cvx {

class AspectRatioEditor : public EditScreen {
public:
    // Configured in the layout.
    Ref<CameraComposer> m_cameraComposer;
    Ref<ImageButton> m_backButton, m_forwardButton;
    Ref<GameObject> m_aspectButtonsPanel;
    // Makes one ratio button under the panel.
    std::function<ImageButton*(GameObject& panel, const std::string& name)> m_ratioButtonTemplate;

    void UpdateProjectFrameSizeFromRatio(Int2 desiredRatio);
    static Int2 SelectClosestAspectRatio();
    void UpdateSelectedButton(Int2 ratio);
    void UpdateCameraComposer();
    void OnRatioClicked(Int2 ratio);

    ImageButton* ratioButton(Int2 ratio) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Int2Less {
        bool operator()(Int2 a, Int2 b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    Routine VibrateContinueButtonCR();
    std::map<Int2, Ref<ImageButton>, Int2Less> m_ratioButtons;
};

}  // namespace cvx
