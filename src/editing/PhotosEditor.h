#pragma once
// The screen a film is shot and edited on: the live camera with the last
// frame faded over it, the shutter, the frame strip with its selection and
// drag and drop, the trash, the clipboard strip, duplicate, play, the
// green screen, the speed, and the ways on and back.
//
// The editor keeps no project data of its own: it rebuilds the strip and
// the clipboard from the session's project each time it is shown. The
// strips change only cells and report what happened; every report becomes
// one FrameEdit, applied in EditFrames, the one place the strip reaches
// the project.
//
// Keys: Space takes a picture, Return plays or stops, Delete sends the
// selection to the trash, Ctrl+D duplicates it, Left and Right move it by
// one frame (with Shift they grow it), Escape goes back (and saves),
// Ctrl+Z undoes the last step, Ctrl+Shift+Z and Ctrl+Y do it again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/ClipboardPanel.h"
#include "editing/EditHistory.h"
#include "editing/EditScreen.h"
#include "editing/FrameEdit.h"
#include "editing/PhotoCell.h"
#include "editing/PhotosScrollPanel.h"
#include "editing/SpeedSettingDialog.h"
#include "imaging/CameraComposer.h"
#include "imaging/GreenscreenBgCell.h"
#include "imaging/GreenscreenPopup.h"
#include "imaging/RuntimeGreenscreenSetup.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UnusedKeys.h"
#include "playback/ProjectPlayer.h"
#include "ui/DroppableUI.h"
#include "ui/HideablePanel.h"
#include "ui/ImageButton.h"
#include "ui/Toast.h"
#include "ui/ToggleImageButton.h"

namespace cvx {

class PhotosEditor : public EditScreen, public IColorPickHost {
public:
    enum class EViewMode : int32_t { Normal = 0, Clean = 1, PlayMode = 2, FirstFrame = 3 };
    struct ViewModeToPanels {
        EViewMode mode = EViewMode::Normal;
        std::vector<Ref<HideablePanel>> panelsToShow;
    };
    static constexpr const char* TAKE_SOME_PICTURES_FIRST = "TAKE_SOME_PICTURES_FIRST";
    static constexpr const char* PROCESSING_FRAMES = "PROCESSING_FRAMES";

    // Configured in the layout.
    Ref<CameraComposer> m_cameraComposer;
    Ref<ProjectPlayer> m_player;
    Ref<SpeedSettingDialog> m_speedSettingDialog;
    Ref<ImageButton> m_takePictureButton, m_playButton, m_backButton, m_soundButton, m_speedButton;
    Ref<ToggleImageButton> m_ghostButton, m_greenScreenButton;
    Ref<GreenscreenPopup> m_greenscreenPopup;
    Ref<GreenscreenUsageHint> m_greenscreenUsageHint;
    Ref<Button> m_deselectionPanel;
    Ref<DroppableUI> m_trashDroppable;
    Ref<HideablePanel> m_trashPanel;
    Ref<CanvasGroup> m_recordingGroup;
    Ref<Button> _topPanelMinimizeButton;
    Ref<RectTransform> _topPanelMinimizeImage;
    Ref<PhotosScrollPanel> _scrollPanel;
    // Makes a new, unconfigured cell under `parent`.
    std::function<PhotoCell*(GameObject& parent)> _cellTemplate;
    Ref<ClipboardPanel> _clipboardPanel;
    Ref<ImageButton> _duplicateButton;
    Ref<ImageButton> _undoButton, _redoButton;
    Ref<Toast> _toast;
    std::vector<ViewModeToPanels> _viewModes;

    // The one way a strip edit reaches the project; the frames changed
    // afterwards (with an empty camera frame).
    FrameEditResult EditFrames(const FrameEdit& edit);

    // Take back the last step, or do the last one taken back again, and
    // name it in the toast; nothing while a film plays, a run is dragged
    // or backgrounds change.
    void UndoStep();
    void RedoStep();

