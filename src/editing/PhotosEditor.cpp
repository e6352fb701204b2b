/*
 * Runs the photo screen, joining the camera, the strip of cells, the clipboard, the player and the
 * edit history. Awake connects the handlers, OnEnable prepares the screen for the current project
 * and LoadProject builds the cells. Strip and clipboard edits pass through EditFrames, which
 * changes the project as a history step; the calling handlers look after the cells. Undo and redo
 * instead rebuild both sets of cells from the project. Two greenscreen setups exist side by side,
 * one for the selected frames and one for new photos, and the strip's selection decides which is
 * in force.
 */
#include "editing/PhotosEditor.h"

#include <algorithm>

#include "editing/EditSceneNavigator.h"
#include "editing/EditStepNotice.h"
#include "imaging/AspectRatios.h"
#include "imaging/GreenscreenRekeying.h"
#include "imaging/OnionSkin.h"
#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/os/Log.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/UiTweening.h"
#include "shell/Dialog.h"

namespace cvx {

namespace {

// Subscribes a member handler through a weak reference to the editor.
template <class... Args>
auto Bound(PhotosEditor* editor, void (PhotosEditor::*handler)(Args...)) {
    // A handler called after the editor has been destroyed finds the reference empty and does
    // nothing.
    Ref<PhotosEditor> self = editor;
    return [self, handler](Args... args) {
        if (self) (self.get()->*handler)(args...);
    };
}

}  // namespace

void PhotosEditor::Awake() {
    if (m_ghostButton) m_ghostButton->setToggled(true);
    const auto click = [this](const auto& button, void (PhotosEditor::*handler)()) {
        if (button) button->onClick().Add(Bound(this, handler));
    };
    if (m_deselectionPanel) m_deselectionPanel->onClick.Add(Bound(this, &PhotosEditor::DeselectFrames));
    if (_topPanelMinimizeButton) _topPanelMinimizeButton->onClick.Add(Bound(this, &PhotosEditor::ToggleMinimize));
    if (m_trashDroppable)
        m_trashDroppable->onDraggableWantsToDrop.Subscribe(Bound(this, &PhotosEditor::OnFramesDroppedToTrash));
    if (_clipboardPanel) {
        _clipboardPanel->onRangeMovedToDropPanel.Subscribe(Bound(this, &PhotosEditor::OnFramesMovedToDropPanel));
        if (MultiselectDragger* d = _clipboardPanel->dragger()) {
            d->onDragStarted.Subscribe(Bound(this, &PhotosEditor::OnClipboardDragStarted));
            d->onDragFinished.Subscribe(Bound(this, &PhotosEditor::OnClipboardDragFinished));
        }
    }
    click(m_takePictureButton, &PhotosEditor::OnTakePictureClicked);
    click(m_ghostButton, &PhotosEditor::OnGhostClicked);
    click(m_greenScreenButton, &PhotosEditor::OnGreenscreenToggleClicked);
    // Unlike the panels and buttons, the two setups are required: they are used without a null
    // check here and in the rest of the class.
    for (auto* setup : {_greenscreenSetupSelection.get(), _greenscreenSetupNewFrame.get()})
        setup->onSetupChanged.Add(Bound(this, &PhotosEditor::OnGreenscreenSetupChanged));
    click(m_playButton, &PhotosEditor::OnPlayClicked);
    click(m_backButton, &PhotosEditor::OnBackClicked);
    click(m_soundButton, &PhotosEditor::OnSoundClicked);
    click(m_speedButton, &PhotosEditor::OnSpeedClicked);
    click(_duplicateButton, &PhotosEditor::DuplicateFrames);
    click(_undoButton, &PhotosEditor::UndoStep);
    click(_redoButton, &PhotosEditor::RedoStep);
    if (_scrollPanel) {
        _scrollPanel->onModeChanged.Subscribe(Bound(this, &PhotosEditor::OnScrollPanelModeChanged));
        _scrollPanel->onDraggerDroppedAtIndex.Subscribe(Bound(this, &PhotosEditor::OnDraggerDroppedAtIndex));
        _scrollPanel->onSelectionChanged.Subscribe(Bound(this, &PhotosEditor::OnSelectionChanged));
    }
}

// Resets what a previous visit may have left open, starts the camera at the project's frame size
// and points both greenscreen setups at the project. Without a project it stops after the base
// call, so neither the history callback nor the key listener is installed.
void PhotosEditor::OnEnable() {
    EditScreen::OnEnable();
    const auto& p = project();
    if (!p) return;
    if (m_trashPanel) m_trashPanel->Hide(0);
    if (m_player) m_player->Hide();
    if (m_greenscreenPopup) m_greenscreenPopup->Hide();
    if (m_cameraComposer) {
        m_cameraComposer->Activate(p->desiredCameraFrameSize());
        m_cameraComposer->StartCamera(p->desiredCameraFrameSize());
    }
    GreenscreenBackgroundProvider::instance().RefreshProjectSpecificBackgrounds(*p);
    UpdateGhostImage(CameraFrame::invalid());
    // In an empty project this asks for index -1; a null frame is then read as no background.
    const auto last = p->GetFrame(p->frameCount() - 1);
    _greenscreenSetupSelection->project = p;
    _greenscreenSetupSelection->setFrames(RuntimeGreenscreenSetup::FrameList());
    _greenscreenSetupNewFrame->project = p;
    // New photos carry on with the background of the last frame in the strip.
    _greenscreenSetupNewFrame->ChangeBackground(last ? last->backgroundId() : std::nullopt, false);
    UpdateGreenscreenFromSetup();
    StatsData& stats = AppData::instance().stats();
    const bool hint = p->isEmpty() && stats.CanShowGreenscreenHint();
    if (m_greenscreenUsageHint) m_greenscreenUsageHint->gameObject().SetActive(hint);
    // Counted only when the hint is really put on screen, since CanShowGreenscreenHint decides
    // from these statistics.
    if (hint) stats.GreenscreenHintShown();
    if (m_playButton) m_playButton->setInteractable(!p->isEmpty());
    if (_duplicateButton) _duplicateButton->setInteractable(false);
    if (_toast) _toast->gameObject().SetActive(false);
    if (EditHistory* h = history()) {
        Ref<PhotosEditor> editor = this;
        // The history has a single callback slot, filled here and emptied in OnDisable. It reports
        // later changes, so the buttons are also brought up to date once by hand below.
        h->onChanged = [editor] {
            if (editor) editor->UpdateUndoButtons();
        };
    }
    UpdateUndoButtons();
    Ref<PhotosEditor> self = this;
    _keyListener = UnusedKeys::AddListener([self](const KeyEventData& k) {
        if (self) self->OnKey(k);
    });
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::photoEditStarted, p);
}

