/*
 * Builds the object tree of the project editing scene and connects it by filling the components'
 * fields. BuildEditProjectScene creates the camera area and the navigator first, because the
 * editor builders take pointers to them, then builds the editors, switches them off and gives them
 * to the navigator. The aspect, photo and sound editors share one CameraComposer, so the camera
 * picture lies beneath them instead of belonging to one. Creation order matters throughout: later
 * siblings draw above earlier ones and get touches first. The undo controls and the edge-scroll
 * curve stand outside the anonymous namespace for use by other layouts.
 */
#include "scenes/EditProjectLayout.h"

#include <memory>
#include <string>

#include "scenes/CaptureToolsLayout.h"

#include "editing/AspectRatioEditor.h"
#include "editing/ClipboardPanel.h"
#include "editing/EditSceneNavigator.h"
#include "editing/PhotosEditor.h"
#include "imaging/CameraComposer.h"
#include "imaging/DeviceCamera.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "scenes/ClayWidgets.h"
#include "scenes/EditorLayoutKit.h"
#include "scenes/LayoutKit.h"
#include "scenes/GreenscreenPopupLayout.h"
#include "scenes/PremiereLayout.h"
#include "scenes/SoundsEditorLayout.h"
#include "scenes/ProjectPlayerLayout.h"
#include "scenes/SpeedSettingDialogLayout.h"
#include "ui/DroppableUI.h"
#include "ui/HideablePanel.h"
#include "ui/Toast.h"
#include "ui/ToggleImageButton.h"

namespace cvx::layouts {

using namespace layout;

namespace {

// The camera area's margin at either side.
constexpr float kCameraSide = 210;

// The camera picture between the editors' bars: a dark rounded frame with
// the live picture, the onion skin over it, and the note while the camera
// starts.
CameraComposer* BuildCameraArea(GameObject& root) {
    // The layers are stacked by creation order: frame, live picture, ghost, note. The composer is
    // added last, when the parts it is given exist.
    RectTransform* area = Fill(root, "Camera");
    area->setOffsetMin({kCameraSide, kCameraBottom});
    area->setOffsetMax({-kCameraSide, -kCameraTop});
    Image* backdrop = Card(*area, {0.16f, 0.12f, 0.10f, 1}, 40, 12);
    // Card makes a face that catches presses; nothing here reacts to them, so that is turned off.
    backdrop->setRaycastTarget(false);

    RectTransform* picture = Fill(area->gameObject(), "Picture");
    // Insetting the picture by 14 units is what leaves the dark frame visible around it.
    picture->setOffsetMin({14, 14});
    picture->setOffsetMax({-14, -14});
    GameObject* cameraObject = picture->gameObject().CreateChild("DeviceCamera");
    cameraObject->AddComponent<RectTransform>();
    auto* camera = cameraObject->AddComponent<DeviceCamera>();
    camera->_output = cameraObject->AddComponent<RawImage>();
    camera->_output->setRaycastTarget(false);
    camera->_aspectFitter = cameraObject->AddComponent<AspectRatioFitter>();
    camera->_aspectFitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);

    // The ghost has the same parent and the same fit mode as the camera picture, so with an equal
    // aspect ratio it covers that picture exactly.
    GameObject* ghostObject = picture->gameObject().CreateChild("Ghost");
    ghostObject->AddComponent<RectTransform>();
    auto* ghost = ghostObject->AddComponent<RawImage>();
    ghost->setRaycastTarget(false);
    ghostObject->AddComponent<AspectRatioFitter>()->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);

    RectTransform* note = layout::Rect(picture->gameObject(), "CameraInitText", {700, 120});
    Icon(note->gameObject(), "Icon", "camera", 90, {1, 1, 1, 0.55f}, {0, 0});
    // Starts hidden; the composer holds the object through m_cameraInitText.
    note->gameObject().SetActive(false);

