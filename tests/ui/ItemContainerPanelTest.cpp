/*
 * Checks a scrolling list that keeps cells just for the items in view and reuses them as the
 * content moves. The fixture builds a scroll view and a panel whose template counts the cells it
 * makes; Fill supplies the items, ScrollTo moves the content and runs a frame, and Shown reads
 * back which item each cell displays. Comparing Shown with Expected proves both the range in view
 * and the contents of reused cells. The item list belongs to the fixture, so a test changes it
 * first and then tells the panel.
 */
#include <any>
#include <cmath>
#include <map>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFixture.h"
#include "ui/ItemContainerPanel.h"

namespace cvx {
namespace {

struct TestCell : Component, IItemContainerCell {
    // The cast throws if the item holds anything but an int, which is what Items::GetItem wraps.
    void Configure(const std::any& item) override { value = std::any_cast<int>(item); }
    // No item in these tests has the value -1, so a cell that was recycled but not configured
    // again shows up in Shown.
    void PrepareForReuse() override { value = -1; }
    void SetSelected(bool s) override { selected = s; }
    RectTransform* rectTransform() override { return RectTransform::Of(gameObject()); }
    CanvasGroup* canvasGroup() override { return GetComponent<CanvasGroup>(); }
    int value = -1;
    bool selected = false;
};

struct Items : IItemContainerDataSource {
    int GetItemCount(ItemContainerPanel&) override { return static_cast<int>(values.size()); }
    // at() throws for a bad index, so a panel that asks for an item outside the list fails the
    // test instead of reading stray memory.
    std::any GetItem(ItemContainerPanel&, int index) override { return values.at(static_cast<size_t>(index)); }
    std::vector<int> values;
};

// A 200 × 300 vertical scroll view; cells 100 high, so four are in view.
class ItemContainerPanelTest : public test::UiTest {
protected:
    ItemContainerPanelTest() : canvas(MakeCanvas()) { MakePanel(Axis::Vertical, {100, 100, 200, 300}, {}); }

    // A scroll view along `axis` with its content hanging from the top-left
    // corner, and a panel on it with 100-unit steps.
    void MakePanel(Axis axis, Rect view, RectOffset margins, float spacing = 0) {
        // Calling this again adds a second view and panel, and points the fixture's members at the
        // new ones. The earlier objects stay on the canvas.
        Image* viewport = MakeImage(canvas, "viewport", view);
        scroll = viewport->gameObject().AddComponent<ScrollRect>();
        content = viewport->gameObject().CreateChild("content")->AddComponent<RectTransform>();
        const bool vertical = axis == Axis::Vertical;
        // The content is stretched across the scroll direction and pinned to the start along it. A
        // size delta of 0 across therefore means as wide, or as high, as the view.
        content->setAnchors(vertical ? Vec2{0, 1} : Vec2{0, 0}, vertical ? Vec2{1, 1} : Vec2{0, 1});
        content->setPivot({0, 1});
        content->setSizeDelta(vertical ? Vec2{0, 1000} : Vec2{1000, 0});
        scroll->setContent(content);
        scroll->setHorizontal(!vertical);
        scroll->setVertical(vertical);
        // Clamped and without inertia, the content stays where a test puts it and does not drift
        // in later frames.
        scroll->setMovementType(ScrollRect::MovementType::Clamped);
        scroll->setInertia(false);

        GameObject* object = canvas->gameObject().CreateChild("panel");
        engine().BeginBuild();
        panel = object->AddComponent<ItemContainerPanel>();
        panel->m_scroll = scroll;
        panel->m_contentPanel = content;
        panel->m_axis = axis;
        panel->m_margins = margins;
        panel->m_spacing = spacing;
        // Cell and spacing together make the 100-unit step: a spacing of 4 gives cells of 96.
        panel->m_cellSize = 100 - spacing;
        panel->m_cellTemplate = [this](GameObject& go) {
            go.AddComponent<RectTransform>();
            go.AddComponent<Image>();
            go.AddComponent<CanvasGroup>();
            go.AddComponent<TestCell>();
            ++created;
        };
        engine().EndBuild(object);
        // Tests count from a finished panel, so cells made during the build do not matter.
        created = 0;
        Frame();
    }
    void Fill(int count) {
        items.values.clear();
        // Values are ten times the index, so an index mistaken for a value is noticed.
        for (int i = 0; i < count; ++i) items.values.push_back(i * 10);
        panel->Configure(&items, 0);
    }
    // Scrolls the content `offset` units on from its start.
    void ScrollTo(float offset) {
        // Scrolling on moves the content up in a vertical list and to the left in a horizontal
        // one, hence the opposite signs.
        content->setAnchoredPosition(panel->m_axis == Axis::Vertical ? Vec2{0, offset} : Vec2{-offset, 0});
        Frame();
    }
    TestCell* Cell(int index) const { return dynamic_cast<TestCell*>(panel->CellAt(index)); }
    // Item index → the value its cell shows.
    std::map<int, int> Shown() const {
        std::map<int, int> out;
        // Goes one past each end of the list, so a cell wrongly kept for index -1 or itemCount
        // appears in the result and breaks the comparison.
        for (int i = -1; i <= panel->itemCount(); ++i)
            if (TestCell* c = Cell(i)) out[i] = c->value;
        return out;
    }
    std::map<int, int> Expected(int first, int last) const {
        std::map<int, int> out;
        for (int i = first; i <= last; ++i) out[i] = items.values[static_cast<size_t>(i)];
        return out;
    }
    // Every switched-on cell under the content is one the panel uses.
    size_t ActiveCells() const {
        size_t n = 0;
        for (size_t i = 0; i < content->childCount(); ++i) n += content->gameObject().GetChild(i)->activeSelf() ? 1u : 0u;
        return n;
    }

