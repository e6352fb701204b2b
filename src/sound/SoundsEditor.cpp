/*
 * Runs the sounds screen: recording while the button is held, previewing, playing, moving and
 * deleting sounds. A press starts the countdown, the countdown's end starts the recorder and the
 * frame stepping, and the release stops the recorder, whose callback pins the clip to the frame
 * selected at the start. Edits to sounds go through RecordStep, so that the history can take them
 * back, and AfterStep rebuilds the strip after an undo or redo. m_recordHeld marks the span from
 * press to release and blocks playing, undo and redo meanwhile.
 */
#include "sound/SoundsEditor.h"

#include <algorithm>

#include "editing/EditSceneNavigator.h"
#include "editing/EditStepNotice.h"
#include "foundation/QLog.h"
#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "model/CameraFrame.h"
#include "imaging/AspectRatios.h"
#include "platform/engine/Time.h"
#include "platform/desktop/Permissions.h"
#include "platform/ui/UiTweening.h"
#include "shell/Dialog.h"
#include "sound/SoundBars.h"

namespace cvx {

void SoundsEditor::Awake() { Bind(); }

// Buttons, strip and trash are bound once, when the editor is created.
void SoundsEditor::Bind() {
    if (m_bound) return;
    m_bound = true;
    // The callbacks hold a Ref and test it before use, so one that fires after the editor is gone
    // does nothing.
    const Ref<SoundsEditor> self = this;
    auto on = [self](void (SoundsEditor::*method)()) {
        return [self, method] {
            if (self) (self.get()->*method)();
        };
    };
    if (m_recordSoundButton)
        m_recordSoundButton->Configure(on(&SoundsEditor::OnRecordSoundPressed), on(&SoundsEditor::OnRecordSoundReleased));
    if (m_playButton) m_playButton->onClick().Add(on(&SoundsEditor::OnPlayClicked));
    if (m_backButton) m_backButton->onClick().Add(on(&SoundsEditor::OnBackClicked));
    if (m_finishedButton) m_finishedButton->onClick().Add(on(&SoundsEditor::OnFinishedClicked));
    if (m_speedButton) m_speedButton->onClick().Add(on(&SoundsEditor::OnSpeedClicked));
    if (m_undoButton) m_undoButton->onClick().Add(on(&SoundsEditor::UndoStep));
    if (m_redoButton) m_redoButton->onClick().Add(on(&SoundsEditor::RedoStep));
    if (m_scrollPanel) {
        m_scrollPanel->onSelectedFrameChanged.Subscribe([self](int i) {
            if (self) self->OnFrameSelected(i);
        });
        m_scrollPanel->onDraggerDroppedAtIndex.Subscribe([self](MultiselectDragger* d, int i) {
            if (self) self->OnDraggerDroppedAtIndex(d, i);
        });
        m_scrollPanel->onModeChanged.Subscribe([self](ECustomScrollPanelState mode) {
            if (self) self->OnScrollPanelModeChanged(mode);
        });
    }
    if (m_trashDroppable)
        m_trashDroppable->onDraggableWantsToDrop.Subscribe([self](GameObject* draggable) {
            if (self) self->OnFramesDroppedToTrash(draggable);
        });
}

void SoundsEditor::OnEnable() {
    EditScreen::OnEnable();  // loads the session's project
    if (m_trashPanel) m_trashPanel->Hide(0);
    if (m_player) m_player->Hide();
    if (m_cameraComposer && project()) m_cameraComposer->Activate(project()->desiredCameraFrameSize());
    OnFrameSelected(0);
    CheckMicrophonePermission();
    ShowLevelMeter(false);
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::soundEditStarted, project());
    const Ref<SoundsEditor> self = this;
    const auto onKey = [self](const KeyEventData& k) {
        if (self) self->OnScreenKey(k);
    };
    // Old registrations are dropped before new ones are made, so enabling twice does not make one
    // key press act twice.
    UnusedKeys::RemoveListener(m_keyListener);
    UnusedKeys::RemoveReleaseListener(m_releaseListener);
    m_keyListener = UnusedKeys::AddListener(onKey);
    m_releaseListener = UnusedKeys::AddReleaseListener(onKey);
    if (m_toast) m_toast->gameObject().SetActive(false);
    // When the history reports a change, the undo and redo buttons follow; OnDisable takes the
    // callback off, so a disabled editor is no longer called.
    if (EditHistory* h = history())
        h->onChanged = [self] {
            if (self) self->UpdateUndoButtons();
        };
    UpdateUndoButtons();
}