// Takes back what OnEnable installed: the history callback, the key listener and the active
// camera. Leaving the strip in Normal mode means the next visit does not start with an old
// selection.
void PhotosEditor::OnDisable() {
    if (EditHistory* h = history()) h->onChanged = nullptr;
    UnusedKeys::RemoveListener(_keyListener);
    _keyListener = 0;
    if (m_cameraComposer) m_cameraComposer->Deactivate();
    if (_scrollPanel) _scrollPanel->SetMode(ECustomScrollPanelState::Normal);
    if (m_speedSettingDialog && m_speedSettingDialog->isVisible()) m_speedSettingDialog->Hide();
    // A re-keying routine stopped here has released its images on its way out.
    if (_rekeying.running() && Dialog::instance().isVisible()) Dialog::instance().Hide();
}

// Builds the cells for strip and clipboard, picks the opening view and scrolls to the newest
// frame. The clipboard is filled before the view is chosen, because SwitchViewMode asks whether it
// is empty.
void PhotosEditor::LoadProject(const std::shared_ptr<Project>& p) {
    if (!p) return;
    p->setIsInSoundEditing(false);
    if (_scrollPanel) _scrollPanel->ReloadCompletely(CreateCells(p->frames()));
    if (_clipboardPanel) _clipboardPanel->Initialize(CreateCells(p->clipboard()));
    EViewMode mode = EViewMode::Normal;
    if (p->frameCount() > 0) {
        _startClean = false;
    } else {
        // A project with an empty strip but parked clipboard frames opens in Normal mode, so that
        // those frames can be reached; the first-frame view is for a project with neither.
        _startClean = p->clipboardCount() == 0;
        mode = _startClean ? EViewMode::FirstFrame : EViewMode::Normal;
    }
    SwitchViewMode(mode, false);
    // An empty strip has no last cell to scroll to.
    if (_scrollPanel && _scrollPanel->cellCount() > 0) _scrollPanel->ScrollToCell(_scrollPanel->cellCount() - 1, false);
    UpdateGhostImage(CameraFrame::invalid());
}

// Makes a cell as high as the strip's content and as wide as the picture shape asks: ratio 1.5 at
// height 80 gives a width of 120. While the project is empty a square is used. Returns null when
// the template or content panel is missing, and callers check for that or pass it on.
PhotoCell* PhotosEditor::CreateCell(const std::shared_ptr<Frame>& frame) {
    if (!_cellTemplate || !_scrollPanel || !_scrollPanel->contentPanel()) return nullptr;
    const auto& p = project();
    const float ratio = !p || p->isEmpty() ? 1.0f : AspectRatios::SafeRatio(p->desiredAspectRatio());
    const float h = _scrollPanel->contentHeight();
    PhotoCell* cell = _cellTemplate(_scrollPanel->contentPanel()->gameObject());
    if (!cell) return nullptr;
    if (RectTransform* rt = cell->rectTransform()) rt->setSizeDelta({ratio * h, h});
    cell->Configure(frame, ratio * h);
    return cell;
}

std::vector<Ref<CustomScrollCell>> PhotosEditor::CreateCells(const std::vector<std::shared_ptr<Frame>>& frames) {
    std::vector<Ref<CustomScrollCell>> cells;
    cells.reserve(frames.size());
    for (const auto& f : frames)
        if (PhotoCell* c = CreateCell(f)) cells.emplace_back(c);
    return cells;
}