    auto* composer = area->gameObject().AddComponent<CameraComposer>();
    composer->m_backgroundImage = backdrop;
    composer->m_camera = camera;
    composer->m_cameraInitText = &note->gameObject();
    composer->m_ghostImage = ghost;
    return composer;
}

AspectRatioEditor* BuildAspectRatioEditor(GameObject& root, CameraComposer* composer,
                                          EditSceneNavigator* navigator) {
    RectTransform* rt = Fill(root, "AspectRatioEditor");
    GameObject& go = rt->gameObject();

    ImageButton* back = RoundIconButton(go, "Back", 104, "back", kCard, kInk);
    RectTransform* backRt = RectTransform::Of(back->gameObject());
    // Anchored to the upper left corner, so its distance from the screen's edges stays the same at
    // any width.
    backRt->setAnchors({0, 1}, {0, 1});
    backRt->setAnchoredPosition({92, -76});

    RectTransform* title = Anchored(go, "Title", {0.5f, 1}, {0.5f, 1}, {0, -26}, {1200, 70});
    TermLabel(*title, "ASPECT_TITLE", 48, kInk);
    RectTransform* detail = Anchored(go, "Detail", {0.5f, 1}, {0.5f, 1}, {0, -92}, {1400, 50});
    TermLabel(*detail, "ASPECT_DETAIL", 30, kSoftInk);

    // The shapes on pills along the bottom, the chosen one in the accent.
    RectTransform* ratios = Anchored(go, "Ratios", {0.5f, 0}, {0.5f, 0}, {0, 80}, {1100, 130});
    int slot = 0;
    auto* editor = go.AddComponent<AspectRatioEditor>();
    // Each call makes one button and moves on a slot: x runs -405, -135, 135, 405, so 240-wide
    // buttons stand 30 apart and four of them are centred on the panel. A fifth would land at 675,
    // beyond the 1100-wide panel. The count is captured by value, so a copy of this function
    // counts on its own.
    editor->m_ratioButtonTemplate = [slot](GameObject& panel, const std::string& name) mutable {
        ButtonLook look;
        look.radius = 50;
        look.fontSize = 44;
        look.icon = "grid";
        look.iconSize = 44;
        ImageButton* b = ClayButton(panel, name, {240, 100}, "", look);
        RectTransform* r = RectTransform::Of(b->gameObject());
        r->setAnchoredPosition({-405 + 270.0f * static_cast<float>(slot++), 0});
        RectTransform* ring = Fill(b->gameObject(), "Chosen");
        ring->setOffsetMin({-8, -8});
        ring->setOffsetMax({8, 8});
        // The ring reaches 8 units past the button, so its radius is the button's 50 plus 8, which
        // keeps the rim equally wide around the corners.
        Rounded(*ring, kAccent, 58, false);
        // The ring is created after the face and would cover it; as first sibling it lies behind,
        // and just its rim shows.
        ring->SetAsFirstSibling();
        b->m_selectedObj = &ring->gameObject();
        ring->gameObject().SetActive(false);
        return b;
    };

    // Continue, on a holder that shakes to invite the user on.
    RectTransform* holder = Anchored(go, "ForwardHolder", {1, 0}, {0.5f, 0.5f}, {-150, 145}, {150, 150});
    ImageButton* forward = RoundIconButton(holder->gameObject(), "Forward", 150, "forward", kAccent, kCard);

    editor->_navigator = navigator;
    editor->m_cameraComposer = composer;
    editor->m_backButton = back;
    editor->m_forwardButton = forward;
    editor->m_aspectButtonsPanel = &ratios->gameObject();
    return editor;
}

// A thumbnail cell of the strip: anchored at the content's lower-left corner.
PhotoCell* MakeCell(GameObject& parent, int number) {
    // The number goes into the object's name and nothing else, so it says nothing about the cell's
    // place in the strip.
    GameObject* go = parent.CreateChild("Cell " + std::to_string(number));
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    auto* image = go->AddComponent<Image>();
    // The picture stretches to the cell's rectangle, so whatever sizes the cell decides the
    // proportions shown.
    image->setPreserveAspect(false);
    auto* cell = go->AddComponent<PhotoCell>();
    cell->_image = image;
    return cell;
}