void SoundsEditor::OnDisable() {
    if (EditHistory* h = history()) h->onChanged = nullptr;
    UnusedKeys::RemoveListener(m_keyListener);
    UnusedKeys::RemoveReleaseListener(m_releaseListener);
    m_keyListener = m_releaseListener = 0;
    // A recording in progress ends as a release would, on the strip it began on.
    if (m_recordHeld || (m_audioRecorder && m_audioRecorder->IsRecording())) OnRecordSoundReleased();
    // The release handler returns early when the button was not held, so the stepping is stopped
    // here in every case.
    StopFrameStepping();
    if (m_cameraComposer) m_cameraComposer->Deactivate();
    if (_previewSelectedAudio) _previewSelectedAudio->player().Stop();
}

void SoundsEditor::Update() {
    if (m_levelMeter && m_audioRecorder && m_audioRecorder->IsRecording())
        m_levelMeter->SetLevel(m_audioRecorder->CurrentLevel());
}

void SoundsEditor::OnBackRequested() {
    if (project()) AppData::instance().SaveProject(project());
}

// AfterStep also uses this to rebuild the strip. It selects frame 0, and a caller that wants
// another selection restores it afterwards.
void SoundsEditor::LoadProject(const std::shared_ptr<Project>& p) {
    if (!p || !m_scrollPanel) return;
    p->setIsInSoundEditing(true);
    p->RebuildSoundCache();
    std::vector<Ref<CustomScrollCell>> cells;
    for (const auto& frame : p->frames())
        if (SoundCell* cell = CreateCell(frame)) cells.emplace_back(cell);
    m_scrollPanel->project = p;
    m_scrollPanel->ReloadCompletely(cells);
    m_scrollPanel->setSelectedFrameIndex(0);
    OnFrameSelected(0);
    OnFramesChanged();
}

// Gives nullptr when the template, the strip or its content panel is missing, and LoadProject
// leaves such cells out.
SoundCell* SoundsEditor::CreateCell(const std::shared_ptr<Frame>& frame) {
    if (!m_soundCellTemplate || !m_scrollPanel) return nullptr;
    const std::shared_ptr<Project>& p = project();
    // The cell takes the strip's height and the project's shape: a ratio of 1.5 at height 80 gives
    // a width of 120. An empty project gets a square cell.
    const float ratio = p && !p->isEmpty() ? AspectRatios::SafeRatio(p->desiredAspectRatio()) : 1.0f;
    const float h = m_scrollPanel->contentHeight();
    if (!m_scrollPanel->contentPanel()) return nullptr;
    SoundCell* cell = m_soundCellTemplate(m_scrollPanel->contentPanel()->gameObject());
    if (!cell) return nullptr;
    if (RectTransform* rt = cell->rectTransform()) rt->setSizeDelta({ratio * h, h});
    cell->Configure(frame, ratio * h);
    return cell;
}

int SoundsEditor::selectedFrameIndex() const { return m_scrollPanel ? m_scrollPanel->selectedFrameIndex() : -1; }

void SoundsEditor::OnFrameSelected(int frameIndex) {
    const std::shared_ptr<Project>& p = project();
    // An index without a frame leaves the picture as it is but still reaches PreviewSound, which
    // silences the sound of the frame before.
    std::shared_ptr<Frame> frame = p ? p->GetFrame(frameIndex) : nullptr;
    if (frame && m_cameraComposer) m_cameraComposer->SetOverlayImage(frame, CameraFrame{}, 1, true);
    // While recording the strip follows the frames as they step on.
    if (frame && m_scrollPanel && m_audioRecorder && m_audioRecorder->IsRecording())
        m_scrollPanel->ScrollToCell(frameIndex, true);
    PreviewSound(frame);
}

