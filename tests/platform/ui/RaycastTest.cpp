/*
 * Casts points at small canvases and checks which graphics are hit and in which order, front
 * first. The tests build their own trees, then go through Hits, which turns a raycast into a list
 * of object names and leaves the raw results in the fixture for checks on depth, sorting order and
 * interactability. Those checks must therefore come right after the Hits call they refer to.
 * Expected lists are exact, so an extra hit fails a test just as a lost one does.
 */
#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Raycaster.h"

namespace cvx {
namespace {

class RaycastTest : public test::UiTest {
protected:
    // The names of the objects hit at a point, front first.
    std::vector<std::string> Hits(Vec2 p) {
        // The same vector is passed in every time, and the tests expect it to hold the hits of the
        // latest point only.
        Raycaster::RaycastAll(p, results);
        std::vector<std::string> names;
        for (const auto& r : results) names.push_back(r.gameObject->name());
        return names;
    }
    std::vector<RaycastResult> results;
};

using Names = std::vector<std::string>;

// The canvas with the higher sorting order comes first. Within a canvas the order is the reverse
// of drawing: a parent, then its children, then the next sibling. So front lies over backChild,
// although backChild is deeper in the tree.
TEST_F(RaycastTest, HitsComeFrontToBackAcrossCanvasesAndTheTree) {
    RectTransform* low = MakeCanvas("Low", 0);
    RectTransform* high = MakeCanvas("High", 3);
    Image* back = MakeImage(low, "back", {0, 0, 100, 100});
    MakeImage(back->rectTransform(), "backChild", {10, 10, 50, 50});
    MakeImage(low, "front", {20, 20, 100, 100});
    MakeImage(high, "top", {40, 40, 10, 10});
    EXPECT_EQ(Hits({45, 45}), (Names{"top", "front", "backChild", "back"}));
    EXPECT_EQ(Hits({5, 5}), (Names{"back"}));
    EXPECT_EQ(Hits({500, 500}), Names{});
    // Edges count.
    EXPECT_EQ(Hits({100, 100}), (Names{"front", "back"}));

    // A later sibling draws, and is hit, on top.
    back->gameObject().SetAsLastSibling();
    // The whole subtree moves with back, so backChild passes front as well.
    EXPECT_EQ(Hits({45, 45}), (Names{"top", "backChild", "back", "front"}));
    ASSERT_EQ(results.size(), 4u);
    EXPECT_GT(results[0].depth, results[1].depth);
    EXPECT_EQ(results[0].sortingOrder, 3);
}

// The graphics all cover the same square, so position plays no part and only flags, groups and
// activity decide. The plain boxes carry no graphic and never appear in a list.
TEST_F(RaycastTest, FlagsAndActivityDecideWhatCatchesThePointer) {
    RectTransform* canvas = MakeCanvas();
    Image* plain = MakeImage(canvas, "plain", {0, 0, 100, 100});
    Image* ghost = MakeImage(canvas, "ghost", {0, 0, 100, 100});
    ghost->setRaycastTarget(false);
    RectTransform* group = MakeBox(canvas, "group", {0, 0, 100, 100});
    auto* g = group->gameObject().AddComponent<CanvasGroup>();
    g->setBlocksRaycasts(false);
    MakeImage(group, "passThrough", {0, 0, 100, 100});
    RectTransform* again = MakeBox(group, "again", {0, 0, 100, 100});
    auto* ag = again->gameObject().AddComponent<CanvasGroup>();
    // This cuts the group off from the one above it, so its image is hit although the outer group
    // lets the pointer through.
    ag->setIgnoreParentGroups(true);
    MakeImage(again, "catches", {0, 0, 100, 100});
    Image* off = MakeImage(canvas, "inactive", {0, 0, 100, 100});
    off->gameObject().SetActive(false);
    Image* disabled = MakeImage(canvas, "disabled", {0, 0, 100, 100});
    disabled->setEnabled(false);
    RectTransform* calm = MakeBox(canvas, "calm", {0, 0, 100, 100});
    calm->gameObject().AddComponent<CanvasGroup>()->setInteractable(false);
    MakeImage(calm, "noInteraction", {0, 0, 100, 100});

    EXPECT_EQ(Hits({50, 50}), (Names{"noInteraction", "catches", "plain"}));
    // Non-interactable UI still catches the pointer, and says so.
    EXPECT_FALSE(results[0].interactable);
    EXPECT_TRUE(results[1].interactable);
    EXPECT_EQ(results[2].graphic.get(), plain);

    // Only the two switched flags bring objects back; the inactive and the disabled image stay out
    // of the list.
    ghost->setRaycastTarget(true);
    g->setBlocksRaycasts(true);
    EXPECT_EQ(Hits({50, 50}), (Names{"noInteraction", "catches", "passThrough", "ghost", "plain"}));
    canvas->gameObject().GetComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(Hits({50, 50}), Names{});
}

// The viewport covers x 100 to 300 and y 100 to 200. Content starts at x 50, which puts cellInside
// at 150 to 200 and the inner mask at 150 to 170. A graphic is hit only where the masks above it
// agree: (190, 130) lies within the rectangle of clippedTwice but beyond the inner mask.
TEST_F(RaycastTest, MasksClipAndOverridingCanvasesEscapeThem) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* viewport = MakeBox(canvas, "viewport", {100, 100, 200, 100});
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = MakeBox(viewport, "content", {-50, 0, 1000, 100});
    MakeImage(content, "cellInside", {100, 0, 50, 50});
    MakeImage(content, "cellOutside", {400, 0, 50, 50});  // at screen x 450..500, past the viewport
    RectTransform* inner = MakeBox(content, "innerMask", {100, 0, 20, 20});
    inner->gameObject().AddComponent<RectMask2D>();
    MakeImage(inner, "clippedTwice", {0, 0, 100, 100});

