#pragma once
// The third editor of the edit scene: the project's frames on the sounds
// strip and the selected frame large in the picture area. Holding the
// record button (or R) runs the countdown, then records while the strip
// steps one frame per frame period; letting go pins the recording to the
// frame selected when it began. Sounds are moved by dragging a frame's
// handle onto another frame, deleted on the trash or with Delete, and
// previewed by selecting their frame. Return plays from the selected
// frame; the speed can be changed.
//
// Leaving the editor by any way (its buttons, the back key, the scene
// closing) first ends a recording as a release does, so nothing is pinned
// to a strip that changed meanwhile; the back key saves as the back button
// does, so moves and deletions are never lost.
#include <functional>
#include <memory>
#include <vector>

#include "editing/EditHistory.h"
#include "editing/EditScreen.h"
#include "editing/ECustomScrollPanelState.h"
#include "editing/MultiselectDragger.h"
#include "editing/SpeedSettingDialog.h"
#include "imaging/CameraComposer.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UnusedKeys.h"
#include "playback/ProjectPlayer.h"
#include "sound/AudioPlayerComponent.h"
#include "sound/AudioRecorder.h"
#include "sound/CountdownAnimator.h"
#include "sound/SoundsScrollPanel.h"
#include "ui/DroppableUI.h"
#include "ui/HideablePanel.h"
#include "ui/ImageButton.h"
#include "ui/LevelMeter.h"
#include "ui/PointerDownUpImageButton.h"
#include "ui/Toast.h"

namespace cvx {

class SoundsEditor : public EditScreen {
public:
    static constexpr const char* OVERWRITE_MESSAGE =
        "This frame already has a sound that would be overwritten. Please move or remove the sound first.";

    // Configured in the layout.
    Ref<AudioRecorder> m_audioRecorder;
    Ref<CameraComposer> m_cameraComposer;
    Ref<SpeedSettingDialog> m_speedSettingDialog;
    Ref<ProjectPlayer> m_player;
    Ref<PointerDownUpImageButton> m_recordSoundButton;
    Ref<ImageButton> m_playButton, m_backButton, m_finishedButton, m_speedButton;
    Ref<SoundsScrollPanel> m_scrollPanel;
    // Makes a cell under the given parent.
    std::function<SoundCell*(GameObject&)> m_soundCellTemplate;
    Ref<DroppableUI> m_trashDroppable;
    Ref<HideablePanel> m_trashPanel;
    Ref<CanvasGroup> m_recordingGroup;
    Ref<CountdownAnimator> m_countdownAnimator;
    Ref<GameObject> m_holdRecordText;
    std::vector<Ref<HideablePanel>> m_panelsToHideWhenPlaying;
    std::vector<Ref<HideablePanel>> m_panelsToHideWhenRecording;
    Ref<AudioPlayerComponent> _previewSelectedAudio;
    Ref<ImageButton> m_undoButton, m_redoButton;
    Ref<Toast> m_toast;
    Ref<LevelMeter> m_levelMeter;          // shown while the microphone records
    Ref<GameObject> m_recordingIndicator;  // likewise

    void OnRecordSoundPressed();
    void OnRecordSoundReleased();
    void OnCountdownDone();
    void OnRecordingDone(AudioClip c);
    void OnPlayClicked();
    void OnStopClicked();
    void OnSpeedClicked();
    void OnBackClicked();
    void OnFinishedClicked();
    void OnFrameSelected(int frameIndex);
    void OnDraggerDroppedAtIndex(MultiselectDragger* dragger, int destinationIndex);
    void OnScrollPanelModeChanged(ECustomScrollPanelState mode);
    void OnFramesDroppedToTrash(GameObject* draggable);
    void ToggleMinimize();
    // Asks, then deletes the selected frame's sound (the Delete key).
    void AskToDeleteSelectedSound();
    // Ctrl+Z and the undo button; Ctrl+Shift+Z, Ctrl+Y and the redo button.
    void UndoStep();
    void RedoStep();

    int frameIndexAtRecordingStart = 0;
    bool isRecordHeld() const { return m_recordHeld; }
    bool isFrameStepping() const { return recordingFrameChangeCR.running(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LoadProject(const std::shared_ptr<Project>& project) override;
    void OnBackRequested() override;

private:
    void Bind();
    void PreviewSound(const std::shared_ptr<Frame>& f);
    void DeleteSoundFromFrame(int index);
    void RefreshTimeline();
    void SetMinimized(bool minimize);
    void CheckMicrophonePermission();
    void OnFramesChanged();
    SoundCell* CreateCell(const std::shared_ptr<Frame>& frame);
    Routine FrameChangingCR();
    void StopFrameStepping();
    void ShowLevelMeter(bool visible);
    void OnScreenKey(const KeyEventData& key);
    EditHistory* history() const;
    // A sound edit as one step of the film's history.
    void RecordStep(const char* term, const std::function<void(Project&)>& edit);
    void AfterStep(const std::optional<EditStepName>& step, bool undone);
    void UpdateUndoButtons();
    void SetPanelsVisible(const std::vector<Ref<HideablePanel>>& panels, bool visible, float duration);
    int selectedFrameIndex() const;

    RoutineHandle recordingFrameChangeCR;
    bool m_bound = false;
    bool m_recordHeld = false;
    bool m_heldByKey = false;
    bool m_askedForMicrophone = false;
    UnusedKeys::Id m_keyListener = 0, m_releaseListener = 0;
};

}  // namespace cvx
