/*
 * Covers what a canvas hands down to the widgets under it: its scale, its place in the draw order
 * and the group state of alpha, raycasts and interaction. Screen is shared static state that the
 * tests resize directly, and a canvas scale or size read right afterwards is already up to date
 * without running a frame. CanvasRegistry gives the sorted list of canvases, and UiTraversal
 * visits graphics in draw order with the group state worked out for each.
 */
#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiTraversal.h"

namespace cvx {
namespace {

using test::ExpectNear;
using test::ExpectRectNear;
using test::WorldRect;

class CanvasTest : public test::UiTest {
protected:
    // Leaves the scaler at its defaults. The expected scales rest on a reference size of 1920 by
    // 1080 and an even match of width and height.
    RectTransform* ScaledCanvas() {
        RectTransform* rt = MakeCanvas();
        rt->gameObject().AddComponent<CanvasScaler>();
        return rt;
    }
};

TEST_F(CanvasTest, ScalerMatchesWidthAndHeightHalfAndHalf) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the square root of width ratio times height ratio. For 2560x1080 the ratios are
    // 1.333 and 1, giving about 1.155; for 1280x720 both are 2/3, and so is the scale.
    const Case cases[] = {
        {1920, 1080, 1.0f},
        {3840, 2160, 2.0f},
        {1280, 720, 2.0f / 3.0f},
        {1920, 2160, std::sqrt(2.0f)},         // exp(mean(log 1, log 2))
        {1080, 1920, 1.0f},                    // 0.5625 × 1.7778 = 1
        {2560, 1080, std::sqrt(2560.0f / 1920.0f)},
    };
    RectTransform* canvasRect = ScaledCanvas();
    const Canvas* canvas = canvasRect->gameObject().GetComponent<Canvas>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The canvas covers the screen exactly, in reference units.
        ExpectRectNear(WorldRect(*canvasRect), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, 1e-2f);
        // The canvas's own size is pixels divided by scale: 1280x720 at 2/3 gives 1920x1080 units.
        ExpectNear(canvasRect->size(), {static_cast<float>(c.w) / c.scale, static_cast<float>(c.h) / c.scale}, 1e-2f);
    }
}

TEST_F(CanvasTest, ScalerModesAndAnEmptyScreen) {
    RectTransform* canvasRect = ScaledCanvas();
    auto* scaler = canvasRect->gameObject().GetComponent<CanvasScaler>();
    const Canvas* canvas = canvasRect->gameObject().GetComponent<Canvas>();
    Screen::SetSize(3840, 1080);  // width ratio 2, height ratio 1
    // A match of 0 follows the width ratio alone, 1 the height ratio alone.
    scaler->setMatchWidthOrHeight(0);
    EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-5f);
    scaler->setMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5f);
    // Expand takes the smaller of the two ratios, here 1, and Shrink the larger, here 2.
    scaler->setScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5f);
    scaler->setScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-5f);
    // In this mode the factor set by hand applies and the screen size plays no part.
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->setScaleFactor(1.5f);
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);

    // A minimised window: the scale keeps its last value, nothing is NaN.
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // The match is still 1 from above, so this is the height ratio, 1. An empty screen would give
    // a ratio of 0, useless as a divisor, hence the kept value.
    const float before = canvas->scaleFactor();
    Screen::SetSize(0, 0);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), before);
    EXPECT_TRUE(test::Finite(canvasRect->rect()));
    ExpectNear(canvasRect->size(), {0, 0});
}

TEST_F(CanvasTest, WindowPointsFlipToTheLowerLeftOrigin) {
    Screen::SetSize(800, 600);
    // The flip is height minus y, so window y 0 becomes 600; applying it twice returns the
    // original point.
    ExpectNear(Screen::FromWindowPoint({10, 0}), {10, 600});
    ExpectNear(Screen::FromWindowPoint({10, 600}), {10, 0});
    ExpectNear(Screen::ToWindowPoint(Screen::FromWindowPoint({123, 45})), {123, 45});
    // A dpi that is not positive is replaced by 96.
    Screen::Set(800, 600, -3);
    EXPECT_FLOAT_EQ(Screen::dpi(), 96);
}