    EXPECT_EQ(Hits({160, 110}), (Names{"clippedTwice", "cellInside"}));
    EXPECT_EQ(Hits({190, 130}), (Names{"cellInside"}));  // outside the inner mask
    EXPECT_EQ(Hits({460, 120}), Names{});

    // A dragged stack with its own sorting is not cut off by the strip.
    RectTransform* stack = MakeBox(content, "stack", {400, 0, 50, 50});
    stack->gameObject().AddComponent<Canvas>()->setOverrideSorting(true);
    stack->gameObject().AddComponent<Image>();
    EXPECT_EQ(Hits({460, 120}), (Names{"stack"}));
    // With the mask off, cellOutside can be hit too, and it stays behind the stack that covers it.
    viewport->gameObject().GetComponent<RectMask2D>()->setEnabled(false);
    EXPECT_EQ(Hits({460, 120}), (Names{"stack", "cellOutside"}));
}

// The point is tested in the turned shape, not in its bounding box. (245, 245) is 63.6 from the
// centre, straight towards an edge that is only 50 away; at double scale that edge is 100 away and
// the point is inside.
TEST_F(RaycastTest, RotationAndScaleShapeTheHitArea) {
    RectTransform* canvas = MakeCanvas();
    Image* diamond = MakeImage(canvas, "diamond", {0, 0, 100, 100});
    RectTransform* rt = diamond->rectTransform();
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchoredPosition({200, 200});
    rt->setLocalRotation(45);
    EXPECT_EQ(Hits({200, 200}), (Names{"diamond"}));
    EXPECT_EQ(Hits({200, 269}), (Names{"diamond"}));  // the top corner is 70.7 above the centre
    EXPECT_EQ(Hits({245, 245}), Names{});            // the corner of the unturned square
    rt->setLocalScale({2, 2});
    EXPECT_EQ(Hits({245, 245}), (Names{"diamond"}));
    // Scaled to zero width the shape has no area, so even its own centre is no hit.
    rt->setLocalScale({0, 2});
    EXPECT_EQ(Hits({200, 200}), Names{});
}

}  // namespace
}  // namespace cvx
