#pragma once
// The animator's tools of the photos editor: how many earlier frames the
// onion skin shows (off, 1 to 5), the flip to the last frame while held
// (the button or Tab held), the loop of the last six frames before the live
// picture (the button or L), time-lapse shooting with its countdown ring
// (the button or T; the interval pill or I picks 1 s to 10 min), and the
// camera's own settings.
#include <vector>

#include "editing/LastFramesLoop.h"
#include "editing/PhotosEditor.h"
#include "editing/TimeLapse.h"
#include "imaging/OnionSkin.h"
#include "imaging/CameraComposer.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UnusedKeys.h"
#include "shell/BasePupupWindow.h"
#include "ui/ImageButton.h"
#include "ui/PointerDownUpImageButton.h"

namespace cvx {

class CaptureTools : public Component {
public:
    // The intervals the pill steps through, in seconds.
    static constexpr int INTERVALS[] = {1, 2, 3, 5, 10, 15, 30, 60, 120, 300, 600};

    // Configured in the layout.
    Ref<PhotosEditor> m_editor;
    Ref<CameraComposer> m_composer;
    Ref<TimeLapse> m_timeLapse;
    Ref<LastFramesLoop> m_loop;
    Ref<ImageButton> m_depthButton, m_loopButton, m_timeLapseButton, m_intervalButton, m_cameraSettingsButton;
    Ref<Text> m_depthLabel, m_intervalLabel;
    Ref<PointerDownUpImageButton> m_flipButton;
    std::vector<Ref<Image>> m_ringDots;  // around the shutter, lit as the next photo nears
    Ref<BasePupupWindow> m_cameraSettingsWindow;

    // The onion skin's depth, 0 (off) to 5; the ghost toggle of the
    // editor switches the skin off and on as before.
    int onionSkinDepth() const { return m_editor ? m_editor->onionSkinDepth() : 1; }
    void NextOnionSkinDepth();
    void StartFlip();
    void EndFlip();
    void PlayLoop();
    void ToggleTimeLapse();
    void NextInterval();
    int intervalSeconds() const { return INTERVALS[m_interval]; }
    void OpenCameraSettings();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnKey(const KeyEventData& key);
    void ShowFrame(const std::shared_ptr<Frame>& frame);
    void UpdateLabels();
    void UpdateRing();

    size_t m_interval = 3;  // 5 s
    UnusedKeys::Id m_keyListener = 0;
    UnusedKeys::Id m_releaseListener = 0;
    int m_litDots = -1;
};

}  // namespace cvx