void SoundsEditor::PreviewSound(const std::shared_ptr<Frame>& f) {
    if (!_previewSelectedAudio) return;
    AudioPlayer& preview = _previewSelectedAudio->player();
    preview.Stop();
    // The old clip is taken out as well as stopped, so an early return below leaves nothing to
    // play again.
    preview.setClip({});
    // Nothing is previewed during a recording, when the strip selects frame after frame and the
    // microphone could pick the sounds up.
    if (!f || !f->hasSound() || (m_audioRecorder && m_audioRecorder->IsRecording())) return;
    AudioClip clip = f->LoadSound();
    if (!clip) return;
    preview.setClip(clip);
    preview.Play();
}

// ---- recording ----

void SoundsEditor::OnRecordSoundPressed() {
    const std::shared_ptr<Project>& p = project();
    // m_recordHeld turns away a second press, for instance the button while the key is already
    // down.
    if (m_recordHeld || !p || p->isEmpty()) return;
    if (m_player && m_player->isPlaying()) return;
    m_recordHeld = true;
    // A null frame just silences the preview, which could otherwise run on into the recording.
    PreviewSound(nullptr);
    if (m_countdownAnimator) m_countdownAnimator->SetTrigger("Start");
    if (m_holdRecordText) m_holdRecordText->SetActive(false);
    SetMinimized(true);
}

void SoundsEditor::OnCountdownDone() {
    const std::shared_ptr<Project>& p = project();
    // A countdown that ends when the button is no longer held starts nothing.
    if (!m_recordHeld || !p || !m_audioRecorder || m_audioRecorder->IsRecording()) return;
    // Pin to a frame that exists, whatever the strip reports.
    frameIndexAtRecordingStart = std::clamp(selectedFrameIndex(), 0, std::max(0, p->frameCount() - 1));
    // An earlier stepping routine is stopped first, since two of them would both move the
    // selection.
    StopFrameStepping();
    const Ref<SoundsEditor> self = this;
    const bool started = m_audioRecorder->StartRecording([self](AudioClip c) {
        if (self) self->OnRecordingDone(std::move(c));
    });
    if (!started) {
        // The term is copied before the release handler runs; that handler brings the panels and
        // the hint back, so they are already returning when the dialog opens.
        const std::string term = m_audioRecorder->failureTerm();
        OnRecordSoundReleased();
        if (!term.empty()) Dialog::instance().ShowErrorMessage(term);
        return;
    }
    ShowLevelMeter(true);
    recordingFrameChangeCR = StartCoroutine(FrameChangingCR());
}

// Each step is timed from the start of the recording, so late frames of
// the app never add up: the strip stays in time with the film's speed.
Routine SoundsEditor::FrameChangingCR() {
    const double start = Time::time();
    for (int step = 1;; ++step) {
        const std::shared_ptr<Project> p = project();
        const double period = SoundBars::FrameSeconds(p ? p->fps() : AppSettings::DEFAULT_FPS);
        // At 5 fps the period is 0.2 s and step 3 is due 0.6 s after the start; reached at 0.45 s,
        // it waits only 0.15 s.
        co_await Seconds(start + step * period - Time::time());
        // The loop has no end of its own; StopFrameStepping ends it. A missing project or strip
        // only skips the step.
        if (!p || !m_scrollPanel) continue;
        const int selected = m_scrollPanel->selectedFrameIndex();
        // At the last frame the selection stays put while the recording goes on.
        const int next = std::min(selected + 1, p->frameCount() - 1);
        if (next != selected && next >= 0) m_scrollPanel->setSelectedFrameIndex(next);
    }
}

void SoundsEditor::StopFrameStepping() {
    StopCoroutine(recordingFrameChangeCR);
    recordingFrameChangeCR.reset();
}

void SoundsEditor::OnRecordSoundReleased() {
    // A repeated call does nothing: after a failed start the hold is already over when the real
    // release comes.
    if (!m_recordHeld) return;
    m_recordHeld = false;
    m_heldByKey = false;
    if (m_countdownAnimator) m_countdownAnimator->SetTrigger("Stop");
    if (m_holdRecordText) m_holdRecordText->SetActive(true);
    // StopRecording calls OnRecordingDone before it returns, so the sound has been dealt with when
    // the panels come back.
    if (m_audioRecorder && m_audioRecorder->IsRecording()) m_audioRecorder->StopRecording();
    StopFrameStepping();
    ShowLevelMeter(false);
    SetMinimized(false);
}

