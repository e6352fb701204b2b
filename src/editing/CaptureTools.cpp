/*
 * Connects the buttons and keys of the shooting screen to the onion skin, the frame loop and the
 * time-lapse. Start wires the buttons and OnEnable the keys, and both lead to the same methods, so
 * a click and its key act alike. The loop hands its pictures back through ShowFrame, which gives
 * them the composer's overlay until a null frame returns it to the onion skin. Update keeps the
 * countdown ring current, and OnDisable ends the time-lapse, the loop and the key listeners
 * together.
 */
#include "editing/CaptureTools.h"

#include <algorithm>
#include <string>

#include "platform/ui/KeyNames.h"
#include "shell/Dialog.h"
#include "shell/RuntimeSession.h"

namespace cvx {

void CaptureTools::Start() {
    Ref<CaptureTools> self = this;
    // Binds a click to a method of this class; a button the layout leaves out is skipped. The Ref
    // is tested again at each click.
    const auto on = [self](const Ref<ImageButton>& button, void (CaptureTools::*action)()) {
        if (button)
            button->onClick().Add([self, action] {
                if (self) (self.get()->*action)();
            });
    };
    on(m_depthButton, &CaptureTools::NextOnionSkinDepth);
    on(m_loopButton, &CaptureTools::PlayLoop);
    on(m_timeLapseButton, &CaptureTools::ToggleTimeLapse);
    on(m_intervalButton, &CaptureTools::NextInterval);
    on(m_cameraSettingsButton, &CaptureTools::OpenCameraSettings);
    if (m_flipButton)
        m_flipButton->Configure(
            [self] {
                if (self) self->StartFlip();
            },
            [self] {
                if (self) self->EndFlip();
            });
    if (m_loop)
        m_loop->onShow = [self](const std::shared_ptr<Frame>& frame) {
            if (self) self->ShowFrame(frame);
        };
    if (m_cameraSettingsWindow) m_cameraSettingsWindow->Hide(false);
    UpdateLabels();
}

void CaptureTools::OnEnable() {
    Ref<CaptureTools> self = this;
    m_keyListener = UnusedKeys::AddListener([self](const KeyEventData& k) {
        if (self) self->OnKey(k);
    });
    m_releaseListener = UnusedKeys::AddReleaseListener([self](const KeyEventData& k) {
        if (self && k.key == "Tab") self->EndFlip();
    });
    // UpdateRing never computes -1, so this makes its next call set every dot.
    m_litDots = -1;
    UpdateRing();
}

void CaptureTools::OnDisable() {
    UnusedKeys::RemoveListener(m_keyListener);
    UnusedKeys::RemoveReleaseListener(m_releaseListener);
    m_keyListener = m_releaseListener = 0;
    // With the listeners gone, the release of Tab would no longer be heard, so a held flip has to
    // end here.
    if (m_timeLapse) m_timeLapse->End();
    if (m_loop) m_loop->Live();
    if (m_cameraSettingsWindow) m_cameraSettingsWindow->Hide(false);
}

void CaptureTools::Update() { UpdateRing(); }

void CaptureTools::OnKey(const KeyEventData& k) {
    // Key repeat is refused because a held T would otherwise start and stop the time-lapse over
    // and over. The release listener has none of these tests, so a flip still ends if a dialog
    // opened while Tab was down.
    if (!isActiveAndEnabled() || Dialog::instance().isVisible() || k.repeat || k.modifiers != KeyModNone) return;
    if (k.key == "Tab") {
        StartFlip();  // until Tab goes up again
    } else if (k.key == "L" || k.key == "l") {
        PlayLoop();
    } else if (k.key == "T" || k.key == "t") {
        ToggleTimeLapse();
    } else if (k.key == "I" || k.key == "i") {
        NextInterval();
    } else if (k.key == "O" || k.key == "o") {
        NextOnionSkinDepth();
    }
}

void CaptureTools::NextOnionSkinDepth() {
    if (!m_editor) return;
    // Steps through 0 to MAX_DEPTH and back to off: with a maximum of 5, depth 5 gives 6 % 6 = 0.
    m_editor->SetOnionSkinDepth((m_editor->onionSkinDepth() + 1) % (OnionSkin::MAX_DEPTH + 1));
    UpdateLabels();
}

void CaptureTools::StartFlip() {
    const auto& p = RuntimeSession::currentProject();
    if (!m_editor || !p || !m_loop) return;
    m_loop->Flip(p->frames(), p->frameCount());
}

void CaptureTools::EndFlip() {
    if (m_loop) m_loop->Live();
}

void CaptureTools::PlayLoop() {
    const auto& p = RuntimeSession::currentProject();
    if (!m_editor || !p || !m_loop) return;
    m_loop->Play(p->frames(), p->frameCount(), p->fps());
}

void CaptureTools::ToggleTimeLapse() {
    if (!m_timeLapse) return;
    if (m_timeLapse->isRunning()) {
        m_timeLapse->End();
    } else {
        Ref<PhotosEditor> editor = m_editor;
        // The callback holds the editor, not this object. A tick that comes while the editor is
        // inactive takes no picture.
        m_timeLapse->Begin(intervalSeconds(), [editor] {
            // Each picture is an ordinary capture: green screen, crop and all.
            if (editor && editor->isActiveAndEnabled()) editor->OnTakePictureClicked();
        });
    }
    UpdateLabels();
}

void CaptureTools::NextInterval() {
    // Wraps at the end of the table: index 3 (5 s) goes to 4 (10 s), and index 10 (600 s) back to
    // 0 (1 s).
    m_interval = (m_interval + 1) % std::size(INTERVALS);
    // A running time-lapse goes on at the new interval.
    if (m_timeLapse && m_timeLapse->isRunning()) {
        // End has to come first: ToggleTimeLapse starts a new run, with the new interval, only
        // when none is running.
        m_timeLapse->End();
        ToggleTimeLapse();
    }
    UpdateLabels();
}

void CaptureTools::OpenCameraSettings() {
    if (m_cameraSettingsWindow) m_cameraSettingsWindow->ShowAnimated();
}

// A null frame means the live picture is back, so the editor draws its onion skin into the overlay
// again.
void CaptureTools::ShowFrame(const std::shared_ptr<Frame>& frame) {
    if (!m_composer) return;
    if (frame)
        m_composer->SetOverlayImage(frame, CameraFrame::invalid(), 1, false);
    else if (m_editor)
        m_editor->RefreshOnionSkin();
}

void CaptureTools::UpdateLabels() {
    if (m_depthLabel) m_depthLabel->setText(std::to_string(onionSkinDepth()));
    if (m_intervalLabel) {
        const int s = intervalSeconds();
        // Whole division loses nothing here, since the intervals from 60 up are full minutes: 30
        // gives "30 s", 120 gives "2 min".
        m_intervalLabel->setText(s < 60 ? std::to_string(s) + " s" : std::to_string(s / 60) + " min");
    }
}

void CaptureTools::UpdateRing() {
    const float progress = m_timeLapse && m_timeLapse->isRunning() ? m_timeLapse->progress() : 0.0f;
    // The dot being filled counts as lit, so a run shows at least one. With 8 dots, progress 0.5
    // lights 4 + 1 = 5, and progress 1 gives 9, cut to 8.
    const int lit = m_timeLapse && m_timeLapse->isRunning()
                        ? std::clamp(static_cast<int>(progress * static_cast<float>(m_ringDots.size())) + 1, 1,
                                     static_cast<int>(m_ringDots.size()))
                        : 0;
    // Only a change touches the dots, so an idle screen redraws nothing.
    if (lit == m_litDots) return;
    m_litDots = lit;
    for (size_t i = 0; i < m_ringDots.size(); ++i)
        if (m_ringDots[i]) m_ringDots[i]->gameObject().SetActive(static_cast<int>(i) < lit);
}

}  // namespace cvx
