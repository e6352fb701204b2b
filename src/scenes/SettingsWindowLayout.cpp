/*
 * Builds the settings window as a popup: a language dropdown on top, the quality heading, value
 * and slider below it, and a row of two link pills at the bottom. Each helper makes one of these
 * controls at a given height and returns its main component. BuildSettingsWindow places them, then
 * puts a BasePupupWindow and a SettingsUI on the frame's root and gives them the pointers. The
 * upper controls are placed down from the top of the body and the links up from its bottom, so the
 * height in kCardSize decides the space between the two groups.
 */
#include "scenes/SettingsWindowLayout.h"

#include <string>

#include "platform/i18n/Localization.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "shell/SettingsUI.h"
#include "ui/DropdownOptionFonts.h"
#include "ui/IconTitleRow.h"
#include "ui/TextLinkButton.h"

namespace cvx::layouts {

using namespace layout;

namespace {

constexpr Vec2 kCardSize{1080, 800};
// Rows are narrower than the body by this much on each side.
constexpr float kRowInset = (kCardSize.x - 112 - 940) * 0.5f;
// kRowInset spells out the same 940, so the two have to change together. It comes to (1080 - 112 -
// 940) / 2 = 14.
constexpr float kRowWidth = 940;

// A section heading on the left of a row.
Text* Heading(GameObject& body, const char* name, const char* term, float y) {
    // y is the middle of the text, measured from the top of the body. 0.6 of the row is 564, which
    // leaves room on the right for the 300 wide value pill.
    RectTransform* rt = layout::Rect(body, name, {kRowWidth * 0.6f, 56});
    rt->setAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 0.5f});
    rt->setAnchoredPosition({kRowInset, y});
    return TermLabel(*rt, term, 38, kInk, TextAnchor::MiddleLeft);
}

// The quality slider: a rounded track with an accent fill, four step dots
// and a round handle.
Slider* QualitySlider(GameObject& body, float y) {
    RectTransform* rt = layout::Rect(body, "QualitySlider", {kRowWidth, 88});
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->setAnchoredPosition({0, y});
    // The whole row catches presses, so the slider is easy to hit.
    ColorImage(*rt, {1, 1, 1, 0});

    constexpr float kTrackHeight = 26;
    constexpr float kHandle = 76;
    // Shorter than the row by one handle, 864 units, so that the knob stays inside the row: its
    // centre gets to 432 - 13 = 419 from the middle, its edge to 457, and the row ends at 470.
    RectTransform* track = layout::Rect(rt->gameObject(), "Track", {kRowWidth - kHandle, kTrackHeight});
    Rounded(*track, {kInk.r, kInk.g, kInk.b, 0.12f}, kTrackHeight * 0.5f, false);

    // Values run between the centres of the track's round ends.
    const auto inner = [&](const char* name) {
        // Fill, dots and handle use areas with this same inset; if one differed, the knob would no
        // longer stop on the dots.
        RectTransform* area = Fill(track->gameObject(), name);
        area->setOffsetMin({kTrackHeight * 0.5f, 0});
        area->setOffsetMax({-kTrackHeight * 0.5f, 0});
        return area;
    };
    RectTransform* fillArea = inner("FillArea");
    // The fill is a plain rectangle that begins at the centre of the track's round end. This
    // circle covers the rounded part to the left of it.
    RectTransform* cap = layout::Rect(fillArea->gameObject(), "StartCap", {kTrackHeight, kTrackHeight});
    cap->setAnchors({0, 0.5f}, {0, 0.5f});
    Rounded(*cap, kAccent, kTrackHeight * 0.5f, false);
    RectTransform* fill = Fill(fillArea->gameObject(), "Fill");
    ColorImage(*fill, kAccent, false);
    RectTransform* steps = inner("Steps");
    for (int i = 0; i < 4; ++i) {
        // Anchors at 0, 1/3, 2/3 and 1 of the area match the slider's values 0 to 3, so a change
        // of the maximum needs another count and divisor here.
        const float at = static_cast<float>(i) / 3.0f;
        RectTransform* dot = layout::Rect(steps->gameObject(), "Step" + std::to_string(i), {12, 12});
        dot->setAnchors({at, 0.5f}, {at, 0.5f});
        Rounded(*dot, {1, 1, 1, 0.7f}, 6, false);
    }

    RectTransform* handleArea = inner("HandleArea");
    // The slider stretches the handle over its area's height.
    RectTransform* handle = layout::Rect(handleArea->gameObject(), "Handle", {kHandle, kHandle - kTrackHeight});
    // The handle is 76 - 26 = 50 tall before the area's 26 are added, which makes it 76 by 76, and
    // the radius of 38 makes that a circle.
    Image* knob = Card(*handle, kCard, kHandle * 0.5f, 6);
    RectTransform* core = layout::Rect(knob->gameObject(), "Core", {30, 30});
    Rounded(*core, kAccent, 15, false);

    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->setFillRect(fill);
    slider->setHandleRect(handle);
    slider->setWholeNumbers(true);
    slider->setMinValue(0);
    slider->setMaxValue(3);
    StyleButton(*slider, *knob);
    return slider;
}