// Changes the project and refreshes the play button and ghost image, but touches no cells; callers
// that need cells added or destroyed do it themselves. The result is filled in from inside the
// recorded step, so it relies on Record running the edit before it returns.
FrameEditResult PhotosEditor::EditFrames(const FrameEdit& edit) {
    const auto& p = project();
    if (!p) return {};
    FrameEditResult result;
    const auto apply = [&](Project& project) { result = ApplyFrameEdit(project, edit); };
    if (EditHistory* h = history())
        h->Record(StepNameOf(edit, *p), apply);
    else
        apply(*p);
    OnFramesChanged(CameraFrame::invalid());
    return result;
}

EditHistory* PhotosEditor::history() const { return _navigator ? _navigator->history() : nullptr; }

void PhotosEditor::UpdateUndoButtons() {
    EditHistory* h = history();
    // Without a history both conditions are false, and both buttons are disabled and dimmed.
    for (const auto& [button, on] : {std::pair{_undoButton.get(), h && h->canUndo()},
                                     std::pair{_redoButton.get(), h && h->canRedo()}}) {
        if (!button) continue;
        button->setInteractable(on);
        if (auto* group = button->gameObject().GetComponent<CanvasGroup>()) group->setAlpha(on ? 1.0f : 0.35f);
    }
}

// Refuses a step during playback, re-keying or a selection drag, since these work on frames or
// cells that the step would replace. A true result also promises a history, which UndoStep and
// RedoStep then use unchecked.
bool PhotosEditor::CanStepNow() const {
    if (m_player && m_player->isPlaying()) return false;
    if (_rekeying.running()) return false;
    if (_scrollPanel && _scrollPanel->mode() == ECustomScrollPanelState::DraggingSelection) return false;
    return history() != nullptr;
}

PhotosEditor::BeforeStep PhotosEditor::RememberBeforeStep() const {
    const auto& p = project();
    auto last = p->GetFrame(p->frameCount() - 1);
    auto background = last ? last->backgroundId() : std::nullopt;
    // The background was copied out above, before the frame pointer is moved into the result.
    return {p->desiredCameraFrameSize(), std::move(last), std::move(background)};
}

void PhotosEditor::UndoStep() {
    if (!CanStepNow()) return;
    // Has to be taken before the step runs; afterwards the project no longer knows its old camera
    // size, last frame or background.
    const BeforeStep before = RememberBeforeStep();
    AfterStep(history()->Undo(), true, before);
}

void PhotosEditor::RedoStep() {
    if (!CanStepNow()) return;
    const BeforeStep before = RememberBeforeStep();
    AfterStep(history()->Redo(), false, before);
}

// The strip and the clipboard are rebuilt from the project as it is now;
// the selection goes, since the frames it held may have moved.
void PhotosEditor::AfterStep(const std::optional<EditStepName>& step, bool undone, const BeforeStep& before) {
    UpdateUndoButtons();
    // No step name means there was nothing to undo or redo, so the cells and the selection stay as
    // they are.
    if (!step) return;
    const auto& p = project();
    // A picture shape taken back before the first photo: the camera follows.
    if (m_cameraComposer && p->desiredCameraFrameSize() != before.cameraSize)
        m_cameraComposer->StartCamera(p->desiredCameraFrameSize());
    // New photos took the last frame's background when it was keyed: they
    // follow it back (and forth again).
    if (const auto last = p->GetFrame(p->frameCount() - 1);
        last && last == before.last && last->backgroundId() != before.lastBackground) {
        // Done only when the same frame is still last and its background differs. A step that puts
        // another frame last leaves the background chosen for new photos alone.
        _greenscreenSetupNewFrame->ChangeBackground(last->backgroundId(), false);
        UpdateGreenscreenFromSetup();
    }
    // The selection is dropped before the reload because its indices refer to the old strip.
    if (_scrollPanel) _scrollPanel->SetMode(ECustomScrollPanelState::Normal);
    if (_scrollPanel) _scrollPanel->ReloadCompletely(CreateCells(p->frames()));
    if (_clipboardPanel) {
        _clipboardPanel->Initialize(CreateCells(p->clipboard()));
        _clipboardPanel->HideIfEmpty(true);
    }
    if (_scrollPanel && _scrollPanel->cellCount() > 0) _scrollPanel->ScrollToCell(_scrollPanel->cellCount() - 1, false);
    if (m_cameraComposer) m_cameraComposer->ForgetShownPictures();  // a re-keying taken back
    // Follows ForgetShownPictures, because the frame handed over for the ghost may be the same
    // object as before the step with a different picture.
    OnFramesChanged(CameraFrame::invalid());
    if (_scrollPanel) _scrollPanel->RefreshLayout(false);
    if (_toast) _toast->Show(undone ? UndoneNotice(*step) : RedoneNotice(*step));
}