    void OnTakePictureClicked();
    void OnPlayClicked();
    void OnStopClicked();
    void OnBackClicked();
    void OnSoundClicked();
    void OnSpeedClicked();
    void OnGhostClicked();
    void DuplicateFrames();
    void DeselectFrames();
    void ToggleMinimize();
    // A keyboard or menu delete: the selection goes as a drop on the trash.
    void TrashSelection();
    void SwitchViewMode(EViewMode mode, bool animated);
    void OnGreenscreenToggleClicked();
    void PrepareForColorPicking() override;
    void RestoreAfterColorPicking() override;
    // Re-keys `frames` one a frame under the progress dialog.
    void ChangeGreenscreenForFrames(RuntimeGreenscreenSetup::FrameList frames);
    // The set-ups of new frames and of the selection.
    RuntimeGreenscreenSetup& newFrameSetup() const { return *_greenscreenSetupNewFrame; }
    RuntimeGreenscreenSetup& selectionSetup() const { return *_greenscreenSetupSelection; }

    // How many earlier frames the onion skin shows (0 to 5; 1 is the
    // classic previous frame at 25 %).
    int onionSkinDepth() const { return _onionSkinDepth; }
    void SetOnionSkinDepth(int depth);
    // Shows the onion skin again (after a frame was shown in its place).
    void RefreshOnionSkin() { UpdateGhostImage(CameraFrame::invalid()); }

    EViewMode viewMode() const { return _viewMode; }
    bool startClean() const { return _startClean; }
    bool isRekeying() const { return _rekeying.running(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
    void LoadProject(const std::shared_ptr<Project>& project) override;
    void OnBackRequested() override;

private:
    PhotoCell* CreateCell(const std::shared_ptr<Frame>& frame);
    std::vector<Ref<CustomScrollCell>> CreateCells(const std::vector<std::shared_ptr<Frame>>& frames);
    void OnFramesChanged(const CameraFrame& cameraFrame);
    void UpdateGhostImage(const CameraFrame& cameraFrame);
    void OnSelectionChanged(IntRange range);
    void OnScrollPanelModeChanged(ECustomScrollPanelState mode);
    void OnDraggerDroppedAtIndex(MultiselectDragger* dragger, int index);
    void OnFramesMovedToDropPanel(MultiselectDragger* dragger);
    void OnFramesDroppedToTrash(GameObject* draggable);
    void OnClipboardDragStarted();
    void OnClipboardDragFinished(bool success);
    void UpdateGreenscreenFromSetup();
    void OnGreenscreenSetupChanged(RuntimeGreenscreenSetup& setup);
    void OnKey(const KeyEventData& key);
    void MoveSelection(int step, bool grow);
    void SaveProject();
    EditHistory* history() const;
    bool CanStepNow() const;
    // What a step may change that the editor follows: the camera's size and
    // the last frame's background, which new photos take.
    struct BeforeStep {
        Int2 cameraSize;
        std::shared_ptr<Frame> last;
        std::optional<std::string> lastBackground;
    };
    BeforeStep RememberBeforeStep() const;
    void AfterStep(const std::optional<EditStepName>& step, bool undone, const BeforeStep& before);
    void UpdateUndoButtons();

    EViewMode _viewMode = EViewMode::Normal;
    int _onionSkinDepth = 1;
    EViewMode _viewModeBeforePlay = EViewMode::Normal;
    bool _startClean = false;
    std::shared_ptr<RuntimeGreenscreenSetup> _greenscreenSetupSelection = std::make_shared<RuntimeGreenscreenSetup>();
    std::shared_ptr<RuntimeGreenscreenSetup> _greenscreenSetupNewFrame = std::make_shared<RuntimeGreenscreenSetup>();
    RoutineHandle _rekeying;
    UnusedKeys::Id _keyListener = 0;
};

}  // namespace cvx
