/*
 * Drives a window panel through show, hide and close on a canvas, one hand-stepped frame at a
 * time. MakeWindow assembles a panel from whichever parts a test asks for, and the tests then call
 * it directly or tap its close button with injected pointer events. Checks made right after a call
 * pin down what happens at once, while checks after some frames pin down what the animation does.
 * Waits are measured from AppSettings::animationsDuration, with a margin of 0.1 s or more.
 */
#include "../platform/ui/UiFixture.h"
#include "model/AppSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/BasePupupWindow.h"

namespace cvx {
namespace {

// A window whose closing the test can see.
struct CountingWindow : BasePupupWindow {
    // Counts first and then forwards, so the window still closes as usual.
    void Close() override {
        ++closes;
        BasePupupWindow::Close();
    }
    int closes = 0;
};

class PanelTest : public test::UiTest {
protected:
    PanelTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {}

    struct Parts {
        // A false flag leaves the matching window field unassigned; the boxes themselves are built
        // either way.
        bool scale = true, fade = true, curves = true;
    };
    // A window over the whole canvas with a close button at (100..300, 100..180).
    template <class T = BasePupupWindow>
    T* MakeWindow(Parts parts = {}, bool withButton = true) {
        // The window's fields are assigned after AddComponent, so the build stays open until they
        // are all in place.
        engine().BeginBuild();
        RectTransform* root = MakeBox(canvas, "Window", {0, 0, 1920, 1080});
        auto* group = root->gameObject().AddComponent<CanvasGroup>();
        RectTransform* content = MakeBox(root, "Content", {460, 240, 1000, 600});
        auto* contentGroup = content->gameObject().AddComponent<CanvasGroup>();
        Image* face = MakeImage(root, "Close", {100, 100, 200, 80});
        // Each call overwrites closeButton, and without a button it becomes null, leaving two
        // empty entries in _closeButtons.
        closeButton = withButton ? face->gameObject().AddComponent<Button>() : nullptr;
        T* w = root->gameObject().AddComponent<T>();
        w->_canvasGroup = group;
        if (parts.scale) w->_contentToScale = content;
        if (parts.fade) w->_contentToFade = contentGroup;
        if (parts.curves) {
            // Opening runs from scale 0.5 at time 0 to 1 at time 1; the curve below runs back from
            // 1 to 0.5, so a finished hide leaves 0.5.
            w->_scaleCurve = std::make_shared<AnimationCurveHolder>(AnimationCurve::Linear(0, 0.5f, 1, 1));
            w->_scaleCurveDown = std::make_shared<AnimationCurveHolder>(AnimationCurve::Linear(0, 1, 1, 0.5f));
        }
        w->_closeButtons = {nullptr, closeButton};  // empty entries are allowed
        engine().EndBuild(&root->gameObject());
        Frame();
        return w;
    }
    static float ScaleOf(const ClayvoxenUIPanel& w) { return w._contentToScale->localScale().x; }
    void Tap(Vec2 at = {150, 140}) {
        events->InjectPointerDown(at);
        Frame();
        events->InjectPointerUp(at);
        Frame();
    }
    void FramesFor(float seconds) {
        // Part frames round up: 0.5 s is 30 frames, or one more through float rounding.
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
    }

    RectTransform* canvas;
    EventSystem* events;
    Button* closeButton = nullptr;
};

TEST_F(PanelTest, ShowFadesAndScalesInAndHideScalesDownThenSwitchesOff) {
    auto* w = MakeWindow();
    w->Hide(false);
    ASSERT_FALSE(w->gameObject().activeSelf());
    // Gives the fade a range to cover, so that one frame later the alpha can lie strictly between
    // 0 and 1.
    w->_contentToFade->setAlpha(0);

    w->ShowAnimated();
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 1);  // the whole panel at once
    EXPECT_TRUE(w->_canvasGroup->interactable());
    Frame();
    EXPECT_GT(ScaleOf(*w), 0.5f);
    EXPECT_LT(ScaleOf(*w), 1.0f);
    EXPECT_GT(w->_contentToFade->alpha(), 0.0f);
    EXPECT_LT(w->_contentToFade->alpha(), 1.0f);
    FramesFor(AppSettings::animationsDuration + 0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 1.0f);  // the curve is clamped past its end
    EXPECT_FLOAT_EQ(w->_contentToFade->alpha(), 1.0f);

    w->Hide(true);
    // Input is cut off in the call itself, while the object stays active until the scaling ends.
    EXPECT_FALSE(w->_canvasGroup->interactable());
    Frame();
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_LT(ScaleOf(*w), 1.0f);
    FramesFor(AppSettings::animationsDuration + 0.1f);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 0.5f);
}

TEST_F(PanelTest, MissingPartsShortenTheAnimation) {
    // No scaling part: a plain fade in, and off at once when hidden.
    auto* w = MakeWindow({.scale = false, .fade = true, .curves = false});
    w->Hide(false);
    w->_contentToFade->setAlpha(0);
    w->ShowAnimated();
    Frame();
    EXPECT_LT(w->_contentToFade->alpha(), 1.0f);
    FramesFor(AppSettings::animationsDuration + 0.1f);
    EXPECT_FLOAT_EQ(w->_contentToFade->alpha(), 1.0f);
    w->Hide(true);
    // No frame runs between the hide and this check, so switching off has to happen inside Hide.
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 0.0f);

    // Only the group: show and hide are immediate and nothing is missed.
    auto* bare = MakeWindow({.scale = false, .fade = false, .curves = false}, false);
    bare->ShowAnimated();
    EXPECT_FLOAT_EQ(bare->_canvasGroup->alpha(), 1.0f);
    bare->Hide(true);
    EXPECT_FALSE(bare->gameObject().activeSelf());
}

TEST_F(PanelTest, HideOnASwitchedOffPanelDoesNothingAndShowWinsOverARunningHide) {
    auto* w = MakeWindow();
    w->Hide(false);
    // Both values differ from what a finished hide leaves (not interactable, alpha 0), so a second
    // hide that did any work would show.
    w->_canvasGroup->setInteractable(true);
    w->_canvasGroup->setAlpha(0.7f);
    w->Hide(true);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_TRUE(w->_canvasGroup->interactable());  // untouched
    EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 0.7f);

    w->ShowAnimated();
    FramesFor(AppSettings::animationsDuration + 0.1f);
    w->Hide(true);
    Frame();
    w->ShowAnimated();  // reopened while still scaling down
    // Longer than a whole hide: had the interrupted one kept running, it would have switched the
    // panel off by now.
    FramesFor(AppSettings::animationsDuration + 0.2f);
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_TRUE(w->_canvasGroup->interactable());
    EXPECT_FLOAT_EQ(ScaleOf(*w), 1.0f);
}

TEST_F(PanelTest, CloseButtonsCloseThroughTheOverride) {
    auto* w = MakeWindow<CountingWindow>();
    FramesFor(0.1f);
    Tap();
    EXPECT_EQ(w->closes, 1);
    FramesFor(AppSettings::animationsDuration + 0.1f);
    EXPECT_FALSE(w->gameObject().activeSelf());

    // A close button that outlives its window does nothing.
    auto* other = MakeWindow<CountingWindow>();
    Button* button = closeButton;
    // Moved out from under the window, since destroying a parent takes its children with it.
    button->gameObject().SetParent(&canvas->gameObject());
    engine().Destroy(&other->gameObject());
    Frame();
    Tap();
    // The window's listener is still on the button after the window has gone, so it must cope with
    // that when it runs.
    EXPECT_EQ(button->onClick.size(), 1u);
}

}  // namespace
}  // namespace cvx