// Expects a valid camera frame only straight after a capture; other callers pass an invalid one,
// and the ghost then comes from the stored frame.
void PhotosEditor::OnFramesChanged(const CameraFrame& cameraFrame) {
    const auto& p = project();
    if (m_playButton) m_playButton->setInteractable(p && !p->isEmpty());
    UpdateGhostImage(cameraFrame);
}

// Chooses what lies over the camera picture. With the ghost button off or no frame in the strip,
// the overlay is cleared; at depth 1 the last frame is shown; at other depths SetOnionSkin gets
// the whole strip, with the frame count as the position to look back from.
void PhotosEditor::UpdateGhostImage(const CameraFrame& cameraFrame) {
    if (!m_cameraComposer) return;
    const auto& p = project();
    const auto last = p ? p->GetFrame(p->frameCount() - 1) : nullptr;
    const bool on = m_ghostButton && m_ghostButton->toggled() && last;
    if (on && _onionSkinDepth == 1)
        // The capture just taken is shown as it is, not read back.
        m_cameraComposer->SetOverlayImage(last, cameraFrame, CameraComposer::ONION_SKIN_ALPHA, false);
    else if (on)
        m_cameraComposer->SetOnionSkin(p->frames(), p->frameCount(), _onionSkinDepth, false);
    else
        m_cameraComposer->SetOverlayImage(nullptr, CameraFrame::invalid(), CameraComposer::ONION_SKIN_ALPHA, false);
}

void PhotosEditor::SetOnionSkinDepth(int depth) {
    // Values outside 0 to MAX_DEPTH are pulled to the nearest end, so a negative depth becomes 0.
    _onionSkinDepth = std::clamp(depth, 0, OnionSkin::MAX_DEPTH);
    UpdateGhostImage(CameraFrame::invalid());
}

void PhotosEditor::OnGhostClicked() {
    if (m_ghostButton) m_ghostButton->setToggled(!m_ghostButton->toggled());
    UpdateGhostImage(CameraFrame::invalid());
}

// Captures, records and shows one new photo at the end of the strip. Nothing reaches the project
// until the capture has proved valid, so a failed capture leaves neither a history step nor a
// cell.
void PhotosEditor::OnTakePictureClicked() {
    const auto& p = project();
    if (!p || !m_cameraComposer) return;
    if (m_player && m_player->isPlaying()) return;
    if (m_greenscreenPopup) m_greenscreenPopup->Hide();
    // Leaving the selection comes before UpdateGreenscreenFromSetup, which would otherwise set the
    // camera up with the selected frames' background instead of the one for new photos.
    if (_scrollPanel) _scrollPanel->SetMode(ECustomScrollPanelState::Normal);
    UpdateGreenscreenFromSetup();
    std::optional<std::string> bg;
    if (_greenscreenSetupNewFrame->on()) bg = _greenscreenSetupNewFrame->backgroundId();
    CameraFrame cameraFrame = m_cameraComposer->ExportCurrentFrame(p->desiredAspectRatio(), bg);
    if (bg) AppData::instance().stats().GreenscreenUsed();
    if (!cameraFrame.isValid()) {
        Log::Warning("Got null image from camera, ignoring!");
        return;
    }
    std::shared_ptr<Frame> frame;
    // Insertion, background and thumbnail form one step, so a single undo takes back the whole
    // photo. The thumbnail is made from the capture in memory, with the composite preferred over
    // the colour picture.
    const auto shoot = [&](Project& project) {
        frame = project.InsertNewFrame(cameraFrame, project.frameCount());
        if (!frame) return;
        frame->setBackgroundId(_greenscreenSetupNewFrame->backgroundId());
        frame->GenerateAndSaveThumbnail(cameraFrame.compositeOrColor());
    };
    if (EditHistory* h = history())
        h->Record({"STEP_PHOTO", 0}, shoot);
    else
        shoot(*p);
    // If the project took no frame, no cell is added either, which keeps strip and project the
    // same length.
    if (!frame) return;
    if (_scrollPanel) {
        _scrollPanel->AddCell(CreateCell(frame));
        _scrollPanel->ScrollToCell(_scrollPanel->cellCount() - 1, true);
    }
    OnFramesChanged(cameraFrame);
    // In a project opened empty, the first photo taken in a minimised view brings back the full
    // interface. Clearing _startClean makes this happen once, so a view the user minimises later
    // stays minimised while shooting.
    if (_startClean && (_viewMode == EViewMode::Clean || _viewMode == EViewMode::FirstFrame)) {
        SwitchViewMode(EViewMode::Normal, true);
        _startClean = false;
    }
}