// The language list: a rounded field with the chosen name and a chevron,
// and below it the list of names as a card.
Dropdown* LanguageDropdown(GameObject& body, float y) {
    constexpr float kHeight = 96;
    RectTransform* rt = layout::Rect(body, "LanguageDropdown", {kRowWidth, kHeight});
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->setAnchoredPosition({0, y});
    Image* face = Card(*rt, kCard, 34, 6);
    Icon(face->gameObject(), "Globe", "globe", 48, kAccent, {-kRowWidth * 0.5f + 56, 0});
    Icon(face->gameObject(), "Chevron", "chevron-down", 44, kInk, {kRowWidth * 0.5f - 56, 0});
    RectTransform* captionRt = Fill(face->gameObject(), "Caption");
    // Clears the icons: their centres are 56 from the ends and the globe reaches 24 further, to
    // 80, so 24 remain before the text.
    captionRt->setOffsetMin({104, 0});
    captionRt->setOffsetMax({-104, 0});
    Text* caption = Label(*captionRt, "", 38, kInk);
    caption->setAlignment(TextAnchor::MiddleLeft);

    // The template: a card under the field, one item per language.
    constexpr float kItem = 66, kPad = 12;
    constexpr int kRows = 8;
    // Room for eight rows and the padding above and below: 8 * 66 + 2 * 12 = 552. The content
    // starts with the same height.
    const float listHeight = kItem * kRows + 2 * kPad;
    RectTransform* list = layout::Rect(rt->gameObject(), "Template", {kRowWidth, listHeight});
    // Anchored to the lower edge of the field by its own upper edge, so it hangs 10 units under
    // the field whatever its height.
    list->setAnchors({0.5f, 0}, {0.5f, 0});
    list->setPivot({0.5f, 1});
    list->setAnchoredPosition({0, -10});
    Card(*list, kCard, 30, 14);
    // The items stack down from the top of the content, which grows downwards.
    RectTransform* content = layout::Rect(list->gameObject(), "Content", {0, listHeight});
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    RectTransform* item = layout::Rect(content->gameObject(), "Item", {-2 * kPad, kItem});
    item->setAnchors({0, 1}, {1, 1});
    item->setPivot({0.5f, 1});
    item->setAnchoredPosition({0, -kPad});
    Image* itemFace = Rounded(*Fill(item->gameObject(), "Background"), {1, 1, 1, 0}, 22, true);
    RectTransform* check = layout::Rect(item->gameObject(), "Check", {40, 40});
    check->setAnchors({0, 0.5f}, {0, 0.5f});
    check->setAnchoredPosition({48, 0});
    Image* checkImage = ColorImage(*check, kAccent, false);
    checkImage->setSprite(IconOf("check", 40));
    RectTransform* itemLabelRt = Fill(item->gameObject(), "Label");
    itemLabelRt->setOffsetMin({92, 0});
    itemLabelRt->setOffsetMax({-24, 0});
    Text* itemLabel = Label(*itemLabelRt, "", 34, kInk);
    itemLabel->setAlignment(TextAnchor::MiddleLeft);
    auto* toggle = item->gameObject().AddComponent<Toggle>();
    toggle->setTargetGraphic(itemFace);
    toggle->setGraphic(checkImage);
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 0};
    colors.highlightedColor = {kAccent.r, kAccent.g, kAccent.b, 0.10f};
    colors.pressedColor = {kAccent.r, kAccent.g, kAccent.b, 0.2f};
    colors.selectedColor = {kAccent.r, kAccent.g, kAccent.b, 0.10f};
    toggle->setColors(colors);
    list->gameObject().SetActive(false);

    auto* dropdown = rt->gameObject().AddComponent<Dropdown>();
    dropdown->setTemplate(list);
    dropdown->setCaptionText(caption);
    dropdown->setItemText(itemLabel);
    StyleButton(*dropdown, *face);
    return dropdown;
}

