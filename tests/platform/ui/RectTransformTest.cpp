/*
 * Checks the geometry of rectangles placed by anchors, pivot, anchored position and size delta:
 * world corners, offsets, point conversion, reparenting, size setters and size notifications. The
 * tests build a short chain below a root whose lower-left corner is the world origin, so expected
 * values can be worked out as plain world coordinates. Changes are read back directly after the
 * setters, without running a frame. Scales of zero and parents without size come up repeatedly,
 * because inverting them would mean a division by zero.
 */
#include "UiFixture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RectTransformUtility.h"

namespace cvx {
namespace {

using test::ExpectNear;
using test::ExpectRectNear;
using test::WorldRect;

class RectTransformTest : public test::UiTest {
protected:
    // A root rectangle covering (0, 0)..(size): its local space is world space.
    RectTransform* Root(Vec2 size) {
        // A root has no parent rectangle to be measured against, so its size delta is its size.
        auto* rt = engine().activeScene().CreateGameObject("Root")->AddComponent<RectTransform>();
        rt->setPivot({0, 0});
        rt->setSizeDelta(size);
        return rt;
    }
    static RectTransform* Child(RectTransform* parent) {
        return parent->gameObject().CreateChild("Child")->AddComponent<RectTransform>();
    }
};

// Per axis the size is the parent's size times the anchor span, plus the size delta. The pivot
// lands at the point between the anchors that the pivot value picks, plus the anchored position.
// For the top strip, x gives 200 - 40 = 160 around 100, so 20 to 180; y gives a top edge at 100 -
// 10 = 90 and, 30 lower, the bottom at 60.
struct PlacementCase {
    const char* name;
    Vec2 parentSize, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;
};

// The last case shows that sizes are not clamped: 20 - 30 gives -10, and the far corner then lies
// below and left of the near one.
TEST_F(RectTransformTest, AnchorsPivotAndParentSizePlaceTheRectangle) {
    const PlacementCase cases[] = {
        {"centred point anchors", {200, 100}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 5}, {40, 20}, {90, 45, 40, 20}},
        {"stretched with insets", {200, 100}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {10, 5, 180, 90}},
        {"lower-left anchor and pivot", {200, 100}, {0, 0}, {0, 0}, {0, 0}, {5, 7}, {30, 40}, {5, 7, 30, 40}},
        {"upper-right anchor and pivot", {200, 100}, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 20}, {165, 75, 30, 20}},
        {"top strip", {200, 100}, {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-40, 30}, {20, 60, 160, 30}},
        {"pivot picks the reference between anchors", {200, 100}, {.25f, 0}, {.75f, 1}, {0, .5f}, {3, 0}, {0, 0}, {53, 0, 100, 100}},
        {"zero-size parent", {0, 0}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {10, 10}, {-5, -5, 10, 10}},
        {"negative size delta beyond the parent", {20, 20}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-30, -30}, {0, 0, -10, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* parent = Root(c.parentSize);
        RectTransform* child = Child(parent);
        child->setAnchors(c.anchorMin, c.anchorMax);
        child->setPivot(c.pivot);
        child->setAnchoredPosition(c.anchoredPosition);
        child->setSizeDelta(c.sizeDelta);
        const Rect r = child->rect();
        EXPECT_NEAR(r.width, c.expectedWorld.width, 1e-4f);
        EXPECT_NEAR(r.height, c.expectedWorld.height, 1e-4f);
        // The local rectangle is measured from the pivot, so its minimum is minus the pivot's
        // share of the size and does not depend on where the parent is.
        ExpectNear(r.min(), {-c.pivot.x * r.width, -c.pivot.y * r.height});
        Vec2 corners[4];
        child->GetWorldCorners(corners);
        // Corners run from the lower left by way of the upper left, so 0 and 2 are the opposite
        // ones.
        ExpectNear(corners[0], c.expectedWorld.min());
        ExpectNear(corners[2], c.expectedWorld.max());
        // The position is the world place of the pivot, not of a corner or the centre.
        ExpectNear(child->position(), c.expectedWorld.min() + Scale(c.expectedWorld.size(), c.pivot));

        // The offsets describe the same rectangle; writing them back changes nothing.
        const Vec2 offMin = child->offsetMin(), offMax = child->offsetMax();
        // An offset setter changes both the size delta and the anchored position. Each has to
        // leave the opposite edge in place, or this round trip would drift.
        child->setOffsetMin(offMin);
        child->setOffsetMax(offMax);
        ExpectRectNear(child->rect(), r);
        ExpectNear(child->anchoredPosition(), c.anchoredPosition);
        engine().DestroyImmediate(&parent->gameObject());
    }
}

// Offsets are measured from the matching anchor corner, so the upper ones are negative for an
// inset. The right edge is 200 - 30 = 170 and the top 100 - 5 = 95, which leaves 160 × 75 from
// (10, 20).
TEST_F(RectTransformTest, OffsetsMoveSingleEdges) {
    RectTransform* child = Child(Root({200, 100}));
    child->setAnchors({0, 0}, {1, 1});
    child->setSizeDelta({0, 0});
    child->setOffsetMin({10, 20});
    child->setOffsetMax({-30, -5});
    ExpectRectNear(WorldRect(*child), {10, 20, 160, 75});
}

// The scale applies before the rotation. The corner (-20, -10) becomes (-40, -10), a quarter turn
// makes it (10, -40), and the pivot at (100, 50) takes it to (110, 10). In the other order the
// doubled axis would be the wrong one.
TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation) {
    RectTransform* child = Child(Root({200, 100}));
    child->setAnchors({0, 0}, {0, 0});
    child->setAnchoredPosition({100, 50});
    child->setSizeDelta({40, 20});
    child->setLocalScale({2, 1});
    child->setLocalRotation(90);  // counter-clockwise
    Vec2 c[4];
    child->GetWorldCorners(c);
    ExpectNear(c[0], {110, 10});  // lower-left (-40, -10) turned a quarter
    ExpectNear(c[1], {90, 10});
    ExpectNear(c[2], {90, 90});
    ExpectNear(c[3], {110, 90});

    // A scaled parent scales its children about its own pivot.
    RectTransform* grand = Child(child);
    grand->setSizeDelta({10, 10});
    grand->setAnchoredPosition({5, 0});
    ExpectNear(grand->position(), {100, 60});  // (5, 0) scaled by 2 and turned
    // The 10 × 10 child is stretched to 20 along its parent's x axis, which now points up, hence
    // 10 wide and 20 high.
    ExpectRectNear(WorldRect(*grand), {95, 50, 10, 20}, 1e-3f);
}