// Switches preview, popup and greenscreen button between the selected frames and the settings for
// new photos. An invalid range means that nothing is selected. An open popup is shown again with
// the other setup, so that a change made in it reaches the right frames.
void PhotosEditor::OnSelectionChanged(IntRange range) {
    const auto& p = project();
    if (_duplicateButton) _duplicateButton->setInteractable(range.isValid());
    if (!p || !m_cameraComposer) return;
    const bool popup = m_greenscreenPopup && m_greenscreenPopup->isVisible();
    if (range.isValid()) {
        // The preview shows the first selected frame in full.
        if (auto f = p->GetFrame(range.start)) m_cameraComposer->SetOverlayImage(f, CameraFrame::invalid(), 1, true);
        _greenscreenSetupSelection->setFrames(p->GetFrames(range));
        if (popup) m_greenscreenPopup->Show(_greenscreenSetupSelection);
        if (m_greenScreenButton) m_greenScreenButton->setToggled(_greenscreenSetupSelection->on());
    } else {
        // Emptying the list matters: OnGreenscreenSetupChanged re-keys whatever frames a setup
        // holds, and these are no longer selected.
        _greenscreenSetupSelection->setFrames(RuntimeGreenscreenSetup::FrameList());
        if (popup) m_greenscreenPopup->Show(_greenscreenSetupNewFrame);
        UpdateGhostImage(CameraFrame::invalid());
        UpdateGreenscreenFromSetup();
    }
}

void PhotosEditor::DeselectFrames() {
    if (!_scrollPanel || _scrollPanel->mode() != ECustomScrollPanelState::AdjustSelection) return;
    if (m_player && m_player->isPlaying()) return;
    _scrollPanel->SetMode(ECustomScrollPanelState::Normal);
}

// Shows the panels listed for the mode and hides the other ones found below this object. A mode
// without an entry in _viewModes hides them all.
void PhotosEditor::SwitchViewMode(EViewMode mode, bool animated) {
    const ViewModeToPanels* entry = nullptr;
    for (const auto& e : _viewModes)
        if (e.mode == mode) {
            entry = &e;
            break;
        }
    if (_topPanelMinimizeImage) {
        const bool minimised = mode == EViewMode::Clean || mode == EViewMode::FirstFrame;
        // A vertical scale of -1 turns the image upside down, so one picture serves both states of
        // the button.
        _topPanelMinimizeImage->setLocalScale({1, minimised ? -1.0f : 1.0f});
    }
    std::vector<HideablePanel*> panels;
    gameObject().GetComponentsInChildren<HideablePanel>(panels, false);
    const float duration = animated ? AppSettings::animationsDuration : 0;
    HideablePanel* clipboardPanel = _clipboardPanel ? _clipboardPanel->hideablePanel() : nullptr;
    for (HideablePanel* panel : panels) {
        bool visible = entry && std::any_of(entry->panelsToShow.begin(), entry->panelsToShow.end(),
                                            [&](const Ref<HideablePanel>& r) { return r.get() == panel; });
        // Overrides the table: in Normal mode the clipboard panel follows its contents, so an
        // empty clipboard stays hidden even if it is listed.
        if (panel == clipboardPanel && mode == EViewMode::Normal) visible = !_clipboardPanel->isEmpty();
        panel->SetVisible(visible, duration);
    }
    if (mode != EViewMode::FirstFrame && m_greenscreenPopup && m_greenscreenPopup->isVisible()) m_greenscreenPopup->Hide();
    _viewMode = mode;
}

// During playback the button acts as a stop button, and OnStopClicked restores the earlier view.
// Otherwise it switches between the full and the minimised view.
void PhotosEditor::ToggleMinimize() {
    if (m_player && m_player->isPlaying()) {
        OnStopClicked();
        return;
    }
    if (_viewMode == EViewMode::Normal || _viewMode == EViewMode::PlayMode)
        SwitchViewMode(EViewMode::Clean, true);
    else
        SwitchViewMode(EViewMode::Normal, true);
}

// While a selection is dragged, the trash and clipboard appear as drop targets and the duplicate
// button and recording controls make way. Any other mode reverses this, except that a clipboard
// holding frames stays in view.
void PhotosEditor::OnScrollPanelModeChanged(ECustomScrollPanelState mode) {
    const float d = AppSettings::animationsDuration;
    const bool dragging = mode == ECustomScrollPanelState::DraggingSelection;
    if (_duplicateButton) _duplicateButton->gameObject().SetActive(!dragging);
    if (m_trashPanel) {
        if (dragging)
            m_trashPanel->Show(d);
        else
            m_trashPanel->Hide(d);
    }
    if (_clipboardPanel) {
        if (dragging)
            _clipboardPanel->ShowAnimated();
        else
            _clipboardPanel->HideIfEmpty(true);
    }
    if (m_recordingGroup) UiTweening::Fade(*m_recordingGroup, dragging ? 0.0f : 1.0f, d);
}

// A drag that starts in the clipboard needs the trash as a target too; OnClipboardDragFinished
// hides it again whether or not the drop succeeded.
void PhotosEditor::OnClipboardDragStarted() {
    if (m_trashPanel) m_trashPanel->Show(AppSettings::animationsDuration);
}

void PhotosEditor::OnClipboardDragFinished(bool /*success*/) {
    if (m_trashPanel) m_trashPanel->Hide(AppSettings::animationsDuration);
}

