// The frame strip's selection, handles, drops and dragger, through injected
// pointer events on the manual clock.
#include "StripRig.h"

namespace cvx {
namespace {

using test::Take;
using V = std::vector<std::string>;

class PhotosScrollPanelTest : public test::StripTest {
protected:
    // Presses the dragger's middle and drags it to `to`, waiting for the
    // re-layouts to settle before the release.
    void DragSelectionTo(Vec2 to) {
        const Rect r = test::WorldRect(*RectTransform::Of(*dragger->_dragButton));
        DragPointer({r.x + r.width / 2, r.y + r.height / 2}, to, 10, 50);
        Frames(50);
    }
};

TEST_F(PhotosScrollPanelTest, TapsSelectOneCellAndTheSoleSelectedCellDeselects) {
    Load(5);
    std::vector<ECustomScrollPanelState> modes;
    strip->onModeChanged.Subscribe([&](ECustomScrollPanelState m) { modes.push_back(m); });
    Tap(CellCenter(1));
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::AdjustSelection);
    EXPECT_EQ(strip->selectionRange(), IntRange(1, 1));
    EXPECT_TRUE(strip->_selectionClampLeft->gameObject().activeSelf());
    // The handles sit in the middle of the gaps, the dragger spans the run.
    EXPECT_FLOAT_EQ(strip->_selectionClampLeft->anchoredPosition().x, 105);
    EXPECT_FLOAT_EQ(strip->_selectionClampRight->anchoredPosition().x, 215);
    EXPECT_FLOAT_EQ(dragger->rectTransform()->sizeDelta().x, 110);
    strip->Select(1, 3);
    Tap(CellCenter(2));  // inside a longer run: just that cell
    EXPECT_EQ(strip->selectionRange(), IntRange(2, 2));
    Tap(CellCenter(2));
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::Normal);
    EXPECT_FALSE(strip->isAnythingSelected());
    EXPECT_FALSE(dragger->gameObject().activeSelf());
    EXPECT_EQ(modes, (std::vector<ECustomScrollPanelState>{ECustomScrollPanelState::AdjustSelection,
                                                           ECustomScrollPanelState::Normal}));
}

TEST_F(PhotosScrollPanelTest, HandlesSnapToTheNearestBoundaryAndCrossingCollapses) {
    Load(6);
    strip->Select(1, 3);
    auto* left = strip->_selectionClampLeft->gameObject().GetComponent<MultiselectClamp>();
    auto* right = strip->_selectionClampRight->gameObject().GetComponent<MultiselectClamp>();
    struct Case {
        MultiselectClamp* clamp;
        float x;  // content x of the finger
        IntRange expected;
    } cases[] = {
        {right, 560, {1, 4}},  // right half of cell 4 (440..540 + half beyond)
        {left, 30, {0, 4}},
        {left, 480, {4, 4}},   // past the right end: one cell, the one under the handle
        {right, 60, {4, 4}},   // left of the start: just the start cell
    };
    for (const Case& c : cases) {
        strip->AdjustClampToCursor(c.clamp, {c.x, 100});
        EXPECT_EQ(strip->selectionRange(), c.expected) << c.x;
    }
    strip->AdjustClampToCursor(left, {5000, 100});  // no zone: the selection keeps its ends
    EXPECT_EQ(strip->selectionRange(), IntRange(4, 4));
}

TEST_F(PhotosScrollPanelTest, DropPositionsInsertBeforeTheCellUnderTheLeftHalfOrAppend) {
    Load(4);
    struct Case {
        float x;
        int index;
    } cases[] = {{-3, 0}, {40, 0}, {105, 1}, {130, 1}, {170, 2}, {380, 3}, {390, 4}, {900, 4}};
    for (const Case& c : cases) {
        float at = 0;
        int index = -99;
        EXPECT_TRUE(strip->ComputeDropIndicatorPosition({c.x, 100}, at, index)) << c.x;
        EXPECT_EQ(index, c.index) << c.x;
    }
    float at = 0;
    int index = 0;
    Load(0);
    EXPECT_FALSE(strip->ComputeDropIndicatorPosition({40, 100}, at, index));  // an empty strip takes nothing
}