// Two levels of rotation and uneven scale make sure the conversion inverts the whole chain, not
// only the last step. The local rectangle runs from (-12, -27) to (48, 3), so the points are the
// pivot, the exact lower-left corner, one just inside the upper right and one far outside.
TEST_F(RectTransformTest, ScreenAndLocalPointsConvertBothWays) {
    RectTransform* parent = Child(Root({400, 300}));
    parent->setAnchoredPosition({30, -20});
    parent->setLocalRotation(33);
    parent->setLocalScale({1.5f, 0.75f});
    RectTransform* rect = Child(parent);
    rect->setPivot({0.2f, 0.9f});
    rect->setLocalRotation(-71);
    rect->setLocalScale({0.5f, 2});
    rect->setSizeDelta({60, 30});
    for (const Vec2 local : {Vec2{0, 0}, Vec2{-12, -27}, Vec2{47, 2.5f}, Vec2{-100, 80}}) {
        const Vec2 screen = rect->TransformPoint(local);
        Vec2 back;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, back));
        ExpectNear(back, local, 1e-3f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rect, screen), rect->rect().Contains(local));
    }
    // A rectangle scaled to nothing has no local point for a screen point.
    parent->setLocalScale({0, 1});
    // On failure the output must keep the caller's value, which the odd (7, 7) makes visible.
    Vec2 kept{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {100, 100}, kept));
    ExpectNear(kept, {7, 7});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, rect->position()));
}

// Keeping the screen place means deriving new local values from the old world ones. Here the child
// has a world rotation of 25 + 15 = 40 and a world scale of 2, so under b, turned by -60 and
// scaled by 0.5, it needs a rotation of 100 and a scale of 4. Both parents are scaled evenly,
// which is why the four corners can match at first.
TEST_F(RectTransformTest, ReparentingKeepsTheScreenPlaceOrTheLocalValues) {
    RectTransform* root = Root({1000, 1000});
    RectTransform* a = Child(root);
    a->setAnchoredPosition({-120, 40});
    a->setLocalRotation(25);
    a->setLocalScale({2, 2});
    RectTransform* b = Child(root);
    b->setAnchors({1, 0}, {1, 0});
    b->setAnchoredPosition({-300, 200});
    b->setLocalRotation(-60);
    b->setLocalScale({0.5f, 0.5f});
    RectTransform* moved = Child(a);
    moved->setAnchoredPosition({10, -5});
    moved->setLocalRotation(15);
    moved->setSizeDelta({30, 20});

    Vec2 before[4], after[4];
    moved->GetWorldCorners(before);
    moved->SetParent(b, true);
    ASSERT_EQ(moved->gameObject().parent(), &b->gameObject());
    EXPECT_EQ(moved->GetSiblingIndex(), 0);
    moved->GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) ExpectNear(after[i], before[i], 2e-3f);

    // Under a parent scaled unevenly a turned child would need a skew; its
    // pivot still stays where it was.
    b->setLocalScale({0.5f, 0.8f});
    const Vec2 pivotBefore = moved->position();
    moved->SetParent(a, true);
    ExpectNear(moved->position(), pivotBefore, 2e-3f);
    moved->SetParent(b, true);
    ExpectNear(moved->position(), pivotBefore, 2e-3f);

    // Back to the root, keeping the local values instead.
    const Vec2 local = moved->anchoredPosition();
    const float rotation = moved->localRotation();
    moved->SetParent(root, false);
    ExpectNear(moved->anchoredPosition(), local);
    EXPECT_FLOAT_EQ(moved->localRotation(), rotation);

    // A parent scaled to nothing cannot keep the place; the local values stay.
    b->setLocalScale({0, 0});
    // Solving for local values would divide by the parent's zero scale. The call still changes the
    // parent but falls back to the old local values, and the scale must remain finite.
    moved->SetParent(b, true);
    ExpectNear(moved->anchoredPosition(), local);
    EXPECT_FLOAT_EQ(moved->localRotation(), rotation);
    EXPECT_TRUE(test::Finite(moved->localScale()));
}