void PhotosEditor::OnDraggerDroppedAtIndex(MultiselectDragger* dragger, int index) {
    if (!dragger) return;
    // The dragger's identity tells the source: the clipboard's own dragger inserts the parked run,
    // and another one moves a run within the strip.
    if (_clipboardPanel && dragger == _clipboardPanel->dragger()) {
        EditFrames(FrameEdit::InsertFromClipboard(index));
        return;
    }
    const int first = dragger->indexInProject();
    // The range includes both ends: three cells borrowed from index 4 give 4 to 6.
    EditFrames(FrameEdit::Move({first, first + dragger->draggedCount() - 1}, index));
}

void PhotosEditor::OnFramesMovedToDropPanel(MultiselectDragger* /*dragger*/) {
    if (_scrollPanel) EditFrames(FrameEdit::MoveToClipboard(_scrollPanel->selectionRange()));
}

// Deletes the frames behind a dropped run, taking the whole clipboard or the strip's selected
// range depending on whose dragger it is. An object without a dragger is ignored.
void PhotosEditor::OnFramesDroppedToTrash(GameObject* draggable) {
    MultiselectDragger* dragger = draggable ? draggable->GetComponent<MultiselectDragger>() : nullptr;
    if (!dragger) return;
    if (_clipboardPanel && dragger == _clipboardPanel->dragger())
        EditFrames(FrameEdit::DeleteClipboard());
    else if (_scrollPanel)
        EditFrames(FrameEdit::Delete(_scrollPanel->selectionRange()));
    // The edit removes frames from the project only; the cells are still held by the dragger and
    // have to be destroyed separately.
    dragger->DestroyBorrowedCells();
    OnFramesChanged(CameraFrame::invalid());
}

void PhotosEditor::TrashSelection() {
    if (!_scrollPanel || (m_player && m_player->isPlaying())) return;
    // Copied before DetachSelection takes the cells out of the strip, since the edit below still
    // needs the range.
    const IntRange range = _scrollPanel->selectionRange();
    if (_scrollPanel->mode() != ECustomScrollPanelState::AdjustSelection || !range.isValid()) return;
    std::vector<Ref<CustomScrollCell>> cells = _scrollPanel->DetachSelection();
    EditFrames(FrameEdit::Delete(range));
    for (const auto& c : cells)
        if (c) Engine::Instance().Destroy(&c->gameObject());
}

// Places copies straight after the selected run: with 2 to 4 selected, they are inserted from
// index 5. The project is changed first, and the cells are then built from the copies it returns.
void PhotosEditor::DuplicateFrames() {
    if (!_scrollPanel || !_scrollPanel->isAnythingSelected()) return;
    if (_scrollPanel->mode() != ECustomScrollPanelState::AdjustSelection) return;
    const IntRange range = _scrollPanel->selectionRange();
    const int e = range.end;
    const FrameEditResult result = EditFrames(FrameEdit::Duplicate(range, e + 1));
    if (!result.applied) return;
    std::vector<Ref<CustomScrollCell>> cells;
    // The new cells are not in the strip yet, so the originals still have their old indices: with
    // 2 to 4 selected, the second copy starts over cell 3.
    for (size_t i = 0; i < result.copies.size(); ++i) {
        PhotoCell* cell = CreateCell(result.copies[i]);
        if (!cell) continue;
        // Each copy starts over its original and glides out to its place.
        if (RectTransform* original = _scrollPanel->GetCellTransform(range.start + static_cast<int>(i)))
            cell->rectTransform()->setPosition(original->position());
        cells.emplace_back(cell);
    }
    // Uses the same index as the edit above, so that the cells line up with the project's frames.
    _scrollPanel->InsertCellsAnimated(cells, e + 1);
}

// Plays with the strip's selected range, or an invalid range when there is no strip panel. The
// stop handler is passed along so that the player can end playback itself.
void PhotosEditor::OnPlayClicked() {
    const auto& p = project();
    if (!p || p->isEmpty() || !m_player) return;
    m_player->Play(p, Bound(this, &PhotosEditor::OnStopClicked),
                   _scrollPanel ? _scrollPanel->selectionRange() : IntRange::invalid());
    // This also blocks the space key, because OnKey checks whether the button is interactable.
    if (m_takePictureButton) m_takePictureButton->setInteractable(false);
    if (m_playButton) m_playButton->gameObject().SetActive(false);
    // Saved before SwitchViewMode overwrites _viewMode; OnStopClicked returns to it.
    _viewModeBeforePlay = _viewMode;
    SwitchViewMode(EViewMode::PlayMode, true);
}

// Undoes the changes made by OnPlayClicked. It is reached from the player's callback, the minimise
// button and the Enter key.
void PhotosEditor::OnStopClicked() {
    if (m_player) m_player->Hide();
    if (m_takePictureButton) m_takePictureButton->setInteractable(true);
    if (m_playButton) m_playButton->gameObject().SetActive(true);
    if (_scrollPanel && _scrollPanel->cellCount() > 0) _scrollPanel->ScrollToCell(_scrollPanel->cellCount() - 1, false);
    SwitchViewMode(_viewModeBeforePlay, true);
}