MultiselectDragger* BuildDragger(GameObject& parent, const std::string& name, RectTransform* defaultParent,
                                 float height) {
    // Anchors and pivot are both at the lower left, so callers place the dragger by that corner.
    // The height covers the body alone; the grip stands above it.
    RectTransform* rt = layout::Rect(parent, name, {120, height});
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    // The body lets taps through to the cells under it; the grip above it
    // is what the user grabs.
    RectTransform* body = Fill(rt->gameObject(), "Body");
    body->setOffsetMin({-2, -6});
    body->setOffsetMax({2, 6});
    Rounded(*body, kAccentSoft, 18, false);
    RectTransform* cells = Fill(rt->gameObject(), "Cells");
    RectTransform* grip = layout::Rect(rt->gameObject(), "Grip", {120, 56});
    grip->setAnchors({0.5f, 1}, {0.5f, 1});
    grip->setPivot({0.5f, 0});
    // With its pivot at the bottom and its anchor at the body's top, the grip sits wholly above
    // the body: on a 150-high dragger it spans 158 to 214.
    grip->setAnchoredPosition({0, 8});
    Image* gripFace = Rounded(*grip, kAccent, 28, true);
    Icon(grip->gameObject(), "Icon", "grip", 40, kCard);
    return AddDragger(*rt, cells, *grip, gripFace, defaultParent);
}