// Setting a size with the current anchors changes only the size delta: under full stretch, 50 =
// 200 + delta gives -150. Pinning to an edge fixes position and size on that edge's axis and
// leaves the other axis alone, so the calls for top and right combine.
TEST_F(RectTransformTest, SizeSettersKeepAnchorsOrPinToAnEdge) {
    RectTransform* child = Child(Root({200, 100}));
    child->setAnchors({0, 0}, {1, 1});
    child->setSizeDelta({0, 0});
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(child->size().x, 50);
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -150);
    ExpectNear(child->anchorMax(), {1, 1});

    child->SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 30);
    child->SetInsetAndSizeFromParentEdge(RectEdge::Right, 5, 40);
    // Right: 200 - 5 - 40 = 155. Top: 100 - 10 - 30 = 60.
    ExpectRectNear(WorldRect(*child), {155, 60, 40, 30});
    child->SetInsetAndSizeFromParentEdge(RectEdge::Left, 7, 20);
    child->SetInsetAndSizeFromParentEdge(RectEdge::Bottom, 3, 9);
    ExpectRectNear(WorldRect(*child), {7, 3, 20, 9});
}

// Counts size notifications and reads the size from inside the callback, so a notification sent
// before the new size is in effect would record the old one.
struct SizeListener : Component {
    int calls = 0;
    Vec2 lastSize;
    void OnRectTransformDimensionsChange() override {
        ++calls;
        lastSize = GetComponent<RectTransform>()->size();
    }
};

// Only a real change of size is reported, once per object. A child hears of its parent's change
// only if its anchors span the parent; the fixed child has both anchors on one point and keeps its
// size.
TEST_F(RectTransformTest, SizeChangesReachTheObjectAndStretchedChildren) {
    RectTransform* root = Root({200, 100});
    auto* rootListener = root->gameObject().AddComponent<SizeListener>();
    RectTransform* stretched = Child(root);
    stretched->setAnchors({0, 0}, {1, 1});
    stretched->setSizeDelta({-10, -10});
    // The listener is added after the set-up, so its count starts at 0 and does not include the
    // changes made above.
    auto* stretchedListener = stretched->gameObject().AddComponent<SizeListener>();
    RectTransform* fixed = Child(root);
    auto* fixedListener = fixed->gameObject().AddComponent<SizeListener>();

    root->setSizeDelta({300, 100});
    EXPECT_EQ(rootListener->calls, 1);
    EXPECT_EQ(stretchedListener->calls, 1);
    ExpectNear(stretchedListener->lastSize, {290, 90});
    EXPECT_EQ(fixedListener->calls, 0);

    root->setSizeDelta({300, 100});  // no change
    root->setAnchoredPosition({50, 50});
    // Moving the root or its pivot shifts rectangles but leaves their sizes alone.
    root->setPivot({0.3f, 0.3f});
    EXPECT_EQ(rootListener->calls, 1);
    EXPECT_EQ(stretchedListener->calls, 1);

    // Moving under a parent of another size changes a stretched child's size.
    RectTransform* other = Child(root);
    other->setSizeDelta({40, 40});
    // The size delta of -10 is kept, so the size follows from the new parent: 40 - 10 = 30.
    stretched->SetParent(other, false);
    EXPECT_EQ(stretchedListener->calls, 2);
    ExpectNear(stretchedListener->lastSize, {30, 30});

    // An inactive object hears nothing.
    fixed->gameObject().SetActive(false);
    fixed->setSizeDelta({1, 1});
    EXPECT_EQ(fixedListener->calls, 0);
}

// Follows the empty parent through the steps that divide by an aspect ratio or by a parent's size.
// A zero or NaN ratio is refused, which leaves 1 in place, and later results must be finite.
TEST_F(RectTransformTest, ZeroSizesNeverGiveNaN) {
    RectTransform* root = Root({0, 0});
    RectTransform* child = Child(root);
    child->setAnchors({0, 0}, {1, 1});
    child->setSizeDelta({0, 0});
    auto* fitter = child->gameObject().AddComponent<AspectRatioFitter>();
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->setAspectRatio(0.0f);  // ignored
    fitter->setAspectRatio(std::nanf(""));
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1);
    EXPECT_TRUE(test::Finite(child->rect()));
    ExpectNear(child->size(), {0, 0});
    fitter->setAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    EXPECT_TRUE(test::Finite(child->rect()));
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 0);
    Vec2 c[4];
    child->GetWorldCorners(c);
    for (const Vec2& p : c) EXPECT_TRUE(test::Finite(p));
}

}  // namespace
}  // namespace cvx