// Called from StopRecording, either on release or when the recorder's buffer is full. In the
// second case the button is still held, and the panels stay hidden until it is let go.
void SoundsEditor::OnRecordingDone(AudioClip c) {
    Q::IF("Clip done: {0}", c ? c->name : std::string("none"));
    if (m_countdownAnimator) m_countdownAnimator->SetTrigger("Stop");
    StopFrameStepping();
    ShowLevelMeter(false);
    const std::shared_ptr<Project>& p = project();
    if (!c) {
        // Nothing was captured: nothing to pin, the view goes back.
        if (m_scrollPanel) m_scrollPanel->setSelectedFrameIndex(frameIndexAtRecordingStart);
        if (m_audioRecorder && !m_audioRecorder->failureTerm().empty())
            Dialog::instance().ShowErrorMessage(m_audioRecorder->failureTerm());
        return;
    }
    // The frame is looked up again because the project may have changed since the start; without
    // it the sound is dropped.
    if (!p || !p->GetFrame(frameIndexAtRecordingStart)) return;
    const int at = frameIndexAtRecordingStart;
    RecordStep("STEP_SOUND_RECORDED", [&](Project& project) { project.SetSoundToFrame(at, c); });
    if (!m_scrollPanel) return;
    m_scrollPanel->ReloadCellsSoundIndicators();
    m_scrollPanel->setSelectedFrameIndex(frameIndexAtRecordingStart);
    m_scrollPanel->UpdateDraggerState();
}

void SoundsEditor::ShowLevelMeter(bool visible) {
    if (m_recordingIndicator) m_recordingIndicator->SetActive(visible);
    if (!m_levelMeter) return;
    // Cleared both when shown and when hidden, so a new recording does not begin with the last
    // one's level.
    m_levelMeter->Clear();
    m_levelMeter->gameObject().SetActive(visible);
}

void SoundsEditor::SetPanelsVisible(const std::vector<Ref<HideablePanel>>& panels, bool visible, float duration) {
    for (const auto& panel : panels)
        if (panel) panel->SetVisible(visible, duration);
}

void SoundsEditor::SetMinimized(bool minimize) {
    SetPanelsVisible(m_panelsToHideWhenRecording, !minimize, 2 * AppSettings::animationsDuration);
}

void SoundsEditor::CheckMicrophonePermission() {
    // Once this editor has asked, it does not ask again, even if the user declines and the screen
    // is opened anew.
    if (m_askedForMicrophone || Permissions::HasUserAuthorizedPermission(Permissions::MICROPHONE)) return;
    m_askedForMicrophone = true;
    Permissions::RequestUserPermission(Permissions::MICROPHONE);
}

// ---- strip, moves and the trash ----

void SoundsEditor::OnFramesChanged() {
    const std::shared_ptr<Project>& p = project();
    if (m_playButton) m_playButton->setInteractable(p && !p->isEmpty());
}

void SoundsEditor::OnDraggerDroppedAtIndex(MultiselectDragger* dragger, int destinationIndex) {
    const std::shared_ptr<Project>& p = project();
    if (!dragger || !p || dragger->draggedcells().empty()) return;
    // Only the first of the dragged cells counts, and it has to be a sound cell whose frame has a
    // sound.
    auto* cell = dynamic_cast<SoundCell*>(dragger->draggedcells().front().get());
    if (!cell || !cell->frame() || !cell->frame()->hasSound()) return;
    const int from = p->FindFrame(cell->frame());
    const std::shared_ptr<Frame> destination = p->GetFrame(destinationIndex);
    if (from < 0 || !destination) return;
    Q::IF("Should move sound of: {0} to {1}", from, destinationIndex);
    // This test comes before the overwrite check, because the sound's own frame has a sound and
    // dropping it back there would show the error.
    if (destinationIndex == from) return;
    if (destination->hasSound()) {
        Dialog::instance().ShowOkMessage("ERROR", std::string(OVERWRITE_MESSAGE));
        return;
    }
    RecordStep("STEP_SOUND_MOVED", [&](Project& project) { project.MoveSound(from, destinationIndex); });
    Q::I("Sound moved");
    OnFramesChanged();
}