// Lays the screen out from back to front, then fills in the editor's fields. Steps that look a
// component up again, or pass an object on, depend on the earlier step that made it, so keep that
// order when moving blocks.
PhotosEditor* BuildPhotosEditor(GameObject& root, CameraComposer* composer, EditSceneNavigator* navigator) {
    RectTransform* rt = Fill(root, "PhotosEditor");
    GameObject& go = rt->gameObject();
    auto* editor = go.AddComponent<PhotosEditor>();
    editor->_navigator = navigator;
    editor->m_cameraComposer = composer;

    // Behind everything: a tap on the empty screen deselects.
    RectTransform* deselect = Fill(go, "Deselect");
    // Invisible, but the button needs a graphic to be hit. It has to stay the first child made
    // here, or it would take touches meant for the controls.
    Image* clear = ColorImage(*deselect, {0, 0, 0, 0});
    auto* deselectButton = deselect->gameObject().AddComponent<Button>();
    deselectButton->setTransition(Selectable::Transition::None);
    deselectButton->setTargetGraphic(clear);
    editor->m_deselectionPanel = deselectButton;

    // The player over the camera picture.
    RectTransform* playerArea = Fill(go, "PlayerArea");
    // These are the camera area's own margins, so the player covers its frame exactly. Change both
    // together.
    playerArea->setOffsetMin({kCameraSide, kCameraBottom});
    playerArea->setOffsetMax({-kCameraSide, -kCameraTop});
    ProjectPlayer* player = BuildProjectPlayer(playerArea->gameObject(), "Player", {1640, 640});
    // Stretched anchors with a zero size delta replace the fixed 1640×640 the player was built
    // with, so it follows the area's size.
    RectTransform::Of(player->gameObject())->setAnchors({0, 0}, {1, 1});
    RectTransform::Of(player->gameObject())->setSizeDelta({0, 0});
    editor->m_player = player;

    // The bar along the top.
    RectTransform* top = Anchored(go, "TopBar", {0.5f, 1}, {0.5f, 1}, {0, -24}, {1800, 110});
    // The bar's lower edge is 134 units below the screen's top (24 + 110), so a shift of 200 takes
    // it fully out of view.
    Hideable(*top, {0, 200});
    constexpr float kRound = 100;
    // The last argument is the point of the bar that x is measured from: the left edge here, the
    // middle for the tools, the right edge for the sound button.
    auto* back = PlaceInRow(RoundIconButton(top->gameObject(), "Back", kRound, "back", kCard, kInk), 60, {0, 0.5f});
    auto* ghost = RoundToggle(top->gameObject(), "Ghost", kRound, "layers");
    PlaceInRow(ghost, -300, {0.5f, 0.5f});
    auto* greenscreen = RoundToggle(top->gameObject(), "Greenscreen", kRound, "greenscreen");
    PlaceInRow(greenscreen, -150, {0.5f, 0.5f});
    auto* speed = RoundIconButton(top->gameObject(), "Speed", kRound, "timer", kCard, kInk);
    PlaceInRow(speed, 150, {0.5f, 0.5f});
    ButtonLook soundLook;
    soundLook.face = kAccent;
    soundLook.ink = kCard;
    soundLook.radius = 50;
    soundLook.icon = "music";
    soundLook.iconSize = 50;
    ImageButton* sound = ClayButton(top->gameObject(), "Sound", {130, 100}, "", soundLook);
    PlaceInRow(sound, -80, {1, 0.5f});
    // Beside the back button: the right of the bar holds the capture tools.
    const UndoControls undo = BuildUndoControls(go, top->gameObject(), -730, 102);
    // At -730 and -628 from the bar's middle, the two 90-wide buttons stand 12 apart and 15 to the
    // right of the back button. The toast hangs on the editor and not on the bar, so it does not
    // move away with the bar.
    editor->_undoButton = undo.undo;
    editor->_redoButton = undo.redo;
    editor->_toast = undo.toast;

    // Always at hand: the button that folds the top bar away.
    RectTransform* minimize = Anchored(go, "Minimize", {1, 1}, {0.5f, 0.5f}, {-60, -200}, {76, 76});
    // The button is a child of the editor, so it stays in place when the top bar slides out.
    Image* minimizeFace = Card(*minimize, kCard, 38, 4);
    auto* minimizeButton = minimize->gameObject().AddComponent<Button>();
    StyleButton(*minimizeButton, *minimizeFace);
    Image* chevron = Icon(minimizeFace->gameObject(), "Icon", "chevron-down", 40, kInk);
    // The negative height scale flips the downward chevron to point up. The editor gets this
    // rectangle as well as the button.
    chevron->rectTransform()->setLocalScale({1, -1});
    editor->_topPanelMinimizeButton = minimizeButton;
    editor->_topPanelMinimizeImage = chevron->rectTransform();

    // The shutter and play on the right, faded while a run is dragged.
    RectTransform* recording = Anchored(go, "Recording", {1, 0.5f}, {0.5f, 0.5f}, {-105, 60}, {130, 420});
    // One group over both buttons lets the shutter and play fade together.
    editor->m_recordingGroup = recording->gameObject().AddComponent<CanvasGroup>();
    ImageButton* shutter = RoundIconButton(recording->gameObject(), "TakePicture", 140, "shutter", kAccent, kCard);
    RectTransform::Of(shutter->gameObject())->setAnchoredPosition({0, 80});
    shutter->m_clickSound = ESound::CAMERA;
    ImageButton* play = RoundIconButton(recording->gameObject(), "Play", 96, "play", kCard, kInk);
    RectTransform::Of(play->gameObject())->setAnchoredPosition({0, -110});

    // The strip along the bottom.
    const StripBand band = BuildStripBand(go, kStripHeight, kStripBottom);
    RectTransform* stripPanel = band.panel;
    RectTransform* strip = band.strip;
    RectTransform* content = band.content;
    RectTransform* parked = band.parked;

    // Makes one end handle of the selection. It has the height and the 8-unit raise of the dragger
    // below, so they stand level. The pivot is in the middle of the width, so x marks the
    // selection's edge and the handle reaches 17 units to either side.
    const auto handle = [&](const char* name) {
        RectTransform* h = layout::Rect(content->gameObject(), name, {34, kStripHeight - 40 + 24});
        h->setAnchors({0, 0}, {0, 0});
        h->setPivot({0.5f, 0});
        h->setAnchoredPosition({0, 8});
        Rounded(*h, kAccent, 17, true);
        RectTransform* knob = layout::Rect(h->gameObject(), "Knob", {14, 60});
        Rounded(*knob, kCard, 7, false);
        return h;
    };
    // Takes no presses, so it cannot get in the way of a drop. Its centred pivot puts the 10-unit
    // bar evenly over the position it marks.
    RectTransform* indicator = layout::Rect(content->gameObject(), "DropIndicator", {10, kStripHeight - 20});
    indicator->setAnchors({0, 0}, {0, 0});
    indicator->setPivot({0.5f, 0});
    indicator->setAnchoredPosition({0, 0});
    Rounded(*indicator, kAccent, 5, false);
    MultiselectDragger* dragger = BuildDragger(content->gameObject(), "Dragger", parked, kStripHeight - 40 + 24);
    RectTransform::Of(dragger->gameObject())->setAnchoredPosition({0, 8});
    // Created after the dragger, so where they overlap the clamps draw above it and are grabbed
    // first.
    RectTransform* left = handle("ClampLeft");
    RectTransform* right = handle("ClampRight");

    auto* panel = strip->gameObject().AddComponent<PhotosScrollPanel>();
    panel->_contentPanel = content;
    panel->_spacing = 14;
    panel->_margins = {24, 24, 10, 10};
    panel->_scrollSpeedCurve = EdgeScrollCurve();
    panel->_selectionClampLeft = left;
    panel->_selectionClampRight = right;
    panel->_selectionDragger = dragger;
    panel->_dropIndicator = indicator;
    // Each clamp is given the panel it belongs to and the same edge-scroll curve the panel uses,
    // so scrolling follows one speed profile whichever of them drives it.
    for (RectTransform* h : {left, right}) {
        auto* clamp = h->gameObject().AddComponent<MultiselectClamp>();
        clamp->_panel = panel;
        clamp->_scrollSpeedCurve = EdgeScrollCurve();
    }
    editor->_scrollPanel = panel;
    auto counter = std::make_shared<int>(0);
    // The count lives in a shared pointer, so copies of this function go on with one numbering and
    // do not repeat cell names.
    editor->_cellTemplate = [counter](GameObject& parent) { return MakeCell(parent, (*counter)++); };

    // Duplicate sits at the right end of the strip's tray.
    ButtonLook dupLook;
    dupLook.radius = 36;
    dupLook.icon = "duplicate";
    dupLook.iconSize = 44;
    ImageButton* duplicate = ClayButton(stripPanel->gameObject(), "Duplicate", {96, 72}, "", dupLook);
    RectTransform* dupRt = RectTransform::Of(duplicate->gameObject());
    dupRt->setAnchors({1, 1}, {1, 1});
    // Placed from the tray's upper right corner and 6 units up, the 72-high button straddles the
    // edge: 42 units above it and 30 below.
    dupRt->setAnchoredPosition({-70, 6});
    editor->_duplicateButton = duplicate;

    // The clipboard tray above the strip's left end, out of view while empty.
    RectTransform* clip = Anchored(go, "ClipboardPanel", {0, 0}, {0, 0}, {40, kStripBottom + kStripHeight + 40},
                                   {330, 250});
    // The panel's right edge is at 370 (40 + 330), so a shift of -460 puts it at -90, past the
    // screen's left side. The ClipboardPanel below looks up the component added here, so this call
    // has to come first.
    Hideable(*clip, {-460, 0});
    // The card's face is switched off for presses, so this clear image catches them, on the same
    // object that carries ClipboardPanel.
    ColorImage(*clip, {0, 0, 0, 0});
    Image* clipFace = Card(*clip, kCard, 36, 10);
    clipFace->setRaycastTarget(false);
    Icon(clipFace->gameObject(), "Icon", "paste", 44, kSoftInk, {-125, 85});
    RectTransform* clipDrop = Fill(clip->gameObject(), "DropIndicator");
    Rounded(*clipDrop, kAccentSoft, 36, false);
    clipDrop->gameObject().SetActive(false);
    // Both draggers get the same parked rectangle as their default parent. This one is made after
    // the drop highlight, so it lies above it.
    MultiselectDragger* clipDragger = BuildDragger(clip->gameObject(), "Dragger", parked, 150);
    RectTransform::Of(clipDragger->gameObject())->setAnchoredPosition({80, 24});
    auto* clipboard = clip->gameObject().AddComponent<ClipboardPanel>();
    clipboard->_dragger = clipDragger;
    clipboard->_panel = clip->gameObject().GetComponent<HideablePanel>();
    clipboard->_dropIndicator = &clipDrop->gameObject();
    editor->_clipboardPanel = clipboard;

    // The trash in the upper right, shown while something is dragged.
    // The trash takes the place of the shutter, which fades while a run is dragged.
    const TrashPanel trash = BuildTrashPanel(go, {1, 0.5f}, {-105, 60}, 170, 80, {400, 0});
    editor->m_trashPanel = trash.hideable;
    editor->m_trashDroppable = trash.droppable;

    // A note under the green-screen button while the film has no photo.
    RectTransform* hint = Anchored(top->gameObject(), "GreenscreenHint", {0.5f, 0}, {0.5f, 1}, {-150, -20}, {780, 104});
    // Hung from the bar's lower edge at the same -150 as the green-screen button, the hint is
    // centred under it and moves with the bar.
    Card(*hint, kSage, 40, 6)->setRaycastTarget(false);
    RectTransform* hintText = Fill(hint->gameObject(), "Text");
    hintText->setOffsetMin({32, 8});
    hintText->setOffsetMax({-32, -8});
    TermLabel(*hintText, "GREENSCREEN_HINT", 30, kCard);
    editor->m_greenscreenUsageHint = hint->gameObject().AddComponent<GreenscreenUsageHint>();
    hint->gameObject().SetActive(false);

    // The popups are built after the bars, the strip and the trash, so they cover them when open.
    editor->m_greenscreenPopup = BuildGreenscreenPopup(go);
    editor->m_speedSettingDialog = BuildSpeedSettingDialog(go);

    editor->m_takePictureButton = shutter;
    editor->m_playButton = play;
    editor->m_backButton = back;
    editor->m_soundButton = sound;
    editor->m_speedButton = speed;
    editor->m_ghostButton = ghost;
    editor->m_greenScreenButton = greenscreen;
    // Works on the bar, the shutter and the editor built above, so it has to come after them.
    BuildCaptureTools(go, *top, *RectTransform::Of(shutter->gameObject()), editor, composer);

    // The component was added by the Hideable call on the bar; without that call there would be
    // nothing to find here.
    HideablePanel* topPanel = top->gameObject().GetComponent<HideablePanel>();
    HideablePanel* stripHideable = band.hideable;
    using M = PhotosEditor::EViewMode;
    // Lists the sliding panels that go with each mode: both in Normal, the strip alone in Clean,
    // the top bar alone in PlayMode and FirstFrame. The clipboard and trash panels are in no list;
    // the editor holds them in fields of their own.
    editor->_viewModes = {
        {M::Normal, {topPanel, stripHideable}},
        {M::Clean, {stripHideable}},
        {M::PlayMode, {topPanel}},
        {M::FirstFrame, {topPanel}},
    };
    return editor;
}

}  // namespace

