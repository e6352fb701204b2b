/*
 * Builds the object tree of the greenscreen pop-up and of its help window, and hands the finished
 * controls to the pop-up component through its members. What the controls do is left to that
 * component; only the close button, the error message and the opening of the help window are wired
 * here, as small callbacks. Background cells are not created here: the pop-up receives a builder
 * function and fills the row with it. Both windows are switched off when the build ends, and the
 * help window is raised over the pop-up last.
 */
#include "scenes/GreenscreenPopupLayout.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/BasePupupWindow.h"
#include "shell/Dialog.h"

namespace cvx::layouts {

namespace {

using layout::kAccent;
using layout::kCard;
using layout::kInk;
using layout::kSoftInk;

constexpr float kPanelHeight = 500;
// The size of each cell in the row. The row's height, the width of the import label and the
// preferred sizes given to the layout follow from it.
constexpr Vec2 kCell{232, 150};
constexpr float kCellCorner = 24;
constexpr float kRing = 8;  // the chosen cell's accent ring

// A cell's frame: a card whose accent ring shows while it is toggled on.
ToggleImageButton* CellFrame(GameObject& root) {
    // The Off and Import cells arrive with a rectangle already, while a root handed to the cell
    // template may have none.
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->setSizeDelta(kCell);
    // The row sets its children's widths from their preferred width, so without this element the
    // cells would lose their 232 units. Heights are not controlled by the row and come from the
    // size set above.
    auto* element = root.AddComponent<LayoutElement>();
    element->setPreferredWidth(kCell.x);
    element->setPreferredHeight(kCell.y);
    RectTransform* ring = layout::Fill(root, "Ring");
    // The ring stands out by 8 units on each side, 248 by 166 around a cell of 232 by 150, and its
    // corner of 24 + 8 = 32 keeps the band equally wide round the bends.
    ring->setOffsetMin({-kRing, -kRing});
    ring->setOffsetMax({kRing, kRing});
    layout::Rounded(*ring, kAccent, kCellCorner + kRing, false);
    Image* face = layout::Card(*rt, kCard, kCellCorner, 6);
    auto* button = root.AddComponent<Button>();
    layout::StyleButton(*button, *face);
    auto* toggle = root.AddComponent<ToggleImageButton>();
    toggle->m_button = button;
    toggle->m_onLook = &ring->gameObject();
    // Only an on look is given to the toggle, so a cell that is not chosen is simply one whose
    // ring is hidden, and each cell starts that way.
    ring->gameObject().SetActive(false);
    return toggle;
}

// A slider over a rounded track with an accent fill and a round handle.
Slider* ToleranceSlider(GameObject& parent, Vec2 size) {
    // The track is narrower than the row by one handle width, and the fill and handle areas are
    // inset by half the track's thickness. For a row of 640 the track is 576 and the handle's
    // centre travels from 43 to 597, so the knob of 64 never leaves the row.
    RectTransform* rt = layout::Rect(parent, "Tolerance", size);
    layout::ColorImage(*rt, {1, 1, 1, 0});  // the whole row catches presses
    constexpr float kTrack = 22, kHandle = 64;
    RectTransform* track = layout::Rect(rt->gameObject(), "Track", {size.x - kHandle, kTrack});
    layout::Rounded(*track, {kInk.r, kInk.g, kInk.b, 0.12f}, kTrack * 0.5f, false);
    RectTransform* fillArea = layout::Fill(track->gameObject(), "FillArea");
    fillArea->setOffsetMin({kTrack * 0.5f, 0});
    fillArea->setOffsetMax({-kTrack * 0.5f, 0});
    // The fill has square ends and begins 11 units inside the track. This round cap, centred on
    // that starting point, colours the track's rounded left end.
    RectTransform* cap = layout::Rect(fillArea->gameObject(), "StartCap", {kTrack, kTrack});
    cap->setAnchors({0, 0.5f}, {0, 0.5f});
    layout::Rounded(*cap, kAccent, kTrack * 0.5f, false);
    RectTransform* fill = layout::Fill(fillArea->gameObject(), "Fill");
    layout::ColorImage(*fill, kAccent, false);
    RectTransform* handleArea = layout::Fill(track->gameObject(), "HandleArea");
    handleArea->setOffsetMin({kTrack * 0.5f, 0});
    handleArea->setOffsetMax({-kTrack * 0.5f, 0});
    // The slider stretches the handle over the height of its area, so the height given here is
    // added to the track's: 42 + 22 makes the full circle of 64.
    RectTransform* handle = layout::Rect(handleArea->gameObject(), "Handle", {kHandle, kHandle - kTrack});
    Image* knob = layout::Card(*handle, kCard, kHandle * 0.5f, 6);
    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->setFillRect(fill);
    slider->setHandleRect(handle);
    layout::StyleButton(*slider, *knob);
    return slider;
}

// Builds the help window, switched off, and registers each close button of its frame with the
// window. It opens through the pop-up's intro callback.
BasePupupWindow* BuildIntro(GameObject& parent) {
    layout::PopupFrame frame =
        layout::MakePopupFrame(parent, "GreenscreenIntro", {1100, 620}, "greenscreen", "GREENSCREEN_HOW_TITLE");
    RectTransform* text = layout::Fill(frame.body->gameObject(), "Text");
    layout::TermLabel(*text, "GREENSCREEN_HOW_TEXT", 40, kInk, TextAnchor::UpperLeft);
    frame.root->gameObject().AddComponent<GreenscreenIntroUI>();
    auto* window = frame.root->gameObject().AddComponent<BasePupupWindow>();
    layout::ConfigurePanel(*window, frame);
    for (Button* close : frame.closeButtons) window->_closeButtons.emplace_back(close);
    frame.root->gameObject().SetActive(false);
    return window;
}

}  // namespace

void BuildGreenscreenBgCell(GameObject& root) {
    ToggleImageButton* toggle = CellFrame(root);
    RectTransform* picture = layout::Fill(root, "Picture");
    // The inset leaves a picture of 212 by 130 inside the cell's card.
    picture->setOffsetMin({10, 10});
    picture->setOffsetMax({-10, -10});
    picture->gameObject().AddComponent<RectMask2D>();
    RectTransform* thumbRt = layout::Fill(picture->gameObject(), "Thumb");
    Image* thumb = layout::ColorImage(*thumbRt, {1, 1, 1, 1}, false);
    auto* fitter = thumbRt->gameObject().AddComponent<AspectRatioFitter>();
    // The thumb covers the whole picture area and the mask cuts off what sticks out. A 4:3 thumb
    // becomes 212 by 159, of which 29 units of height are hidden. The ratio itself is not set
    // here, so the cell gets the fitter along with the image.
    fitter->setAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    auto* cell = root.AddComponent<GreenscreenBgCell>();
    cell->_thumbImage = thumb;
    cell->_thumbFitter = fitter;
    cell->_button = toggle;
}

GreenscreenPopup* BuildGreenscreenPopup(GameObject& parent) {
    Engine& engine = Engine::Instance();
    // Pairs with the EndBuild at the bottom; an early return added in between would have to end
    // the build too.
    engine.BeginBuild();
    // Built before the pop-up, so it would be drawn beneath it if it were not moved to the end of
    // the siblings later on.
    BasePupupWindow* intro = BuildIntro(parent);

    RectTransform* root = layout::Rect(parent, "GreenscreenPopup", {0, kPanelHeight});
    root->setAnchors({0, 0}, {1, 0});
    root->setPivot({0.5f, 0});
    // The anchors span the parent's width, so the negative width is a margin of 40 on each side: a
    // parent of 1920 gives a card of 1840.
    root->setSizeDelta({-80, kPanelHeight});
    root->setAnchoredPosition({0, 32});
    layout::Card(*root, layout::kGround, 44, 16);
    GameObject& panel = root->gameObject();
    auto* popup = panel.AddComponent<GreenscreenPopup>();

    // Header: badge, title, help and close.
    RectTransform* badge = layout::Rect(panel, "Badge", {80, 80});
    badge->setAnchors({0, 1}, {0, 1});
    // Positions are those of the centre, hence the margin plus half of the badge's 80 units. The
    // title and both buttons share this line, 72 below the top.
    badge->setAnchoredPosition({40 + 40, -32 - 40});
    layout::Rounded(*badge, kAccent, 40, false);
    layout::Icon(badge->gameObject(), "Icon", "greenscreen", 48, kCard);
    RectTransform* title = layout::Rect(panel, "Title", {700, 80});
    title->setAnchors({0, 1}, {0, 1});
    title->setPivot({0, 0.5f});
    // The badge ends at 120, which leaves a gap of 24 before the title.
    title->setAnchoredPosition({144, -72});
    layout::TermLabel(*title, "GREENSCREEN", 46, kInk, TextAnchor::MiddleLeft);
    ImageButton* close = layout::RoundIconButton(panel, "Close", 80, "close", kCard, kInk);
    RectTransform* closeRt = RectTransform::Of(close->gameObject());
    closeRt->setAnchors({1, 1}, {1, 1});
    closeRt->setAnchoredPosition({-40 - 40, -72});
    // The handler holds a Ref and tests it, so a click that comes after the pop-up is gone does
    // nothing.
    close->onClick().Add([p = Ref<GreenscreenPopup>(popup)] {
        if (p) p->Hide();
    });
    ImageButton* help = layout::RoundIconButton(panel, "Help", 80, "help", kCard, kInk);
    RectTransform* helpRt = RectTransform::Of(help->gameObject());
    helpRt->setAnchors({1, 1}, {1, 1});
    // One button width of 80 and a gap of 24 to the left of the close button.
    helpRt->setAnchoredPosition({-40 - 40 - 104, -72});
    popup->_questionButton = help;

    // The row of backgrounds.
    RectTransform* heading = layout::Rect(panel, "BackgroundsTitle", {700, 44});
    heading->setAnchors({0, 1}, {0, 1});
    heading->setPivot({0, 0.5f});
    heading->setAnchoredPosition({48, -150});
    layout::TermLabel(*heading, "GREENSCREEN_BACKGROUND", 32, kSoftInk, TextAnchor::MiddleLeft);
    RectTransform* scroll = layout::Rect(panel, "Backgrounds", {0, kCell.y + 2 * kRing + 12});
    scroll->setAnchors({0, 1}, {1, 1});
    scroll->setPivot({0.5f, 1});
    // The viewport clips its content, so the row is 178 high for cells of 150: the 14 units above
    // and below leave room for the ring of 8.
    scroll->setSizeDelta({-64, kCell.y + 2 * kRing + 12});
    scroll->setAnchoredPosition({0, -180});
    layout::ColorImage(*scroll, {1, 1, 1, 0});  // drags anywhere on the row scroll it
    RectTransform* viewport = layout::Fill(scroll->gameObject(), "Viewport");
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = layout::Rect(viewport->gameObject(), "Content", {0, 0});
    content->setAnchors({0, 0}, {0, 1});
    content->setPivot({0, 0.5f});
    content->setSizeDelta({0, 0});
    auto* row = content->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->setSpacing(24);
    // Keeps the rings of the first and last cells from being clipped at the ends of the row.
    row->setPadding({static_cast<int32_t>(kRing), static_cast<int32_t>(kRing), 0, 0});
    row->setChildAlignment(TextAnchor::MiddleLeft);
    row->setChildControlWidth(true);
    row->setChildControlHeight(false);
    row->setChildForceExpandWidth(false);
    row->setChildForceExpandHeight(false);
    // Gives the content the width of its cells, which is what the scroll range is measured from.
    // With Off and Import alone it is 8 + 232 + 24 + 232 + 8 = 504.
    content->gameObject().AddComponent<ContentSizeFitter>()->setHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* scrollRect = scroll->gameObject().AddComponent<ScrollRect>();
    scrollRect->setContent(content);
    scrollRect->setViewport(viewport);
    scrollRect->setHorizontal(true);
    scrollRect->setVertical(false);
    scrollRect->setMovementType(ScrollRect::MovementType::Clamped);
    popup->_backgroundsScrollRect = scrollRect;
    popup->_backgroundsContent = content;

    GameObject* off = content->gameObject().CreateChild("Off");
    off->AddComponent<RectTransform>();
    ToggleImageButton* offToggle = CellFrame(*off);
    off->AddComponent<GreenscreenOffCell>();
    RectTransform* offLabel = layout::Fill(*off, "Label");
    layout::TermLabel(*offLabel, "OFF", 36, kInk);
    popup->_offButton = offToggle;

    // Created straight after Off, so cells that are appended later land behind it until they are
    // moved; the pop-up gets this object as well as its button.
    GameObject* import = content->gameObject().CreateChild("Import");
    import->AddComponent<RectTransform>();
    ToggleImageButton* importButton = CellFrame(*import);
    layout::Icon(*import, "Icon", "import", 52, kAccent, {0, 26});
    RectTransform* importLabel = layout::Rect(*import, "Label", {kCell.x - 20, 44});
    importLabel->setAnchoredPosition({0, -36});
    layout::TermLabel(*importLabel, "GREENSCREEN_OWN_PICTURE", 28, kInk);
    popup->_importBgCell = import;
    popup->_selectCustomBackgroundButton = importButton;
    // The template is a function and not an object to copy: it dresses whatever root it is called
    // with as a background cell.
    popup->_cellTemplate = BuildGreenscreenBgCell;

    // Tolerance and key colour.
    const float bottomRow = 64;
    RectTransform* tolLabel = layout::Rect(panel, "ToleranceTitle", {300, 60});
    tolLabel->setAnchors({0, 0}, {0, 0});
    tolLabel->setPivot({0, 0.5f});
    tolLabel->setAnchoredPosition({48, bottomRow});
    layout::TermLabel(*tolLabel, "GREENSCREEN_TOLERANCE", 34, kInk, TextAnchor::MiddleLeft);
    Slider* tolerance = ToleranceSlider(panel, {640, 72});
    RectTransform* tolRt = RectTransform::Of(tolerance->gameObject());
    tolRt->setAnchors({0, 0}, {0, 0});
    tolRt->setPivot({0, 0.5f});
    // The label ends at 48 + 300 = 348, so the slider starts 12 units after it and reaches to
    // 1000.
    tolRt->setAnchoredPosition({360, bottomRow});
    popup->_toleranceSlider = tolerance;

    ImageButton* swatch = layout::RoundIconButton(panel, "KeyColor", 88, "eyedropper", kCard, kInk);
    RectTransform* swatchRt = RectTransform::Of(swatch->gameObject());
    swatchRt->setAnchors({1, 0}, {1, 0});
    swatchRt->setAnchoredPosition({-48 - 44, bottomRow});
    // The swatch's face shows the key colour; the eyedropper sits on a white dot.
    popup->_greenscreenColorGraphic = swatch->gameObject().Find("Face")->GetComponent<Image>();
    popup->_greenscreenColorButton = swatch;
    RectTransform* colorLabel = layout::Rect(panel, "KeyColorTitle", {420, 60});
    colorLabel->setAnchors({1, 0}, {1, 0});
    colorLabel->setPivot({1, 0.5f});
    // The swatch takes up the 88 units inside a margin of 48, and the label ends 24 before it, 160
    // from the right edge.
    colorLabel->setAnchoredPosition({-48 - 88 - 24, bottomRow});
    layout::TermLabel(*colorLabel, "GREENSCREEN_COLOR", 34, kInk, TextAnchor::MiddleRight);

    // The tap target of colour picking, with its instruction at the top.
    RectTransform* pick = layout::Fill(panel, "PickColor");
    Image* catcher = layout::ColorImage(*pick, {1, 1, 1, 0});
    auto* pickButton = pick->gameObject().AddComponent<Button>();
    // The target graphic is fully transparent and serves only to catch presses, so it has no
    // pressed look to change to.
    pickButton->setTransition(Selectable::Transition::None);
    pickButton->setTargetGraphic(catcher);
    auto* pickImageButton = pick->gameObject().AddComponent<ImageButton>();
    pickImageButton->m_button = pickButton;
    RectTransform* hint = layout::Rect(pick->gameObject(), "Hint", {1000, 90});
    hint->setAnchors({0.5f, 1}, {0.5f, 1});
    hint->setAnchoredPosition({0, -90});
    layout::Rounded(*hint, {kInk.r, kInk.g, kInk.b, 0.75f}, 45, false);
    RectTransform* hintText = layout::Fill(hint->gameObject(), "Text");
    layout::TermLabel(*hintText, "GREENSCREEN_TAP", 36, kCard);
    popup->_fullscreenPickColorButton = pickImageButton;

    // The pop-up passes a localization term, not finished text; it is translated at the moment the
    // error is shown.
    popup->_showError = [](const std::string& term) {
        Dialog::instance().ShowErrorMessage(Localization::Instance().Translate(term));
    };
    popup->_showIntro = [w = Ref<BasePupupWindow>(intro)] {
        if (w) w->ShowAnimated();
    };
    // The help window lies over the pop-up.
    intro->gameObject().SetAsLastSibling();
    panel.SetActive(false);
    engine.EndBuild(&panel);
    return popup;
}

}  // namespace cvx::layouts