void SoundsEditor::OnScrollPanelModeChanged(ECustomScrollPanelState mode) {
    // The trash takes the place of the recording controls while a cell is being dragged.
    const bool dragging = mode == ECustomScrollPanelState::DraggingSelection;
    if (m_trashPanel) m_trashPanel->SetVisible(dragging, AppSettings::animationsDuration);
    if (m_recordingGroup) UiTweening::Fade(*m_recordingGroup, dragging ? 0.0f : 1.0f, AppSettings::animationsDuration);
}

void SoundsEditor::OnFramesDroppedToTrash(GameObject* draggable) {
    auto* dragger = draggable ? draggable->GetComponent<MultiselectDragger>() : nullptr;
    if (!dragger) return;
    DeleteSoundFromFrame(dragger->indexInProject());
    if (m_scrollPanel) m_scrollPanel->ReloadCellsSoundIndicators();
}

void SoundsEditor::DeleteSoundFromFrame(int index) {
    const std::shared_ptr<Project>& p = project();
    // An index without a frame changes nothing, as can happen when the frame was removed while the
    // question was open.
    if (!p || !p->GetFrame(index)) return;
    RecordStep("STEP_SOUND_DELETED", [&](Project& project) { project.DeleteSound(index, true); });
    RefreshTimeline();
}

EditHistory* SoundsEditor::history() const { return _navigator ? _navigator->history() : nullptr; }

// Callers pass lambdas that capture their locals by reference, so the edit has to run before this
// returns. Without a history it is applied directly and cannot be undone.
void SoundsEditor::RecordStep(const char* term, const std::function<void(Project&)>& edit) {
    if (EditHistory* h = history())
        h->Record({term, 0}, edit);
    else if (project())
        edit(*project());
}

void SoundsEditor::UpdateUndoButtons() {
    EditHistory* h = history();
    for (const auto& [button, on] : {std::pair{m_undoButton.get(), h && h->canUndo()},
                                     std::pair{m_redoButton.get(), h && h->canRedo()}}) {
        if (!button) continue;
        button->setInteractable(on);
        if (auto* group = button->gameObject().GetComponent<CanvasGroup>()) group->setAlpha(on ? 1.0f : 0.35f);
    }
}

void SoundsEditor::UndoStep() {
    // No step is taken while recording or playing, since AfterStep rebuilds the strip and sets the
    // selection anew.
    if (m_recordHeld || (m_player && m_player->isPlaying()) || !history()) return;
    AfterStep(history()->Undo(), true);
}

void SoundsEditor::RedoStep() {
    if (m_recordHeld || (m_player && m_player->isPlaying()) || !history()) return;
    AfterStep(history()->Redo(), false);
}

// A step may have changed the frames as well as their sounds: the strip is
// rebuilt, keeping the selected frame where it still exists.
void SoundsEditor::AfterStep(const std::optional<EditStepName>& step, bool undone) {
    // The buttons are updated even when there was no step to take.
    UpdateUndoButtons();
    if (!step) return;
    // Read before LoadProject, which sets the selection to 0; that is also why an index of 0 needs
    // no restoring below.
    const int selected = selectedFrameIndex();
    LoadProject(project());
    if (m_scrollPanel && project() && selected > 0 && selected < project()->frameCount()) {
        m_scrollPanel->setSelectedFrameIndex(selected);
        OnFrameSelected(selected);
    }
    if (m_scrollPanel) m_scrollPanel->UpdateDraggerState();
    if (m_toast) m_toast->Show(undone ? UndoneNotice(*step) : RedoneNotice(*step));
}

void SoundsEditor::RefreshTimeline() {
    if (const std::shared_ptr<Project>& p = project()) p->RebuildSoundCache();
    if (m_scrollPanel) m_scrollPanel->ReloadCellsSoundIndicators();
}

void SoundsEditor::AskToDeleteSelectedSound() {
    const std::shared_ptr<Project>& p = project();
    const int index = selectedFrameIndex();
    const std::shared_ptr<Frame> frame = p ? p->GetFrame(index) : nullptr;
    if (!frame || !frame->hasSound()) return;
    // The question keeps the frame itself rather than its index, and the shared pointer keeps it
    // alive until the answer.
    const Ref<SoundsEditor> self = this;
    Dialog::instance().ShowConfirmChoiceMessage("DELETE_SOUND_TEXT", "DELETE_ACTION", true, [self, frame](bool yes) {
        if (!self || !yes || !self->project()) return;
        // The strip may have changed while the question was open.
        self->DeleteSoundFromFrame(self->project()->FindFrame(frame));
        if (self->m_scrollPanel) self->m_scrollPanel->UpdateDraggerState();
    });
}