// A link as a soft pill: an icon and the link's title.
TextLinkButton* LinkPill(GameObject& body, const char* name, const char* icon, const char* term, ELinkURL link,
                         float x, float y, float width) {
    RectTransform* rt = layout::Rect(body, name, {width, 84});
    rt->setAnchors({0.5f, 0}, {0.5f, 0});
    rt->setAnchoredPosition({x, y});
    Image* face = Card(*rt, kCard, 42, 5);
    auto* button = rt->gameObject().AddComponent<Button>();
    StyleButton(*button, *face);
    RectTransform* title = Fill(face->gameObject(), "Title");
    Text* label = TermLabel(*title, term, 32, kInk);
    // Icon and title centred together, however long the translation.
    Image* iconImage = Icon(face->gameObject(), "Icon", icon, 40, kAccent);
    face->gameObject().AddComponent<IconTitleRow>()->Configure(*iconImage->rectTransform(), *label, 12, 28);
    auto* linkButton = rt->gameObject().AddComponent<TextLinkButton>();
    linkButton->m_button = button;
    linkButton->_linkURLType = link;
    return linkButton;
}

}  // namespace

BasePupupWindow* BuildSettingsWindow(GameObject& parent) {
    PopupFrame frame = MakePopupFrame(parent, "SettingsWindow", kCardSize, "settings", "SETTINGS");
    GameObject& body = frame.body->gameObject();

    Dropdown* dropdown = LanguageDropdown(body, -48);
    auto* fonts = dropdown->gameObject().AddComponent<DropdownOptionFonts>();
    fonts->_dropdown = dropdown;
    // Looks the font up by the option's text, so that a language's name can be shown in that
    // language's own face.
    fonts->fontFor = [](const std::string& name) { return Localization::Instance().LanguageFontPath(name).string(); };

    // The quality block hangs from this line: the heading is centred at -178, the slider at -270
    // and the note at -360. The slider's 88 units end at -314 and the note's 80 begin at -320.
    constexpr float kQuality = -150;
    Heading(body, "QualityHeading", "QUALITY", kQuality - 28);
    RectTransform* valueRt = layout::Rect(body, "QualityValue", {300, 64});
    valueRt->setAnchors({1, 1}, {1, 1});
    valueRt->setPivot({1, 0.5f});
    valueRt->setAnchoredPosition({-kRowInset, kQuality - 28});
    Rounded(*valueRt, kAccentSoft, 32, false);
    Text* value = TermLabel(*Fill(valueRt->gameObject(), "Text"), "QUALITY_NORMAL", 34, kAccent);
    Slider* slider = QualitySlider(body, kQuality - 120);
    RectTransform* note = layout::Rect(body, "QualityNote", {kRowWidth, 80});
    note->setAnchors({0.5f, 1}, {0.5f, 1});
    note->setAnchoredPosition({0, kQuality - 210});
    TermLabel(*note, "QUALITY_DISCLAIMER", 27, kSoftInk, TextAnchor::UpperLeft);

    RectTransform* linksRow = layout::Rect(body, "Links", {kRowWidth, 100});
    linksRow->setAnchors({0.5f, 0}, {0.5f, 0});
    linksRow->setAnchoredPosition({0, 50});
    // 450 wide at -240 and 240, the pills cover -465 to -15 and 15 to 465: a gap of 30 between
    // them, and both inside the 940 wide row.
    LinkPill(linksRow->gameObject(), "PrivacyLink", "info", "PRIVACY_POLICY", ELinkURL::Privacy, -240, 50, 450);
    LinkPill(linksRow->gameObject(), "SupportLink", "heart", "FEEDBACK_WRITE_US", ELinkURL::SupportEmail, 240, 50,
             450);
    // The open list lies over everything else in the window.
    RectTransform::Of(dropdown->gameObject())->SetAsLastSibling();

    auto* window = frame.root->gameObject().AddComponent<BasePupupWindow>();
    ConfigurePanel(*window, frame);
    window->_closeButtons.assign(frame.closeButtons.begin(), frame.closeButtons.end());

    // Sits on the same object as the window, so the returned pointer also leads to it.
    auto* settings = frame.root->gameObject().AddComponent<SettingsUI>();
    settings->_qualitySlider = slider;
    settings->_qualityValueText = value;
    settings->_languageDropdown = dropdown;
    return window;
}

}  // namespace cvx::layouts
