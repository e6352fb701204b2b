/*
 * Builds the sounds editor: the film player with the recording controls over it and a strip of
 * frame cells along the bottom. BuildSoundsEditor creates the SoundsEditor early and fills its
 * fields as the parts come into being, so it is fully wired when the function returns and not
 * before. The strip's panel gets its dragger, drop mark, drag cell and bar colours here, while the
 * editor receives a factory that makes further cells through MakeSoundCell. Parts that belong to a
 * passing state, such as the recording badge, the level meter and the drag cell, start switched
 * off.
 */
#include "scenes/SoundsEditorLayout.h"

#include <memory>
#include <string>

#include "platform/ui/Canvas.h"
#include "scenes/ClayWidgets.h"
#include "scenes/EditorLayoutKit.h"
#include "scenes/EditProjectLayout.h"
#include "scenes/LayoutKit.h"
#include "scenes/ProjectPlayerLayout.h"
#include "scenes/SpeedSettingDialogLayout.h"
#include "sound/RecordingCountdown.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// Under the cells: the handle and the bars' tracks.
constexpr float kUnderCells = 64;
// The handle takes 44 of the 64 units kept under the cells, which leaves 20 for the bars.
constexpr float kHandleHeight = 44;
constexpr float kBarHeight = 4;

// A cell: the thumbnail, a marker dot in its corner when its frame has a
// sound, and the bar that hangs under it.
SoundCell* MakeSoundCell(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild(name);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchor and pivot are both the lower left corner, so positions in the strip count right and
    // up from there.
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({180, 136});
    auto* image = go->AddComponent<Image>();
    image->setPreserveAspect(false);
    auto* cell = go->AddComponent<SoundCell>();
    cell->_image = image;

    RectTransform* marker = layout::Rect(*go, "Marker", {30, 30});
    marker->setAnchors({1, 1}, {1, 1});
    marker->setAnchoredPosition({-20, -20});
    cell->soundIndicator = Rounded(*marker, kAccent, 15, false);
    Icon(marker->gameObject(), "Icon", "music", 18, kCard);
    marker->gameObject().SetActive(false);

    RectTransform* bar = layout::Rect(*go, "Bar", {180, kBarHeight});
    // One cell wide to begin with. With the pivot at the left, a greater width extends it to the
    // right, under the following cells.
    bar->setAnchors({0, 0}, {0, 0});
    bar->setPivot({0, 0});
    cell->lengthIndicatorImage = Rounded(*bar, kAccent, kBarHeight / 2, false);
    cell->soundLengthIndicator = bar;
    bar->gameObject().SetActive(false);
    return cell;
}

// The handle under the selected frame: a soft body and, when the frame has
// a sound, a grip the user drags it by.
MultiselectDragger* BuildHandle(GameObject& content, RectTransform* parked) {
    // 194 equals one cell of 180 plus the strip's spacing of 14; a change of either concerns this
    // width too.
    RectTransform* rt = layout::Rect(content, "Handle", {194, kHandleHeight});
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    RectTransform* body = Fill(rt->gameObject(), "Body");
    Rounded(*body, kAccentSoft, 14, false);
    // Lies between body and grip, so whatever is put in it covers the body but not the grip.
    RectTransform* cells = Fill(rt->gameObject(), "Cells");
    RectTransform* grip = layout::Rect(rt->gameObject(), "Grip", {110, kHandleHeight - 6});
    Image* gripFace = Rounded(*grip, kAccent, (kHandleHeight - 6) / 2, true);
    Icon(grip->gameObject(), "Icon", "grip", 30, kCard);
    return AddDragger(*rt, cells, *grip, gripFace, parked);
}