// ---- playing, speed, leaving ----

void SoundsEditor::OnPlayClicked() {
    const std::shared_ptr<Project>& p = project();
    if (!m_player || !p || p->isEmpty() || m_recordHeld) return;
    // Without a strip the index is -1, and 0 is used in its place.
    const int selected = std::max(0, selectedFrameIndex());
    const Ref<SoundsEditor> self = this;
    PreviewSound(nullptr);
    // The player's callback restores the screen through the same OnStopClicked that the Return key
    // uses.
    m_player->Play(p, [self] {
        if (self) self->OnStopClicked();
    }, {selected, selected});
    if (m_recordSoundButton) m_recordSoundButton->setInteractable(false);
    if (m_playButton) m_playButton->gameObject().SetActive(false);
    SetPanelsVisible(m_panelsToHideWhenPlaying, false, AppSettings::animationsDuration);
}

void SoundsEditor::OnStopClicked() {
    if (m_player) m_player->Hide();
    if (m_recordSoundButton) m_recordSoundButton->setInteractable(true);
    if (m_playButton) m_playButton->gameObject().SetActive(true);
    SetPanelsVisible(m_panelsToHideWhenPlaying, true, AppSettings::animationsDuration);
}

void SoundsEditor::ToggleMinimize() {
    if (m_panelsToHideWhenPlaying.empty() || !m_panelsToHideWhenPlaying.front()) return;
    // The first panel speaks for all of them: its state decides whether the whole group is shown
    // or hidden.
    const bool wereHidden = m_panelsToHideWhenPlaying.front()->isHidden();
    SetPanelsVisible(m_panelsToHideWhenPlaying, wereHidden, AppSettings::animationsDuration);
    // Bringing the panels back during playing also ends the playing.
    if (wereHidden && m_player && m_player->isPlaying()) OnStopClicked();
}

void SoundsEditor::OnSpeedClicked() {
    const std::shared_ptr<Project>& p = project();
    if (!m_speedSettingDialog || !p) return;
    const Ref<SoundsEditor> self = this;
    // The chosen speed is not needed here, but the bars depend on it: a sound of 2 seconds covers
    // 11 frames at 5 fps and 21 at 10.
    m_speedSettingDialog->Show(p, [self](int) {
        if (self) self->RefreshTimeline();
    });
}

void SoundsEditor::OnBackClicked() {
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::soundEditFinished, project());
    if (m_speedSettingDialog) m_speedSettingDialog->Hide();
    if (m_player) m_player->Hide();
    GoBack();
}

void SoundsEditor::OnFinishedClicked() {
    if (project()) AppData::instance().SaveProject(project());
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::soundEditFinished, project());
    GoForward();
}

void SoundsEditor::OnScreenKey(const KeyEventData& k) {
    // R is handled before the checks below, so that its release still ends the recording when a
    // dialog has opened meanwhile.
    if (k.key == "R") {
        if (k.released) {
            // Only a hold begun with the key ends with the key; letting go of R does not end the
            // button's hold.
            if (m_heldByKey) OnRecordSoundReleased();
        } else if (!k.repeat && !m_recordHeld && !Dialog::instance().isVisible()) {
            OnRecordSoundPressed();
            // OnRecordSoundPressed may refuse, for an empty project or during playing, and then
            // the key holds nothing.
            m_heldByKey = m_recordHeld;
        }
        return;
    }
    if (k.released || k.repeat || Dialog::instance().isVisible() || m_recordHeld) return;
    const bool ctrl = (k.modifiers & KeyModCtrl) != 0;
    if (ctrl && (k.key == "Z" || k.key == "Y")) {
        // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z without Shift undoes.
        if (k.key == "Y" || (k.modifiers & KeyModShift) != 0)
            RedoStep();
        else
            UndoStep();
        return;
    }
    if (k.key == "Return" || k.key == "Keypad Enter") {
        if (m_player && m_player->isPlaying())
            OnStopClicked();
        else
            OnPlayClicked();
    } else if (k.key == "Delete") {
        AskToDeleteSelectedSound();
    }
}

}  // namespace cvx