void PhotosEditor::OnSpeedClicked() {
    const auto& p = project();
    if (!p || !m_speedSettingDialog) return;
    Ref<PhotosEditor> self = this;
    m_speedSettingDialog->Show(p, [self](int /*fps*/) {
        if (!self) return;
        // RecordChange receives just a name, unlike Record, which is handed the edit to run. The
        // sound cache and the strip's layout are then refreshed for the new speed.
        if (EditHistory* h = self->history()) h->RecordChange({"STEP_SPEED", 0});
        if (const auto& project = self->project()) project->RebuildSoundCache();
        if (self->_scrollPanel) self->_scrollPanel->RefreshLayout(false);
    });
}

void PhotosEditor::SaveProject() {
    if (const auto& p = project()) AppData::instance().SaveProject(p);
}

void PhotosEditor::OnSoundClicked() {
    const auto& p = project();
    if (!p) return;
    if (p->isEmpty()) {
        Dialog::instance().ShowOkMessage(TAKE_SOME_PICTURES_FIRST, std::nullopt);
        return;
    }
    // An editor this build lacks: the navigator reports it and nothing changes.
    if (_navigator && !_navigator->CanGoForward()) {
        GoForward();
        return;
    }
    // Reached only when there are frames and, if a navigator is set, it can go forward, so a
    // refused move neither reports the end of photo editing nor saves.
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::photoEditFinished, p);
    SaveProject();
    GoForward();
}

void PhotosEditor::OnBackClicked() {
    SaveProject();
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::photoEditFinished, project());
    GoBack();
}

// The back key leaves as the back button does, saved (without the event).
void PhotosEditor::OnBackRequested() { SaveProject(); }

void PhotosEditor::OnApplicationFocus(bool focus) {
    if (!focus) SaveProject();
}

void PhotosEditor::OnApplicationQuit() { SaveProject(); }

// Brings the button and the live camera picture in line with the setup in force: the selection's
// if anything is selected, else the one for new photos. An empty picture is passed to the composer
// when that setup is off.
void PhotosEditor::UpdateGreenscreenFromSetup() {
    const bool selection = _scrollPanel && _scrollPanel->isAnythingSelected();
    const RuntimeGreenscreenSetup& setup = selection ? *_greenscreenSetupSelection : *_greenscreenSetupNewFrame;
    if (m_greenScreenButton) m_greenScreenButton->setToggled(setup.on());
    if (m_cameraComposer)
        m_cameraComposer->SetupGreenscreen(
            setup.on() ? GreenscreenBackgroundProvider::instance().GetOrLoadBackgroundTexture(setup.backgroundId())
                       : Picture());
}

void PhotosEditor::OnGreenscreenToggleClicked() {
    if (!m_greenscreenPopup) return;
    if (m_greenscreenPopup->isVisible()) {
        m_greenscreenPopup->Hide();
        return;
    }
    if (m_greenscreenUsageHint) m_greenscreenUsageHint->Hide();
    const auto& p = project();
    if (_scrollPanel && _scrollPanel->isAnythingSelected() && p) {
        // Read afresh from the project on opening, so the popup works on the frames that are
        // selected now.
        _greenscreenSetupSelection->setFrames(p->GetFrames(_scrollPanel->selectionRange()));
        m_greenscreenPopup->Show(_greenscreenSetupSelection);
    } else {
        m_greenscreenPopup->Show(_greenscreenSetupNewFrame);
    }
}

void PhotosEditor::OnGreenscreenSetupChanged(RuntimeGreenscreenSetup& setup) {
    UpdateGreenscreenFromSetup();
    // The setup for new photos is given no frames in this class, so changing it affects the live
    // picture and later photos; the selection's setup also rewrites its frames.
    if (setup.hasAnyFrames()) ChangeGreenscreenForFrames(setup.frames());
}

// Clears the screen for picking a colour from the picture. RestoreAfterColorPicking is its
// counterpart and counts on the popup having been hidden here.
void PhotosEditor::PrepareForColorPicking() {
    if (m_cameraComposer) m_cameraComposer->PrepareForColorPicking();
    if (m_greenscreenPopup) m_greenscreenPopup->Hide();
    SwitchViewMode(EViewMode::Clean, true);
}

void PhotosEditor::RestoreAfterColorPicking() {
    if (m_cameraComposer) m_cameraComposer->RestoreAfterColorPicking();
    const auto& p = project();
    // The earlier view is not remembered; it is chosen again from whether the project has frames.
    SwitchViewMode(!p || p->isEmpty() ? EViewMode::FirstFrame : EViewMode::Normal, true);
    // The popup is hidden at this point, so the toggle opens it, with the setup that fits the
    // current selection.
    OnGreenscreenToggleClicked();
}