// Puts two buttons in the bar, `step` apart and measured from its middle, and a toast on the
// screen itself. The caller passes the returned pointers on to its editor.
UndoControls BuildUndoControls(GameObject& screen, GameObject& topBar, float x, float step) {
    UndoControls controls;
    // One loop body serves both buttons: it writes through the address of a field, and comparing
    // that address tells undo from redo.
    for (ImageButton** slot : {&controls.undo, &controls.redo}) {
        const bool undo = slot == &controls.undo;
        ImageButton* b = RoundIconButton(topBar, undo ? "Undo" : "Redo", 90, undo ? "undo" : "redo", kCard, kInk);
        RectTransform* r = RectTransform::Of(b->gameObject());
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->setAnchoredPosition({undo ? x : x + step, 0});
        // Each button has a group of its own, so one can be faded without the other.
        b->gameObject().AddComponent<CanvasGroup>();
        *slot = b;
    }
    // Below the bar and the green-screen hint under it.
    RectTransform* rt = Anchored(screen, "Toast", {0.5f, 1}, {0.5f, 1}, {0, -290}, {760, 72});
    // A lift of zero leaves the shadow out, and with raycasts off touches pass through the toast.
    // At 290 below the top it clears the hint, which ends at 258 (24 + 110 + 20 + 104).
    Card(*rt, kInk, 36, 0)->setRaycastTarget(false);
    Text* text = Label(*Fill(rt->gameObject(), "Text"), "", 30, kCard);
    controls.toast = rt->gameObject().AddComponent<Toast>();
    controls.toast->m_text = text;
    controls.toast->m_group = rt->gameObject().AddComponent<CanvasGroup>();
    // Switched off last, once its text and group are in place.
    rt->gameObject().SetActive(false);
    return controls;
}