TEST_F(CanvasTest, DrawListsFollowSortingOrderAndRaising) {
    RectTransform* back = MakeCanvas("Back", 0);
    RectTransform* front = MakeCanvas("Front", 5);
    RectTransform* late = MakeCanvas("Late", 0);  // same order as Back, enabled later: above it
    auto* nested = back->gameObject().CreateChild("Nested")->AddComponent<Canvas>();
    auto canvasOf = [](RectTransform* rt) { return rt->gameObject().GetComponent<Canvas>(); };
    using List = std::vector<Canvas*>;
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(back), canvasOf(late), canvasOf(front)}));
    EXPECT_FALSE(nested->isSortingCanvas());
    // A render order of -1 means the canvas has no place of its own in the sorted list. This
    // nested canvas draws as part of Back until it overrides the sorting.
    EXPECT_EQ(nested->renderOrder(), -1);
    EXPECT_EQ(nested->rootCanvas(), canvasOf(back));

    // Overriding the sorting lifts the nested canvas above its equals.
    nested->setOverrideSorting(true);
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(back), canvasOf(late), nested, canvasOf(front)}));
    nested->setSortingOrder(10);
    // The render order is the index in the sorted list: Back 0, Late 1, Front 2, and the nested
    // canvas with order 10 comes last at 3.
    EXPECT_EQ(nested->renderOrder(), 3);

    // A disabled canvas draws nothing, nested canvases included; raising Back
    // again (enabling it) puts it above Late.
    canvasOf(back)->setEnabled(false);
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(late), canvasOf(front)}));
    canvasOf(back)->setEnabled(true);
    // Among equal sorting orders the canvas enabled last is on top, so Back moves behind Late in
    // the list but stays before Front.
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(late), canvasOf(back), canvasOf(front), nested}));
    late->gameObject().SetActive(false);
    EXPECT_EQ(canvasOf(late)->renderOrder(), -1);
}

TEST_F(CanvasTest, GroupsMultiplyAlphaAndSwitchRaycastsForTheirSubtree) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = MakeBox(canvas, "Panel", {0, 0, 100, 100});
    auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
    outer->setAlpha(0.5f);
    outer->setBlocksRaycasts(false);
    Image* a = MakeImage(panel, "A", {0, 0, 10, 10});
    RectTransform* inner = MakeBox(panel, "Inner", {0, 0, 50, 50});
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    innerGroup->setAlpha(0.5f);
    innerGroup->setInteractable(false);
    Image* b = MakeImage(inner, "B", {0, 0, 10, 10});
    auto* alone = MakeBox(inner, "Alone", {0, 0, 5, 5});
    auto* aloneGroup = alone->gameObject().AddComponent<CanvasGroup>();
    aloneGroup->setIgnoreParentGroups(true);
    aloneGroup->setAlpha(0.8f);
    Image* c = alone->gameObject().AddComponent<Image>();

    struct Seen {
        float alpha;
        bool blocks, interactable;
    };
    std::vector<std::pair<Graphic*, Seen>> seen;
    UiTraversal::ForEachGraphicInDrawOrder([&](const UiGraphicVisit& v) {
        seen.push_back({&v.graphic, {v.state.alpha, v.state.blocksRaycasts, v.state.interactable}});
    });
    // Has to stop the test on a mismatch, since the lines below index three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, a);
    EXPECT_FLOAT_EQ(seen[0].second.alpha, 0.5f);
    EXPECT_FALSE(seen[0].second.blocks);
    EXPECT_EQ(seen[1].first, b);
    // Alphas multiply down the tree: 0.5 from Panel times 0.5 from Inner.
    EXPECT_FLOAT_EQ(seen[1].second.alpha, 0.25f);
    EXPECT_FALSE(seen[1].second.interactable);
    EXPECT_EQ(seen[2].first, c);
    // The group on Alone ignores its parents, so only its own 0.8 counts, and the blocked raycasts
    // and interaction above it do not reach this image.
    EXPECT_FLOAT_EQ(seen[2].second.alpha, 0.8f);
    EXPECT_TRUE(seen[2].second.blocks);
    EXPECT_TRUE(seen[2].second.interactable);

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(b->gameObject()), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(b->gameObject()));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(c->gameObject()));
    innerGroup->setEnabled(false);  // a disabled group has no effect
    // The outer group still applies, but it only turned off raycasts, not interaction.
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(b->gameObject()));
    // Alpha is clamped to at most 1, so 7 reads back as 1.
    outer->setAlpha(7);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
}

}  // namespace
}  // namespace cvx