// Starts a routine that re-keys the given frames over time. The hooks hold the editor by weak
// reference, because they are called after this method has returned and the editor may be gone by
// then.
void PhotosEditor::ChangeGreenscreenForFrames(RuntimeGreenscreenSetup::FrameList frames) {
    const auto& p = project();
    if (!p || !frames) return;
    GreenscreenRekeying::Hooks hooks;
    hooks.showProgress = [] { Dialog::instance().ShowProgressMessage(PROCESSING_FRAMES); };
    hooks.hideProgress = [] { Dialog::instance().Hide(); };
    Ref<PhotosEditor> self = this;
    hooks.beforeRewrite = [self](const Project::FramePtr& frame) {
        // Keeps the old pictures before they are overwritten, so that undoing the step has
        // something to bring back.
        if (EditHistory* h = self ? self->history() : nullptr) h->KeepPicturesOf(frame->imageId());
    };
    // Read here because the list is moved into the routine below, while the step's name still
    // needs the count at the end.
    const int count = static_cast<int>(frames->size());
    hooks.framesChanged = [self, count](const Project::FramePtr& first) {
        if (!self) return;
        // One step for the whole run; it also saves the backgrounds chosen.
        if (EditHistory* h = self->history()) h->RecordChange({"STEP_GREENSCREEN", count});
        if (self->_scrollPanel) self->_scrollPanel->ReloadVisibleCells();
        if (self->m_cameraComposer) {
            // Must precede SetOverlayImage: the frame may be the one already on show, now with new
            // pictures.
            self->m_cameraComposer->ForgetShownPictures();
            self->m_cameraComposer->SetOverlayImage(first, CameraFrame::invalid(), 1, true);
        }
    };
    hooks.newFrameBackground = [self](const std::optional<std::string>& id) {
        if (self) self->_greenscreenSetupNewFrame->ChangeBackground(id, false);
    };
    // An earlier run is stopped first, so two routines do not rewrite frames at the same time.
    StopCoroutine(_rekeying);
    _rekeying = StartCoroutine(GreenscreenRekeying::ChangeGreenscreenForFramesCR(p, std::move(frames), std::move(hooks)));
}

// Moves or extends the selection by keyboard. With nothing selected, a step left starts at the
// last cell and a step right at the first.
void PhotosEditor::MoveSelection(int step, bool grow) {
    if (!_scrollPanel || _scrollPanel->cellCount() == 0 || (m_player && m_player->isPlaying())) return;
    const int n = _scrollPanel->cellCount();
    if (!_scrollPanel->isAnythingSelected()) {
        const int at = step < 0 ? n - 1 : 0;
        _scrollPanel->Select(at, at);
    } else {
        IntRange r = _scrollPanel->selectionRange();
        // Growing pushes out the end that the step points to and stops at the strip's edge; it
        // does not shrink the selection.
        if (grow) {
            if (step < 0)
                r.start = std::max(0, r.start - 1);
            else
                r.end = std::min(n - 1, r.end + 1);
        } else {
            const int length = r.end - r.start;
            // The length is kept at the edges: in a strip of six, 2 to 4 moves right to 3 to 5 and
            // then stays, since the start may not pass 3.
            r.start = std::clamp(r.start + step, 0, n - 1 - length);
            r.end = r.start + length;
        }
        _scrollPanel->Select(r.start, r.end);
    }
    // Scrolls to the leading end of the range as it stands after Select, so the side being moved
    // stays in view.
    _scrollPanel->ScrollToCell(step < 0 ? _scrollPanel->selectionRange().start : _scrollPanel->selectionRange().end,
                               true);
}

// Maps keys that nothing else used to the same handlers as the buttons, which keep their own
// checks. Keys are ignored while a dialog or the speed setting is open, so typing there cannot
// edit the strip.
void PhotosEditor::OnKey(const KeyEventData& k) {
    if (!isActiveAndEnabled() || Dialog::instance().isVisible()) return;
    if (m_speedSettingDialog && m_speedSettingDialog->isVisible()) return;
    const bool ctrl = (k.modifiers & KeyModCtrl) != 0;
    const bool shift = (k.modifiers & KeyModShift) != 0;
    if (k.key == KeyNames::Space && !ctrl) {
        if (m_takePictureButton && m_takePictureButton->interactable()) OnTakePictureClicked();
    } else if (KeyNames::IsEnter(k.key)) {
        if (m_player && m_player->isPlaying())
            OnStopClicked();
        else
            OnPlayClicked();
    } else if (k.key == KeyNames::Delete || k.key == KeyNames::Backspace) {
        TrashSelection();
    } else if (ctrl && (k.key == "D" || k.key == "d")) {
        DuplicateFrames();
    } else if (ctrl && (k.key == "Z" || k.key == "z")) {
        // Shift turns Ctrl+Z into redo. Both letter cases are accepted above, since Shift can
        // change the reported key.
        if (shift)
            RedoStep();
        else
            UndoStep();
    } else if (ctrl && (k.key == "Y" || k.key == "y")) {
        RedoStep();
    } else if (k.key == KeyNames::Left || k.key == KeyNames::Right) {
        MoveSelection(k.key == KeyNames::Left ? -1 : 1, shift);
    }
}

}  // namespace cvx
