/*
 * Builds the camera settings popup as a tree of UI objects and wires its components.
 * BuildCameraSettingsWindow makes the frame, an empty container and the note, but no rows: it
 * hands BuildRow to CameraSettingsUI as the row builder, together with the camera. BuildRow
 * returns the controls of one row in a CameraSettingRow for its caller to drive.
 */
#include "scenes/CameraSettingsWindowLayout.h"

#include "imaging/CameraSettingsUI.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"

namespace cvx::layouts {

using namespace layout;

namespace {

constexpr Vec2 kCardSize{1180, 900};
constexpr float kRowWidth = 1040;
// The step from one row to the next; the row itself is 12 less, 116, which holds the 56 heading
// line above the 56 slider.
constexpr float kRowHeight = 128;

// A slim track with an accent fill and a round handle.
Slider* RowSlider(GameObject& row) {
    RectTransform* rt = layout::Rect(row, "Slider", {kRowWidth, 56});
    rt->setAnchors({0.5f, 0}, {0.5f, 0});
    rt->setPivot({0.5f, 0});
    return SlimSlider(*rt, 16, 52, {kInk.r, kInk.g, kInk.b, 0.12f});
}

// "Automatic" with a check box before it.
Toggle* AutomaticSwitch(GameObject& row) {
    RectTransform* rt = layout::Rect(row, "Automatic", {300, 56});
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->setPivot({0.5f, 1});
    // Measured from the row's centre: 300 wide at 120, it runs from -30 to 270, clear of the
    // heading, which ends at -120.
    rt->setAnchoredPosition({120, 0});
    Image* face = Rounded(*rt, kAccentSoft, 28, true);
    RectTransform* box = layout::Rect(rt->gameObject(), "Box", {36, 36});
    box->setAnchors({0, 0.5f}, {0, 0.5f});
    box->setAnchoredPosition({36, 0});
    Rounded(*box, kCard, 8, false);
    Image* check = ColorImage(*layout::Rect(box->gameObject(), "Check", {32, 32}), kAccent, false);
    check->setSprite(IconOf("check", 32));
    RectTransform* label = Fill(rt->gameObject(), "Label");
    label->setOffsetMin({68, 0});
    label->setOffsetMax({-16, 0});
    TermLabel(*label, "CAMERA_AUTOMATIC", 28, kInk, TextAnchor::MiddleLeft);
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->setTargetGraphic(face);
    toggle->setGraphic(check);
    return toggle;
}

// Rows hang from the parent's top edge and go down by index: index 2 sits at -256. Without an
// automatic switch `row.automatic` is not set here, so whoever uses the row must allow for that.
CameraSettingRow BuildRow(GameObject& parent, const std::string& name, const std::string& headingTerm,
                          bool withAutomatic, int index) {
    CameraSettingRow row;
    RectTransform* rt = layout::Rect(parent, name, {kRowWidth, kRowHeight - 12});
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    rt->setPivot({0.5f, 1});
    rt->setAnchoredPosition({0, -static_cast<float>(index) * kRowHeight});
    row.root = &rt->gameObject();

    RectTransform* heading = layout::Rect(rt->gameObject(), "Heading", {400, 56});
    heading->setAnchors({0, 1}, {0, 1});
    heading->setPivot({0, 1});
    TermLabel(*heading, headingTerm, 34, kInk, TextAnchor::MiddleLeft);
    if (withAutomatic) row.automatic = AutomaticSwitch(rt->gameObject());

    RectTransform* value = layout::Rect(rt->gameObject(), "Value", {260, 56});
    value->setAnchors({1, 1}, {1, 1});
    value->setPivot({1, 1});
    row.value = Label(*value, "", 30, kSoftInk);
    row.value->setAlignment(TextAnchor::MiddleRight);
    row.slider = RowSlider(rt->gameObject());
    return row;
}

}  // namespace

// `camera` may be null, as it is when the capture tools have no composer; it is only stored here.
BasePupupWindow* BuildCameraSettingsWindow(GameObject& parent, DeviceCamera* camera) {
    PopupFrame frame = MakePopupFrame(parent, "CameraSettingsWindow", kCardSize, "sliders", "CAMERA_SETTINGS");
    GameObject& body = frame.body->gameObject();
    RectTransform* rows = Fill(body, "Rows");

    RectTransform* note = layout::Rect(body, "NoSettingsNote", {kRowWidth, 200});
    TermLabel(*note, "CAMERA_NO_SETTINGS", 34, kSoftInk);

    auto* window = frame.root->gameObject().AddComponent<BasePupupWindow>();
    ConfigurePanel(*window, frame);
    window->_closeButtons.assign(frame.closeButtons.begin(), frame.closeButtons.end());

    auto* settings = frame.root->gameObject().AddComponent<CameraSettingsUI>();
    settings->_camera = camera;
    settings->_rows = rows;
    // Both the rows' container and the note are left as built; neither is hidden here.
    settings->_noSettingsNote = &note->gameObject();
    settings->_rowBuilder = BuildRow;
    return window;
}

}  // namespace cvx::layouts
