/*
 * Lets the user pick the film's aspect ratio over a live camera picture. Awake makes a button for
 * each ratio in the settings; enabling the screen gives the project a frame size if it has no
 * valid one and starts the camera with it. A click changes the project first and then restarts the
 * camera, which reads the size back from the project, so that order matters. Disabling the screen
 * deactivates the composer.
 */
#include "editing/AspectRatioEditor.h"

#include <algorithm>

#include "editing/EditSceneNavigator.h"
#include "imaging/AspectRatios.h"
#include "model/AppSettings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

void AspectRatioEditor::Awake() {
    // The click handlers hold a Ref and test it, so a click after this component is gone does
    // nothing.
    Ref<AspectRatioEditor> self = this;
    if (m_backButton) m_backButton->onClick().Add([self] {
            if (self) self->GoBack();
        });
    if (m_forwardButton) m_forwardButton->onClick().Add([self] {
            if (self) self->GoForward();
        });
    if (!m_aspectButtonsPanel || !m_ratioButtonTemplate) return;
    for (const Int2& ratio : AppSettings::aspectsRatios) {
        const std::string label = AspectRatios::Label(ratio);
        ImageButton* button = m_ratioButtonTemplate(*m_aspectButtonsPanel, "Ratio " + label);
        if (!button) continue;
        button->setTitle(label);
        button->onClick().Add([self, ratio] {
            if (self) self->OnRatioClicked(ratio);
        });
        m_ratioButtons[ratio] = button;
    }
}

void AspectRatioEditor::OnEnable() {
    EditScreen::OnEnable();
    const auto& p = project();
    if (!p) return;
    // A project without a valid size gets the ratio nearest the screen's. Unlike a click, this is
    // not recorded in the history.
    if (!p->hasValidCameraFrameSize()) UpdateProjectFrameSizeFromRatio(SelectClosestAspectRatio());
    UpdateSelectedButton(p->desiredAspectRatio());
    if (m_cameraComposer) {
        m_cameraComposer->Activate(p->desiredCameraFrameSize());
        m_cameraComposer->StartCamera(p->desiredCameraFrameSize());
        // The bare camera: no onion skin over the shape being chosen.
        m_cameraComposer->SetOverlayImage(nullptr, CameraFrame::invalid(), CameraComposer::ONION_SKIN_ALPHA, false);
    }
}

void AspectRatioEditor::OnDisable() {
    if (m_cameraComposer) m_cameraComposer->Deactivate();
}

Int2 AspectRatioEditor::SelectClosestAspectRatio() {
    const float w = static_cast<float>(Screen::width());
    // At least 1, so the division below cannot be by zero. A 1920 by 1080 screen gives about 1.78.
    const float h = static_cast<float>(std::max(1, Screen::height()));
    return AspectRatios::Closest(w / h);
}

void AspectRatioEditor::UpdateProjectFrameSizeFromRatio(Int2 desiredRatio) {
    const auto& p = project();
    if (!p) return;
    // The width comes from the preferred frame size, and the ratio shapes the frame from there.
    p->setDesiredCameraFrameSize(AspectRatios::FrameSizeFor(AppSettings::preferredFrameSize().x, desiredRatio));
    p->setDesiredAspectRatio(desiredRatio);
    UpdateSelectedButton(desiredRatio);
}

void AspectRatioEditor::UpdateSelectedButton(Int2 ratio) {
    for (auto& [r, button] : m_ratioButtons)
        if (button) button->SetSelected(r == ratio);
}

void AspectRatioEditor::UpdateCameraComposer() {
    if (m_cameraComposer && project()) m_cameraComposer->StartCamera(project()->desiredCameraFrameSize());
}

void AspectRatioEditor::OnRatioClicked(Int2 ratio) {
    // A step of the film's history, which the photos editor can take back
    // until the first photo.
    EditHistory* history = _navigator && project() ? _navigator->history() : nullptr;
    // With a history the change goes through Record as a step; without one it is made directly.
    if (history)
        history->Record({"STEP_RATIO", 0}, [&](Project&) { UpdateProjectFrameSizeFromRatio(ratio); });
    else
        UpdateProjectFrameSizeFromRatio(ratio);
    UpdateCameraComposer();
    StartCoroutine(VibrateContinueButtonCR());
}

// Null when no button was made for the ratio.
ImageButton* AspectRatioEditor::ratioButton(Int2 ratio) const {
    const auto it = m_ratioButtons.find(ratio);
    return it == m_ratioButtons.end() ? nullptr : it->second.get();
}

Routine AspectRatioEditor::VibrateContinueButtonCR() {
    co_await Seconds(0.25);
    // Checked after the wait, since the button may have gone in the meantime.
    if (!m_forwardButton) co_return;
    RectTransform* parent = RectTransform::Of(m_forwardButton->gameObject());
    if (parent) parent = parent->parentRect();
    if (!parent) co_return;
    // The button's parent is what shakes. A shake still running from an earlier click is ended
    // first.
    UiTweening::Kill(*parent, false);
    // A shake cut short would leave the button grown: start from rest.
    parent->setLocalScale({1, 1});
    UiTweening::PunchScale(*parent, {0.5f, 0.5f}, 0.5f, 8, 0.05f);
}

}  // namespace cvx
