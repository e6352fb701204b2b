/*
 * Assembles the popup in which the user picks a frame rate and hands its parts to the
 * SpeedSettingDialog component that runs it. Marks, slider and needle share one pair of end
 * angles, and a value from 0 to 1 runs linearly between them. The slider takes the drag, the arrow
 * component ties it to the needle, and the dialog holds the arrow, the preview and the large
 * figures. The tree is switched off once everything is wired.
 */
#include "scenes/SpeedSettingDialogLayout.h"

#include <cmath>
#include <numbers>
#include <string>

#include "model/AppSettings.h"
#include "platform/ui/RectMask2D.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"
#include "scenes/ProjectPlayerLayout.h"
#include "ui/DialSlider.h"

namespace cvx::layouts {

namespace {

constexpr Vec2 kCardSize{1560, 900};
constexpr float kRadius = 210;  // of the dial
constexpr float kPreviewWidth = 820;
constexpr Color kFace{0.93f, 0.88f, 0.81f, 1.0f};  // the ground, a shade darker

// A point on the dial at `degrees` counter-clockwise from straight up.
Vec2 OnDial(float degrees, float radius) {
    // Positive angles lean to the left, hence the minus: 90 degrees at radius 210 gives (-210, 0).
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {-std::sin(a) * radius, std::cos(a) * radius};
}

// The half disc with a tick and a figure for every speed; its centre is the
// bottom middle of `dial`.
void DialFace(GameObject& dial) {
    RectTransform* half = layout::Rect(dial, "Face", {2 * kRadius + 24, kRadius + 12});
    half->setAnchors({0.5f, 0}, {0.5f, 0});
    half->setPivot({0.5f, 0});
    half->setAnchoredPosition({0, 0});
    // The disc below is a full circle, 444 across, centred on the bottom edge of this 444 by 222
    // box; the mask cuts away its lower half.
    half->gameObject().AddComponent<RectMask2D>();
    RectTransform* disc = layout::Rect(half->gameObject(), "Disc", {2 * kRadius + 24, 2 * kRadius + 24});
    disc->setAnchors({0.5f, 0}, {0.5f, 0});
    disc->setAnchoredPosition({0, 0});
    layout::Rounded(*disc, kFace, kRadius + 12, false);
    // A card-coloured circle of 300 on the disc of 444 leaves a ring 72 wide. As a child of the
    // disc it is clipped along with it.
    RectTransform* inner = layout::Rect(disc->gameObject(), "Inner", {2 * kRadius - 120, 2 * kRadius - 120});
    layout::Rounded(*inner, layout::kCard, kRadius - 60, false);

    constexpr int lo = AppSettings::minFPS, hi = AppSettings::maxFPS;
    for (int fps = lo; fps <= hi; ++fps) {
        // DialValueOf gives the share of the sweep, so 0.5 lands halfway between the two angles.
        // The slider gets the same end angles; change one without the other and the marks no
        // longer match the needle.
        const float angle = ArrowInteractor::minAngle + SpeedSettingDialog::DialValueOf(fps) *
                                                            (ArrowInteractor::maxAngle - ArrowInteractor::minAngle);
        // Ticks and figures hang from the dial, not from the masked half, because the figures sit
        // at radius 246, outside the disc's 222.
        RectTransform* tick = layout::Rect(dial, "Tick" + std::to_string(fps), {10, 30});
        tick->setAnchors({0.5f, 0}, {0.5f, 0});
        tick->setAnchoredPosition(OnDial(angle, kRadius - 28));
        tick->setLocalRotation(angle);
        layout::Rounded(*tick, layout::kSoftInk, 5, false);
        RectTransform* figure = layout::Rect(dial, "Figure" + std::to_string(fps), {64, 48});
        figure->setAnchors({0.5f, 0}, {0.5f, 0});
        figure->setAnchoredPosition(OnDial(angle, kRadius + 36));
        layout::Label(*figure, std::to_string(fps), 32, layout::kInk);
    }
}

}  // namespace

SpeedSettingDialog* BuildSpeedSettingDialog(GameObject& parent) {
    layout::PopupFrame frame = layout::MakePopupFrame(parent, "SpeedSettingDialog", kCardSize, "timer", "SPEED");
    GameObject& root = frame.root->gameObject();
    auto* dialog = root.AddComponent<SpeedSettingDialog>();
    dialog->m_group = frame.group;
    GameObject& body = frame.body->gameObject();
    const Vec2 bodySize = frame.body->sizeDelta();

    // The preview on the left, 16:9, and the dial's column on the right.
    const Vec2 previewSize{kPreviewWidth, kPreviewWidth * 9 / 16};
    ProjectPlayerLook look;
    look.closeButton = false;
    look.rangeIndicator = false;
    ProjectPlayer* preview = BuildProjectPlayer(body, "Preview", previewSize, look);
    RectTransform::Of(preview->gameObject())
        ->setAnchoredPosition({-bodySize.x * 0.5f + previewSize.x * 0.5f, 0});
    dialog->m_player = preview;

    const float columnWidth = bodySize.x - previewSize.x - 48;
    const float columnX = bodySize.x * 0.5f - columnWidth * 0.5f;
    const float top = bodySize.y * 0.5f;
    RectTransform* dialRt = layout::Rect(body, "Dial", {2 * kRadius + 110, kRadius + 70});
    dialRt->setAnchoredPosition({columnX, top - 20 - dialRt->sizeDelta().y * 0.5f});
    GameObject& dial = dialRt->gameObject();
    DialFace(dial);

    RectTransform* needle = layout::Rect(dial, "Needle", {20, kRadius - 56});
    needle->setAnchors({0.5f, 0}, {0.5f, 0});
    // The pivot at the foot makes the needle swing about the hub. At 154 long it stops short of
    // the ticks, whose inner ends lie at 182 - 15 = 167.
    needle->setPivot({0.5f, 0});
    needle->setAnchoredPosition({0, 0});
    layout::Rounded(*needle, layout::kAccent, 10, false);
    RectTransform* hub = layout::Rect(dial, "Hub", {64, 64});
    hub->setAnchors({0.5f, 0}, {0.5f, 0});
    hub->setAnchoredPosition({0, 0});
    layout::Rounded(*hub, layout::kInk, 32, false);

    // The invisible slider over the dial: the needle points where the user drags.
    // It reaches a little below the hub, so a press on the hub is caught too.
    constexpr float below = 48;
    RectTransform* sliderRt = layout::Fill(dial, "Slider");
    sliderRt->setOffsetMin({0, -below});
    layout::ColorImage(*sliderRt, {1, 1, 1, 0}, true);
    auto* slider = sliderRt->gameObject().AddComponent<DialSlider>();
    slider->startAngle = ArrowInteractor::minAngle;
    slider->endAngle = ArrowInteractor::maxAngle;
    // The centre is a fraction of the slider's own rect, which is 48 taller than the dial: 48 /
    // (280 + 48), about 0.146, is the hub's height. Without the correction, angles would be taken
    // from a point off the hub.
    slider->centre = {0.5f, below / (dialRt->sizeDelta().y + below)};
    slider->setMinValue(0);
    slider->setMaxValue(1);
    auto* arrow = dial.AddComponent<ArrowInteractor>();
    arrow->arrow = needle;
    arrow->slider = slider;
    dialog->m_arrow = arrow;

    // The speed in large figures with its unit.
    const float dialBottom = dialRt->anchoredPosition().y - dialRt->sizeDelta().y * 0.5f;
    RectTransform* speed = layout::Rect(body, "Speed", {columnWidth, 110});
    speed->setAnchoredPosition({columnX, dialBottom - 44 - 55});
    dialog->m_currentFPSLabel = layout::Label(*speed, "5", 100, layout::kAccent);
    RectTransform* unit = layout::Rect(body, "Unit", {columnWidth, 50});
    // Positions are centres, so half heights are counted in: the figures fill 110 under a gap of
    // 44, and the unit, 50 high, follows directly.
    unit->setAnchoredPosition({columnX, dialBottom - 44 - 110 - 25});
    layout::TermLabel(*unit, "FRAMES_PER_SECOND", 34, layout::kSoftInk);

    layout::ButtonLook done;
    done.face = layout::kAccent;
    done.ink = layout::kCard;
    done.icon = "check";
    done.radius = 48;
    ImageButton* doneButton = layout::ClayButton(body, "Done", {320, 96}, "OK", done);
    RectTransform::Of(doneButton->gameObject())->setAnchoredPosition({columnX, -bodySize.y * 0.5f + 20 + 48});
    dialog->m_closeButton = doneButton;
    // Closing by the backdrop or the corner button applies the speed as well.
    for (Button* close : frame.closeButtons)
        close->onClick.Add([d = Ref<SpeedSettingDialog>(dialog)] {
            // The reference is tested before use, and a click that comes while the dialog is not
            // visible applies nothing.
            if (d && d->isVisible()) d->OnCloseClicked();
        });

    root.SetActive(false);
    return dialog;
}

}  // namespace cvx::layouts