TEST_F(PhotosScrollPanelTest, DraggingARunOntoTheLeftHalfOfFiveMovesIt) {
    Load(5);  // c0..c4 stand for frames 1..5
    std::vector<std::pair<int, int>> drops;
    strip->onDraggerDroppedAtIndex.Subscribe(
        [&](MultiselectDragger* d, int index) { drops.emplace_back(d->indexInProject(), index); });
    strip->Select(1, 2);
    // 1 4 5 remain: the left half of 5 is index 2, at x 230..280 once closed up.
    DragSelectionTo({245, 100});
    EXPECT_EQ(Order(), (V{"c0", "c3", "c1", "c2", "c4"}));
    EXPECT_EQ(drops, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::Normal);
    EXPECT_TRUE(dragger->isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strip->cells()[i]->gameObject().parent(), &strip->contentPanel()->gameObject());
}

TEST_F(PhotosScrollPanelTest, ARunReleasedOutsideAnyTargetReturnsToItsPlace) {
    Load(5);
    bool finished = true;
    dragger->onDragFinished.Subscribe([&](bool ok) { finished = ok; });
    strip->Select(1, 2);
    DragSelectionTo({500, 700});
    EXPECT_FALSE(finished);
    EXPECT_EQ(Order(), (V{"c0", "c1", "c2", "c3", "c4"}));
    EXPECT_FALSE(strip->isAnythingSelected());
    EXPECT_FLOAT_EQ(strip->GetCellTransform(1)->anchoredPosition().x, 110);
}

TEST_F(PhotosScrollPanelTest, BorrowedCellsStackInTheDragger) {
    Load(4);
    std::vector<Ref<CustomScrollCell>> one{strip->cells()[0]};
    dragger->SetCells(one, 0, false);
    EXPECT_FLOAT_EQ(dragger->rectTransform()->sizeDelta().x, 110);
    test::ExpectNear(one[0]->rectTransform()->anchoredPosition(), {5, 12});
    EXPECT_FLOAT_EQ(dragger->dragOffset().x, 55);
    std::vector<Ref<CustomScrollCell>> three{strip->cells()[1], strip->cells()[2], strip->cells()[3]};
    dragger->SetCells(three, 1, false);
    for (int i = 0; i < 3; ++i) test::ExpectNear(three[i]->rectTransform()->anchoredPosition(), {5.0f * i, 12});
    // The first stack went back to the default parent.
    EXPECT_EQ(one[0]->gameObject().parent(), &defaultParent->gameObject());
}

TEST_F(PhotosScrollPanelTest, StartingADragWithNothingSelectedBorrowsNothing) {
    Load(3);
    dragger->gameObject().SetActive(true);
    dragger->onDragStarted.Invoke();
    EXPECT_TRUE(dragger->isEmpty());
    EXPECT_EQ(Order(), (V{"c0", "c1", "c2"}));
    dragger->onDragFinished.Invoke(false);
    EXPECT_EQ(Order(), (V{"c0", "c1", "c2"}));
}

TEST_F(PhotosScrollPanelTest, CellsAnotherDraggerTookAreForgottenBeforeTheyAreDestroyed) {
    Load(4);
    // A second dragger that takes the run, as the clipboard does, and then
    // destroys the cells, as the trash does.
    RectTransform* otherRt = MakeBox(canvas, "Other", {0, 400, 100, 100});
    auto* container = otherRt->gameObject().CreateChild("Cells")->AddComponent<RectTransform>();
    auto* other = otherRt->gameObject().AddComponent<MultiselectDragger>();
    other->_cellsContainer = container;
    other->_defaultCellsParent = defaultParent;
    strip->Select(1, 2);
    dragger->onDragStarted.Invoke();
    other->SetCells(dragger->draggedcells(), -1, false);
    dragger->ForgetCells();
    dragger->onDragFinished.Invoke(true);
    other->DestroyBorrowedCells();
    Frame();
    EXPECT_TRUE(dragger->isEmpty());
    dragger->ClearCells();  // reads no destroyed cell
    EXPECT_EQ(Order(), (V{"c0", "c3"}));
}

}  // namespace
}  // namespace cvx