// Gives a speed by position along the strip, with 0 and 1 as its ends: nothing from 0.2 to 0.8,
// 900 at 0.08 and 0.92, 2400 at 0.2 beyond either end. Flat tangents ease between the keys, so
// 0.14 gives 450. Values are positive on both sides, so the direction must come from the code that
// reads the curve. One constant instance is shared by all callers.
std::shared_ptr<const AnimationCurveHolder> EdgeScrollCurve() {
    // Still in the middle, faster toward either edge and beyond it.
    static const auto curve = std::make_shared<const AnimationCurveHolder>(AnimationCurve(
        {{-0.2f, 2400, 0, 0}, {0.08f, 900, 0, 0}, {0.2f, 0, 0, 0}, {0.8f, 0, 0, 0}, {0.92f, 900, 0, 0},
         {1.2f, 2400, 0, 0}}));
    return curve;
}

void BuildEditProjectScene(Scene& scene) {
    GameObject* root = scene.CreateGameObject("EditProject");
    RootCanvas(*root, 0);
    ColorImage(*Fill(*root, "Ground"), kGround, false);
    CameraComposer* composer = BuildCameraArea(*root);
    // The camera area starts off too, so no picture shows until something switches the composer's
    // object on.
    composer->gameObject().SetActive(false);
    // The editors start switched off; the navigator, made last, switches on
    // the one the session asks for.
    GameObject* navigatorObject = root->CreateChild("Navigator");
    // The component must exist before the editors, whose builders store its pointer; its own
    // editor fields are filled at the end, when there is something to put in them.
    auto* navigator = navigatorObject->AddComponent<EditSceneNavigator>();
    AspectRatioEditor* aspect = BuildAspectRatioEditor(*root, composer, navigator);
    PhotosEditor* photos = BuildPhotosEditor(*root, composer, navigator);
    SoundsEditor* sounds = BuildSoundsEditor(*root, composer, navigator);
    Premiere* premiere = BuildPremiere(*root, navigator);
    // Each editor is switched off after its whole tree is built, so the scene starts with none
    // showing and the navigator picks one.
    aspect->gameObject().SetActive(false);
    photos->gameObject().SetActive(false);
    sounds->gameObject().SetActive(false);
    premiere->gameObject().SetActive(false);
    navigator->_aspectEditor = aspect;
    navigator->_photosEditor = photos;
    navigator->_soundsEditor = sounds;
    navigator->_premiere = premiere;
}

}  // namespace cvx::layouts
