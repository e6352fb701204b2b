/*
 * Builds the photos editor's capture controls and fills in the CaptureTools component that uses
 * them. The helper components and the settings window hang from the editor root, the buttons from
 * the top bar and the countdown dots from the shutter. No click handler is added here: buttons,
 * labels and dots are stored in CaptureTools fields for that component to work with.
 */
#include "scenes/CaptureToolsLayout.h"

#include <cmath>
#include <numbers>
#include <string>

#include "scenes/CameraSettingsWindowLayout.h"
#include "scenes/ClayWidgets.h"
#include "scenes/LayoutKit.h"

namespace cvx::layouts {

using namespace layout;

namespace {

constexpr float kRound = 100;
constexpr int kRingDots = 24;

// `x` counts from the middle of the bar, so the spacing does not depend on the bar's width.
// Buttons are 100 wide: -521 and -409 leave a gap of 12 between the first two.
RectTransform* OnTopBar(BaseButton& button, float x) {
    RectTransform* rt = RectTransform::Of(button.gameObject());
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setAnchoredPosition({x, 0});
    return rt;
}

// A round button whose face shows a short text (a number, "5 s") under a small icon.
ImageButton* CountButton(GameObject& parent, const std::string& name, const std::string& icon, Text*& label) {
    ImageButton* button = RoundIconButton(parent, name, kRound, icon, kCard, kInk);
    // The icon moves up to make room for the text.
    if (GameObject* iconObject = button->gameObject().FindPath("Face/Icon"))
        if (auto* rt = iconObject->GetComponent<RectTransform>()) {
            // The icon is found by path, so this depends on the object names RoundIconButton
            // gives; if they change, the icon keeps its place and size.
            rt->setAnchoredPosition({0, 14});
            rt->setLocalScale({0.7f, 0.7f});
        }
    RectTransform* text = layout::Rect(button->gameObject(), "Count", {kRound, 34});
    text->setAnchoredPosition({0, -26});
    label = Label(*text, "", 26, kInk);
    // Pointer hits pass through the text to the button.
    label->setRaycastTarget(false);
    return button;
}

}  // namespace

CaptureTools* BuildCaptureTools(GameObject& editorRoot, RectTransform& topBar, RectTransform& shutter,
                                PhotosEditor* editor, CameraComposer* composer) {
    GameObject& bar = topBar.gameObject();
    auto* tools = editorRoot.AddComponent<CaptureTools>();
    tools->m_editor = editor;
    tools->m_composer = composer;
    tools->m_timeLapse = editorRoot.AddComponent<TimeLapse>();
    tools->m_loop = editorRoot.AddComponent<LastFramesLoop>();

    ImageButton* settings = RoundIconButton(bar, "CameraSettings", kRound, "sliders", kCard, kInk);
    OnTopBar(*settings, -521);
    tools->m_cameraSettingsButton = settings;

    Text* depthLabel = nullptr;
    ImageButton* depth = CountButton(bar, "OnionDepth", "layers", depthLabel);
    OnTopBar(*depth, -409);
    tools->m_depthButton = depth;
    tools->m_depthLabel = depthLabel;

    // Held: the flip shows the last frame until the press ends.
    RectTransform* flipRt = layout::Rect(bar, "Flip", {kRound, kRound});
    flipRt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    flipRt->setAnchoredPosition({300, 0});
    // A corner radius of half the 100 width makes the card a full circle.
    Image* flipFace = Card(*flipRt, kCard, kRound * 0.5f, 8);
    Icon(flipFace->gameObject(), "Icon", "flip", kRound * 0.5f, kInk);
    auto* flipButton = flipRt->gameObject().AddComponent<Button>();
    StyleButton(*flipButton, *flipFace);
    auto* flip = flipRt->gameObject().AddComponent<PointerDownUpImageButton>();
    flip->m_button = flipButton;
    tools->m_flipButton = flip;

    ImageButton* loop = RoundIconButton(bar, "Loop", kRound, "loop", kCard, kInk);
    OnTopBar(*loop, 420);
    tools->m_loopButton = loop;

    ImageButton* lapse = RoundIconButton(bar, "TimeLapse", kRound, "timelapse", kCard, kInk);
    OnTopBar(*lapse, 560);
    tools->m_timeLapseButton = lapse;
    Text* intervalLabel = nullptr;
    ImageButton* interval = CountButton(bar, "Interval", "timer", intervalLabel);
    OnTopBar(*interval, 680);
    tools->m_intervalButton = interval;
    tools->m_intervalLabel = intervalLabel;

    // The countdown ring: dots along the shutter's rim, lit clockwise from
    // the top (the shutter sits at the screen's edge, so the ring stays on its face).
    RectTransform* ring = layout::Rect(shutter.gameObject(), "TimeLapseRing", {130, 130});
    // Later siblings are drawn on top, so the dots lie over the shutter's face.
    ring->SetAsLastSibling();
    for (int i = 0; i < kRingDots; ++i) {
        // The cast keeps the division from giving 0 for every dot. Sine goes to x and cosine to y,
        // so dot 0 sits at the top (0, 55) and dot 6, a quarter turn on, at the right (55, 0).
        const float angle = static_cast<float>(i) / kRingDots * 2.0f * std::numbers::pi_v<float>;
        RectTransform* dot = layout::Rect(ring->gameObject(), "Dot" + std::to_string(i), {10, 10});
        dot->setAnchoredPosition({55 * std::sin(angle), 55 * std::cos(angle)});
        Image* image = Rounded(*dot, kCard, 5, false);
        dot->gameObject().SetActive(false);
        // Stored in index order, which is clockwise from the top; lighting the dots in turn relies
        // on it.
        tools->m_ringDots.emplace_back(image);
    }

    // No composer means no camera, and the window is built all the same.
    DeviceCamera* camera = composer ? composer->m_camera.get() : nullptr;
    tools->m_cameraSettingsWindow = BuildCameraSettingsWindow(editorRoot, camera);
    return tools;
}

}  // namespace cvx::layouts