// The level meter: a rounded track whose fill rises with the microphone's peak.
LevelMeter* BuildLevelMeter(GameObject& parent) {
    RectTransform* rt = Anchored(parent, "LevelMeter", {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 80}, {34, 170});
    Card(*rt, kCard, 17, 4);
    RectTransform* track = Fill(rt->gameObject(), "Track");
    // 8 units in from each side leave a track 18 wide, which the radius of 9 rounds fully.
    track->setOffsetMin({8, 8});
    track->setOffsetMax({-8, -8});
    Rounded(*track, {0.23f, 0.18f, 0.15f, 0.12f}, 9, false);
    RectTransform* fill = Fill(track->gameObject(), "Fill");
    auto* meter = rt->gameObject().AddComponent<LevelMeter>();
    meter->m_fill = Rounded(*fill, kSage, 9, false);
    meter->m_color = kSage;
    meter->m_hotColor = kAccent;
    return meter;
}

}  // namespace

const std::vector<Color>& SoundBarColors() {
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid.
    static const std::vector<Color> colors = {
        kAccent,                         // terracotta
        kSage,                           // sage
        {0.90f, 0.68f, 0.24f, 1.0f},     // ochre
        {0.36f, 0.55f, 0.72f, 1.0f},     // slate blue
        {0.62f, 0.42f, 0.62f, 1.0f},     // plum
    };
    return colors;
}

