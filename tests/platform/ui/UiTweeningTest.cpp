/*
 * Starts tweens on a box, runs a set time of frames and checks where its position, size, scale and
 * alpha stand, both midway and after the end. It also checks the completion callbacks, and what
 * happens when tweens are killed or their element is destroyed.
 */
#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweening.h"

namespace cvx {
namespace {

class UiTweeningTest : public test::UiTest {
protected:
    UiTweeningTest() : canvas(MakeCanvas()), box(MakeBox(canvas, "box", {0, 0, 100, 100})) {}
    void Seconds(double s) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.25 s is 15 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }
    RectTransform* canvas;
    RectTransform* box;
};

TEST_F(UiTweeningTest, ElementTweensReachTheirEndsAndCallBackOnce) {
    auto* group = box->gameObject().AddComponent<CanvasGroup>();
    Image* image = MakeImage(box, "image", {0, 0, 10, 10});
    int completions = 0;
    UiTweening::AnchorPos(*box, {300, 200}, 0.5f, {.onComplete = [&] { ++completions; }});
    UiTweening::SizeDelta(*box, {40, 20}, 0.5f);
    UiTweening::Fade(*group, 0.0f, 0.5f);
    UiTweening::Fade(*image, 0.25f, 0.5f);
    Seconds(0.25);
    EXPECT_GT(box->anchoredPosition().x, 150);  // ease-out: past half way at half time
    EXPECT_LT(box->anchoredPosition().x, 300);
    EXPECT_TRUE(UiTweening::IsTweening(*box));
    // With the 15 frames before, this makes 33, or 0.55 s, just past the 0.5 s the tweens take.
    Seconds(0.3);
    test::ExpectNear(box->anchoredPosition(), {300, 200});
    test::ExpectNear(box->sizeDelta(), {40, 20});
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(UiTweening::IsTweening(*box));
}

TEST_F(UiTweeningTest, PunchEndsAtTheStartScaleAndKillCanJumpToTheEnd) {
    UiTweening::PunchScale(*box, {0.2f, 0.2f}, 0.4f, 6, 0.5f);
    Seconds(0.1);
    EXPECT_NE(box->localScale().x, 1.0f);
    Seconds(0.4);
    test::ExpectNear(box->localScale(), {1, 1});

    UiTweening::AnchorPosX(*box, 500, 1.0f);
    Seconds(0.1);
    // The count is 1 because the finished punch no longer counts. Passing true moves x to its end
    // value though a tenth of the time has run.
    EXPECT_EQ(UiTweening::Kill(*box, true), 1);
    EXPECT_FLOAT_EQ(box->anchoredPosition().x, 500);
}

TEST_F(UiTweeningTest, DestroyingTheElementStopsItsTweensSilently) {
    int completions = 0;
    UiTweening::Scale(*box, {2, 2}, 0.5f, {.onComplete = [&] { ++completions; }});
    Frame();
    engine().DestroyImmediate(&box->gameObject());
    // Twice the tween's length, so a completion still pending would have come by now.
    Seconds(1.0);  // under ASan a write through a stale element would show here
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace cvx
