// The strip's own scroll physics on the manual clock with injected pointer
// events: layout, fling, spring, edge scrolling, visibility reports, taps.
#include <cmath>

#include "StripRig.h"
#include "editing/CustomScrollBar.h"

namespace cvx {
namespace {

using test::Take;
using V = std::vector<std::string>;

class CustomScrollPanelTest : public test::StripTest {};

TEST_F(CustomScrollPanelTest, LaysCellsOutLeftToRightWithSpacingAndMargins) {
    strip->setMargins({20, 30, 5, 15});
    EXPECT_FLOAT_EQ(strip->contentPanel()->rect().width, 50);  // empty: margins, no spacing subtracted
    EXPECT_FLOAT_EQ(strip->contentHeight(), 180);
    Load(3);
    EXPECT_FLOAT_EQ(strip->contentPanel()->rect().width, 20 + 3 * 100 + 2 * 10 + 30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(strip->GetCellTransform(i)->anchoredPosition().x, 20 + i * 110.0f);
        EXPECT_FLOAT_EQ(strip->GetCellTransform(i)->anchoredPosition().y, 15);
        EXPECT_FLOAT_EQ(strip->GetCellTransform(i)->rect().height, 180);
    }
}

TEST_F(CustomScrollPanelTest, AFlingKeepsTheMeanOfTheLastTenFramesAndDecays) {
    Load(40);  // 4390 wide
    // Ten frames of 30 pixels each to the left; the release frame has
    // already moved the content once and decayed the velocity.
    DragPointer({900, 100}, {600, 100}, 10);
    const float v = strip->flingVelocity();
    EXPECT_NEAR(v, -30 * 0.9f, 1e-3);
    const float p0 = strip->scrollPosition();
    Frame();
    EXPECT_NEAR(strip->scrollPosition() - p0, v, 1e-3);
    EXPECT_NEAR(strip->flingVelocity(), v * 0.9f, 1e-3);
    Frames(200);
    // About ten times its velocity in all, and then it rests.
    EXPECT_NEAR(strip->scrollPosition() - p0, v * 10, 1.0);
    const float rest = strip->scrollPosition();
    Frame();
    EXPECT_FLOAT_EQ(strip->scrollPosition(), rest);
}

TEST_F(CustomScrollPanelTest, ADragShorterThanTenFramesFlingsMoreWeakly) {
    Load(40);
    DragPointer({900, 100}, {780, 100}, 4);  // four moves of 30, six frames of none
    EXPECT_NEAR(strip->flingVelocity(), -30 * 4 / 10.0f * 0.9f, 1e-3);
}

TEST_F(CustomScrollPanelTest, TheSpringPullsTheContentBackIntoTheValidRange) {
    Load(3);  // narrower than the view: the only valid position is 0
    for (const float start : {120.0f, -120.0f}) {
        SCOPED_TRACE(start);
        strip->contentPanel()->setAnchoredPositionX(start);
        Frame();
        EXPECT_NEAR(strip->scrollPosition(), start * (1 - 10.0f / 60.0f), 1e-2);  // a sixth of the gap a frame
        Frames(120);
        EXPECT_NEAR(strip->scrollPosition(), 0, 0.01);
    }
    Load(40);
    const float d = strip->contentPanel()->rect().width - 1000;
    strip->contentPanel()->setAnchoredPositionX(-d - 60);
    Frames(120);
    EXPECT_NEAR(strip->scrollPosition(), -d, 0.01);
    EXPECT_FLOAT_EQ(strip->currentScrollPercentage(), 1);
    strip->ScrollToPercentage(0.5f);
    EXPECT_FLOAT_EQ(strip->scrollPosition(), -d / 2);
}

TEST_F(CustomScrollPanelTest, ContentNarrowerThanTheViewStaysAtZero) {
    Load(2);
    strip->ScrollToPercentage(0.8f);
    EXPECT_FLOAT_EQ(strip->scrollPosition(), 0);
    EXPECT_FLOAT_EQ(strip->currentScrollPercentage(), 0);
    strip->ScrollToCell(1, false);
    EXPECT_FLOAT_EQ(strip->scrollPosition(), 0);
}

TEST_F(CustomScrollPanelTest, ScrollToTheLastCellOfALongStripShowsItsEnd) {
    Load(40);
    strip->ScrollToCell(39, false);
    EXPECT_FLOAT_EQ(strip->scrollPosition(), -(strip->contentPanel()->rect().width - 1000));
}

TEST_F(CustomScrollPanelTest, EdgeScrollingFollowsTheRelativeDragPoint) {
    Load(40);
    strip->_scrollSpeedCurve =
        std::make_shared<AnimationCurveHolder>(AnimationCurve({{0, 600, 0, 0}, {0.5f, 60, 0, 0}, {1, 600, 0, 0}}));
    strip->contentPanel()->setAnchoredPositionX(-1000);
    Frame();
    struct Case {
        Vec2 cursor;
        float direction;  // +1: the content moves right
    } cases[] = {{{50, 100}, +1}, {{950, 100}, -1}, {{500, 100}, +1}};
    for (const Case& c : cases) {
        strip->OnDraggableAbove(&dragger->gameObject(), c.cursor);
        const float before = strip->scrollPosition();
        Frame();
        const float step = strip->scrollPosition() - before;
        EXPECT_GT(step * c.direction, 0) << c.cursor.x;
        // At exactly the middle it moves by the curve's value there.
        if (c.cursor.x == 500) EXPECT_NEAR(step, 60.0f / 60.0f, 1e-3);
    }
    // Above the strip the point rests at the middle.
    strip->OnDraggableAbove(&dragger->gameObject(), {950, 400});
    EXPECT_FLOAT_EQ(strip->relativeHorizontalDragPoint(), 0.5f);
}

TEST_F(CustomScrollPanelTest, CellsHearOnlyWhenTheyEnterOrLeaveTheView) {
    strip->ReloadCompletely(MakeCells(20));
    // 1000 wide: cells 0..9 start within the view (c9 at 990..1090).
    V expected;
    for (int i = 0; i < 10; ++i) expected.push_back("c" + std::to_string(i) + ".Visible");
    EXPECT_EQ(Take(), expected);
    Frames(3);
    EXPECT_EQ(Take(), V{});
    strip->ScrollByOffset(-115);  // c0 (0..100) is gone, c10 (1100..1200) shows from 1115
    Frame();
    EXPECT_EQ(Take(), (V{"c0.Hidden", "c10.Visible"}));
}

TEST_F(CustomScrollPanelTest, TapsReportTheCellOrNothingAndDragsNoTap) {
    Load(5);
    Tap(CellCenter(2));
    EXPECT_EQ(strip->selectionRange(), IntRange(2, 2));
    Tap({CellCenter(2).x + 55, 100});  // the gap after cell 2
    EXPECT_EQ(strip->selectionRange(), IntRange(2, 2));
    Load(40);
    strip->SetMode(ECustomScrollPanelState::Normal);
    DragPointer(CellCenter(3), {CellCenter(3).x - 200, 100}, 5);
    EXPECT_FALSE(strip->isAnythingSelected());
}

TEST_F(CustomScrollPanelTest, TheWheelScrollsTheStrip) {
    Load(40);
    events->InjectScroll(CellCenter(1), {0, -1});
    Frame();
    EXPECT_LT(strip->scrollPosition(), 0);
    const float p = strip->scrollPosition();
    events->InjectScroll(CellCenter(1), {-1, 0});  // a touchpad swipe back
    Frame();
    EXPECT_GT(strip->scrollPosition(), p);
}

TEST_F(CustomScrollPanelTest, EmptyAndZeroSizedStripsNeverDivideByZero) {
    // Nothing to scroll to in an empty strip; a removal that names no cells changes nothing.
    strip->ScrollToCell(-1, true);
    strip->ScrollToCell(0, false);
    EXPECT_FLOAT_EQ(strip->scrollPosition(), 0);
    Load(3);
    strip->rectTransform()->setSizeDelta({0, 0});
    strip->OnDraggableAbove(&dragger->gameObject(), {10, 0});
    Frame();
    EXPECT_TRUE(std::isfinite(strip->relativeHorizontalDragPoint()));
    EXPECT_TRUE(std::isfinite(strip->scrollPosition()));
    EXPECT_TRUE(std::isfinite(strip->currentScrollPercentage()));
    // A scroll bar whose track has no width keeps its last fraction.
    RectTransform* track = MakeBox(canvas, "Track", {0, 500, 0, 20});
    RectTransform* thumb = MakeBox(track, "Thumb", {0, 0, 20, 20});
    track->gameObject().AddComponent<Image>();
    auto* bar = track->gameObject().AddComponent<CustomScrollBar>();
    bar->_scrollPanel = strip;
    bar->_slide = track;
    bar->_indicator = thumb;
    PointerEventData press;
    press.position = {0, 510};
    bar->OnPointerDown(press);
    bar->OnPointerUp(press);
    Frame();
    EXPECT_TRUE(std::isfinite(strip->scrollPosition()));
    EXPECT_TRUE(std::isfinite(thumb->anchoredPosition().x));
}

TEST_F(CustomScrollPanelTest, TheScrollBarScrollsToWhereItIsPressed) {
    Load(40);
    RectTransform* track = MakeBox(canvas, "Track", {0, 500, 400, 20});
    RectTransform* thumb = MakeBox(track, "Thumb", {0, 0, 20, 20});
    track->gameObject().AddComponent<Image>();
    auto* bar = track->gameObject().AddComponent<CustomScrollBar>();
    bar->_scrollPanel = strip;
    bar->_slide = track;
    bar->_indicator = thumb;
    events->InjectPointerDown({300, 510});
    Frame();
    events->InjectPointerUp({300, 510});
    Frame();
    EXPECT_NEAR(strip->currentScrollPercentage(), 0.75f, 1e-3);
    EXPECT_NEAR(thumb->anchoredPosition().x, 300, 0.5f);
}

}  // namespace
}  // namespace cvx