    RectTransform* canvas;
    ScrollRect* scroll;
    RectTransform* content;
    ItemContainerPanel* panel;
    Items items;
    int created = 0;
};

TEST_F(ItemContainerPanelTest, ScrollingReusesTheCellsThatLeftTheView) {
    Fill(20);
    EXPECT_FLOAT_EQ(content->rect().height, 2000);
    // With a view of 300 and steps of 100, item 3 starts exactly on the lower edge and still
    // counts as in view, so there are four cells and not three.
    EXPECT_EQ(Shown(), Expected(0, 3));
    EXPECT_EQ(created, 4);
    TestCell* first = Cell(0);
    test::ExpectNear(Cell(2)->rectTransform()->anchoredPosition(), {0, -200});
    EXPECT_FLOAT_EQ(Cell(2)->rectTransform()->rect().width, 200);

    ScrollTo(150);  // one and a half items down: 1..4 in view
    EXPECT_EQ(Shown(), Expected(1, 4));
    EXPECT_EQ(Cell(4), first);  // the cell that left is the one that came in
    EXPECT_EQ(panel->FindIndex(first), 4);
    EXPECT_EQ(created, 4);

    ScrollTo(1700);  // the bottom
    // The view covers 1700..2000. Item 20 would be next but does not exist, so three of the four
    // cells are used and one waits in the free list.
    EXPECT_EQ(Shown(), Expected(17, 19));
    EXPECT_EQ(panel->freeCellCount(), 1u);
    ScrollTo(0);
    EXPECT_EQ(Shown(), Expected(0, 3));
    EXPECT_EQ(created, 4);
    EXPECT_EQ(ActiveCells(), panel->usedCellCount());
}

TEST_F(ItemContainerPanelTest, DegenerateSizesNeitherDivideByZeroNorMakeCells) {
    struct Case {
        const char* name;
        int count;
        float cellSize, spacing;
        size_t cells;
    } cases[] = {
        {"no items", 0, 100, 0, 0},
        {"no cell size and no spacing", 5, 0, 0, 0},
        {"a step below zero", 5, 10, -20, 0},
        {"content shorter than the view", 2, 100, 0, 2},
        {"content as long as the view", 3, 100, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sizes are changed before Fill, whose Configure call lays the list out again with
        // them.
        panel->m_cellSize = c.cellSize;
        panel->m_spacing = c.spacing;
        Fill(c.count);
        ScrollTo(40);
        ScrollTo(0);
        EXPECT_EQ(panel->usedCellCount(), c.cells);
        EXPECT_EQ(ActiveCells(), c.cells);
        // The first item, the last one and one past the end. For an empty list these are 0, -1 and
        // 3, all of them outside it.
        for (int i : {0, c.count - 1, c.count + 3}) {
            panel->ScrollToIndex(i, false);
            EXPECT_TRUE(test::Finite(scroll->normalizedPosition()));
            EXPECT_TRUE(test::Finite(content->anchoredPosition()));
            EXPECT_GE(panel->GetCellIndexFromOffset(250), 0);
            // The count itself is allowed as an answer, so the result is not always a valid item
            // index.
            EXPECT_LE(panel->GetCellIndexFromOffset(250), c.count);
        }
        EXPECT_TRUE(std::isfinite(content->rect().height));
        EXPECT_GE(content->rect().height, 0);
        if (c.count == 0) {
            // An empty list has nothing to clamp to, so the selection stays at -1.
            panel->SelectCell(3);
            EXPECT_EQ(panel->selectedIndex(), -1);
        }
    }
}

TEST_F(ItemContainerPanelTest, MovingCellsStayUntilTheirMoveEndedAndTheRangeIsWorkedOutAgain) {
    Fill(20);
    // The source changes first, because the panel reads the new item from it. The old item 3
    // becomes item 4, and its cell slides out below the view.
    items.values.insert(items.values.begin() + 1, 999);
    panel->ItemAdded(1, false);  // animated whatever it says
    EXPECT_EQ(panel->itemCount(), 21);
    EXPECT_EQ(Shown(), Expected(0, 4));  // the cell pushed past the view is still moving
    EXPECT_TRUE(panel->IsAnimating(4));
    EXPECT_FLOAT_EQ(Cell(1)->canvasGroup()->alpha(), 0);  // the new one fades in

    for (int f = 0; f < 24; ++f) Frame(1.0 / 60);  // 0.4 s: the moves are over
    EXPECT_FALSE(panel->IsAnimating(4));
    test::ExpectNear(Cell(4)->rectTransform()->anchoredPosition(), {0, -400});
    // The end of a move does not drop the cell by itself. The fifth one stays in use until the
    // scroll below has the range worked out again.
    EXPECT_EQ(panel->usedCellCount(), 5u);
    ScrollTo(10);
    EXPECT_EQ(Shown(), Expected(0, 3));
    for (int f = 0; f < 24; ++f) Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(Cell(1)->canvasGroup()->alpha(), 1);

    // Removing an item whose cell is still moving recycles that cell, so
    // the next one does not land on it and leave it behind.
    items.values.insert(items.values.begin() + 1, 555);
    panel->ItemAdded(1, true);
    ASSERT_TRUE(panel->IsAnimating(2));
    // Item 2 is the 999 inserted earlier, and its cell is still sliding down from place 1.
    items.values.erase(items.values.begin() + 2);
    panel->ItemRemoved(2, true);
    for (int f = 0; f < 24; ++f) Frame(1.0 / 60);
    ScrollTo(20);
    EXPECT_EQ(Shown(), Expected(0, 3));
    EXPECT_EQ(ActiveCells(), panel->usedCellCount());

    // Indices outside the list are refused.
    panel->ItemRemoved(21, true);
    panel->ItemAdded(-1, true);
    panel->ItemAdded(23, true);
    EXPECT_EQ(panel->itemCount(), 21);
}

TEST_F(ItemContainerPanelTest, SelectionIsClampedAndFollowsTheCells) {
    Fill(20);
    struct Case {
        int select, selected;
    } cases[] = {{-5, 0}, {2, 2}, {19, 19}, {99, 19}};
    for (const Case& c : cases) {
        panel->SelectCell(c.select);
        EXPECT_EQ(panel->selectedIndex(), c.selected) << "SelectCell(" << c.select << ")";
        // For 19 none of the four visible cells may be marked, since the selected item has no cell
        // yet.
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(Cell(i)->selected, i == c.selected) << "cell " << i;
    }
    panel->SelectCell(1);
    TestCell* selected = Cell(1);
    // The view now covers 250..550, while item 1 ends at 200. Its cell is free or shows another
    // item, so it must have lost its mark.
    ScrollTo(250);  // item 1 leaves the view: its cell is no longer marked
    EXPECT_EQ(Cell(1), nullptr);
    EXPECT_FALSE(selected->selected);
    ScrollTo(0);
    EXPECT_TRUE(Cell(1)->selected);
    panel->DeselectCell();
    EXPECT_FALSE(Cell(1)->selected);
    EXPECT_EQ(panel->selectedIndex(), -1);
}

TEST_F(ItemContainerPanelTest, ScrollToIndexCentresTheItemWhereTheContentAllows) {
    Fill(20);  // 2000 of content in a view of 300
    struct Case {
        int index;
        float normalized;
    } cases[] = {{0, 1}, {1, 1}, {10, 1 - 900.0f / 1700}, {19, 0}, {25, 0}};
    for (const Case& c : cases) {
        panel->ScrollToIndex(c.index, false);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4f) << "item " << c.index;
    }
    panel->ScrollToIndex(10, true);
    // Half a second of frames, by which time the animated scroll must have reached the same place
    // as the immediate one.
    for (int f = 0; f < 30; ++f) Frame(1.0 / 60);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 900.0f / 1700, 1e-4f);
    ASSERT_NE(Cell(10), nullptr);  // 900..1200 in view
    EXPECT_EQ(Cell(10)->value, 100);
    EXPECT_EQ(Cell(11)->value, 110);
    EXPECT_EQ(Cell(2), nullptr);
}

TEST_F(ItemContainerPanelTest, AHorizontalListLaysOutAlongXBetweenItsMargins) {
    MakePanel(Axis::Horizontal, {100, 500, 300, 200}, {10, 6, 3, 5}, 4);  // left, right, top, bottom
    Fill(20);
    EXPECT_FLOAT_EQ(content->rect().width, 10 + 100 * 20 + 6);
    // The left margin shifts the items by 10, so item 3 starts at 310, beyond the 300 in view.
    // Three cells are enough until the list is scrolled.
    EXPECT_EQ(Shown(), Expected(0, 2));
    // 10 of left margin plus two steps of 100 gives 210; the top margin of 3 counts downwards, so
    // it is negative.
    test::ExpectNear(Cell(2)->rectTransform()->anchoredPosition(), {210, -3});
    // The height is the view's 200 less the margins 3 and 5, and the width is the step less the
    // spacing.
    test::ExpectRectNear(Cell(2)->rectTransform()->rect(), {0, -192, 96, 192});  // hangs from its top-left
    ScrollTo(150);
    EXPECT_EQ(Shown(), Expected(1, 4));
    EXPECT_EQ(created, 4);

    panel->ScrollToIndex(0, false);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    panel->ScrollToIndex(19, false);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);

    // A reload keeps the selected item in view.
    panel->SelectCell(10);
    panel->Reload();
    // Item 10 starts at 10 + 10 * 100 = 1010 and its centre is 48 further on. Less half the view
    // of 300, that is 908 of a scroll range of 2016 - 300 = 1716.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), (48.0f + 1010 - 150) / 1716, 1e-4f);
    ASSERT_NE(Cell(10), nullptr);
    EXPECT_TRUE(Cell(10)->selected);
}

TEST_F(ItemContainerPanelTest, ACellDestroyedBehindThePanelsBackIsReplaced) {
    Fill(20);
    GameObject& doomed = Cell(1)->gameObject();
    engine().DestroyImmediate(&doomed);
    // Read before a frame has run: the panel has to notice the loss at once and not hand out a
    // dead pointer.
    EXPECT_EQ(panel->CellAt(1), nullptr);
    ScrollTo(5);
    EXPECT_EQ(Shown(), Expected(0, 3));
    // Four cells from the first fill and one to replace the destroyed cell; the other three are
    // kept.
    EXPECT_EQ(created, 5);
    panel->Reload();
    EXPECT_EQ(Shown(), Expected(0, 3));
}

}  // namespace
}  // namespace cvx