SoundsEditor* BuildSoundsEditor(GameObject& root, CameraComposer* composer, EditSceneNavigator* navigator) {
    RectTransform* rt = Fill(root, "SoundsEditor");
    GameObject& go = rt->gameObject();
    // The recorder outlives the editor's switching off, so that leaving
    // the editor can still end a recording and pin it.
    auto* recorder = root.CreateChild("SoundsRecorder")->AddComponent<AudioRecorder>();
    // On the editor's own object, unlike the recorder, and so switched off together with it.
    auto* preview = go.AddComponent<AudioPlayerComponent>();
    auto* editor = go.AddComponent<SoundsEditor>();
    editor->_navigator = navigator;
    editor->m_cameraComposer = composer;
    editor->m_audioRecorder = recorder;
    editor->_previewSelectedAudio = preview;

    // The player over the picture.
    RectTransform* playerArea = Fill(go, "PlayerArea");
    playerArea->setOffsetMin({140, kCameraBottom});
    playerArea->setOffsetMax({-140, -kCameraTop});
    ProjectPlayer* player = BuildProjectPlayer(playerArea->gameObject(), "Player", {1640, 640});
    // Stretching replaces the 1640 by 640 given to the builder. The size has to be zeroed as well,
    // or it would be added to the area's own.
    RectTransform::Of(player->gameObject())->setAnchors({0, 0}, {1, 1});
    RectTransform::Of(player->gameObject())->setSizeDelta({0, 0});
    editor->m_player = player;

    // The countdown, large over the middle of the picture.
    RectTransform* countdownRt = Fill(go, "Countdown");
    // The same insets as the player's area, so the count is centred on the picture and not on the
    // screen.
    countdownRt->setOffsetMin({140, kCameraBottom});
    countdownRt->setOffsetMax({-140, -kCameraTop});
    RectTransform* count = layout::Rect(countdownRt->gameObject(), "Count", {260, 260});
    Card(*count, kCard, 130, 12);
    RectTransform* number = Fill(count->gameObject(), "Number");
    Text* countLabel = Label(*number, "3", 170, kAccent);
    countLabel->setFont(TitleFontPath());
    auto* countdown = countdownRt->gameObject().AddComponent<CountdownAnimator>();
    countdown->m_countLabel = countLabel;
    countdown->m_countView = &count->gameObject();
    auto* ticks = countdownRt->gameObject().AddComponent<RecordingCountdown>();
    // The callbacks hold a Ref and test it before use, rather than rely on the bare pointer still
    // being good.
    const Ref<RecordingCountdown> ticker = ticks;
    countdown->onCountdownTick = [ticker] {
        if (ticker) ticker->OnCountdownTick();
    };
    countdown->onCountdownDone = [ticker] {
        if (ticker) ticker->OnCountdownDone();
    };
    editor->m_countdownAnimator = countdown;

    // The hint over the lower edge of the picture.
    RectTransform* hint = Anchored(go, "HoldToRecord", {0.5f, 0}, {0.5f, 0}, {0, kCameraBottom + 28}, {560, 64});
    Rounded(*hint, {1, 0.985f, 0.965f, 0.92f}, 32, false);
    RectTransform* hintText = Fill(hint->gameObject(), "Text");
    // The text starts 64 from the left. The icon's centre at -240 is 40 from that side and its
    // half width is 18, so it ends at 58, just before the text.
    hintText->setOffsetMin({64, 0});
    hintText->setOffsetMax({-24, 0});
    TermLabel(*hintText, "HOLD_TO_RECORD", 30, kInk);
    Icon(hint->gameObject(), "Icon", "microphone", 36, kAccent, {-240, 0});
    editor->m_holdRecordText = &hint->gameObject();

    // While the microphone records: a red dot and "Recording…" where the top bar was.
    RectTransform* badge = Anchored(go, "RecordingIndicator", {0.5f, 1}, {0.5f, 1}, {0, -34}, {360, 84});
    Card(*badge, kCard, 42, 6);
    RectTransform* dot = layout::Rect(badge->gameObject(), "Dot", {30, 30});
    dot->setAnchoredPosition({-130, 0});
    Rounded(*dot, kMarker, 15, false);
    RectTransform* badgeText = Fill(badge->gameObject(), "Text");
    badgeText->setOffsetMin({70, 0});
    badgeText->setOffsetMax({-30, 0});
    TermLabel(*badgeText, "RECORDING", 36, kInk, TextAnchor::MiddleCenter);
    badge->gameObject().SetActive(false);
    editor->m_recordingIndicator = &badge->gameObject();

    // The bar along the top.
    RectTransform* top = Anchored(go, "TopBar", {0.5f, 1}, {0.5f, 1}, {0, -24}, {1800, 110});
    HideablePanel* topPanel = Hideable(*top, {0, 200});
    ImageButton* back = RoundIconButton(top->gameObject(), "Back", 100, "back", kCard, kInk);
    PlaceInRow(back, 60, {0, 0.5f});
    ImageButton* speed = RoundIconButton(top->gameObject(), "Speed", 100, "timer", kCard, kInk);
    PlaceInRow(speed, 0, {0.5f, 0.5f});
    ButtonLook finishLook;
    finishLook.face = kAccent;
    finishLook.ink = kCard;
    finishLook.radius = 50;
    finishLook.icon = "film";
    finishLook.iconSize = 50;
    ImageButton* finish = ClayButton(top->gameObject(), "Finish", {130, 100}, "", finishLook);
    PlaceInRow(finish, -80, {1, 0.5f});
    const UndoControls undo = BuildUndoControls(go, top->gameObject(), 240);
    editor->m_undoButton = undo.undo;
    editor->m_redoButton = undo.redo;
    editor->m_toast = undo.toast;

    // Record, its meter and play on the right, faded while a sound is dragged.
    RectTransform* recording = Anchored(go, "Recording", {1, 0.5f}, {0.5f, 0.5f}, {-70, 60}, {120, 420});
    // One group over the column, so that record, meter and play fade together.
    editor->m_recordingGroup = recording->gameObject().AddComponent<CanvasGroup>();
    HideablePanel* recordingPanel = Hideable(*recording, {260, 0});
    RectTransform* recordRt = layout::Rect(recording->gameObject(), "Record", {130, 130});
    recordRt->setAnchoredPosition({0, 80});
    Image* recordFace = Card(*recordRt, kAccent, 65, 6);
    auto* recordButton = recordRt->gameObject().AddComponent<Button>();
    StyleButton(*recordButton, *recordFace);
    Icon(recordFace->gameObject(), "Icon", "microphone", 64, kCard);
    // Wraps the plain Button made above; NONE keeps the press free of a click sound.
    auto* record = recordRt->gameObject().AddComponent<PointerDownUpImageButton>();
    record->m_button = recordButton;
    record->m_clickSound = ESound::NONE;
    editor->m_recordSoundButton = record;
    // Stands left of the record button at the same height of 80: its right side is at -93, the
    // button's left at -65.
    LevelMeter* meter = BuildLevelMeter(recording->gameObject());
    meter->gameObject().SetActive(false);
    editor->m_levelMeter = meter;
    ImageButton* play = RoundIconButton(recording->gameObject(), "Play", 96, "play", kCard, kInk);
    RectTransform::Of(play->gameObject())->setAnchoredPosition({0, -110});

    // The strip along the bottom.
    const StripBand band = BuildStripBand(go, kStripHeight, kStripBottom);
    HideablePanel* stripHideable = band.hideable;
    RectTransform* strip = band.strip;
    RectTransform* content = band.content;
    RectTransform* parked = band.parked;

    // Same size, anchors and pivot as a cell, so a cell's position can be used for it unchanged.
    RectTransform* indicator = layout::Rect(content->gameObject(), "DropIndicator", {180, 136});
    indicator->setAnchors({0, 0}, {0, 0});
    indicator->setPivot({0, 0});
    Rounded(*indicator, {0.89f, 0.42f, 0.23f, 0.35f}, 12, false);
    indicator->gameObject().SetActive(false);
    MultiselectDragger* handle = BuildHandle(content->gameObject(), parked);
    handle->gameObject().SetActive(false);

    // Lives in the parked area, not in the content, so it is not one of the strip's own cells.
    SoundCell* dragCell = MakeSoundCell(parked->gameObject(), "DragCell");
    dragCell->gameObject().SetActive(false);

    auto* panel = strip->gameObject().AddComponent<SoundsScrollPanel>();
    panel->_contentPanel = content;
    panel->_spacing = 14;
    // The cells stand 64 above the lower edge to make room for handle and bars: 10 + 136 + 64 =
    // 210 units in height. The cast is needed because braces refuse to narrow a float to an
    // integer.
    panel->_margins = {24, 24, 10, static_cast<int32_t>(kUnderCells)};
    panel->_scrollSpeedCurve = EdgeScrollCurve();
    panel->_soundIndicatorColors = SoundBarColors();
    panel->_selectionDragger = handle;
    panel->_dropIndicator = indicator;
    panel->_dragCell = dragCell;
    editor->m_scrollPanel = panel;
    // The counter is shared because the function is kept after this builder returns and may be
    // copied: a reference to a local would dangle, and a counter held by value would count
    // separately in each copy. Names run "Cell 0", "Cell 1" and on, and a number is not used
    // again.
    auto counter = std::make_shared<int>(0);
    editor->m_soundCellTemplate = [counter](GameObject& parent) {
        return MakeSoundCell(parent, "Cell " + std::to_string((*counter)++));
    };

    // The trash in the upper right, shown while a sound is dragged.
    const TrashPanel trash = BuildTrashPanel(go, {1, 1}, {-190, -190}, 220, 100, {0, 420});
    editor->m_trashPanel = trash.hideable;
    editor->m_trashDroppable = trash.droppable;

    editor->m_speedSettingDialog = BuildSpeedSettingDialog(go);

    editor->m_playButton = play;
    editor->m_backButton = back;
    editor->m_finishedButton = finish;
    editor->m_speedButton = speed;
    // Playing clears away the top bar, the strip and the record column. Recording hides just the
    // top bar, since the record button has to stay under the finger that holds it and the badge
    // takes the bar's place.
    editor->m_panelsToHideWhenPlaying = {topPanel, stripHideable, recordingPanel};
    editor->m_panelsToHideWhenRecording = {topPanel};
    return editor;
}

}  // namespace cvx::layouts
