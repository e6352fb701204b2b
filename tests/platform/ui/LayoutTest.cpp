/*
 * Builds small trees of rectangles on a canvas, runs layout groups and fitters over them, and
 * compares the resulting screen rectangles with numbers worked out by hand; y grows upwards. Group
 * tests mostly call LayoutRebuilder::ForceRebuildLayoutImmediate on the group's own rectangle, so
 * the result can be read on the next line. The tests of automatic rebuilding and of the label
 * fitter change a property and run Frame() instead, because those changes only mark a layout as
 * dirty. The aspect ratio tests need neither, since that fitter resizes inside the setters and
 * when its parent changes size.
 */
#include <limits>

#include "UiFixture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

namespace cvx {
namespace {

using test::ExpectNear;
using test::ExpectRectNear;
using test::WorldRect;

class LayoutTest : public test::UiTest {
protected:
    LayoutTest() : canvas(MakeCanvas()) {}

    // A child with layout sizes (-1: none).
    RectTransform* Item(RectTransform* parent, const std::string& name, float minW, float prefW, float prefH = -1,
                        float flexW = -1) {
        // The box starts at 1 × 1, so a size that the layout fails to set shows up at once in the
        // expected rectangles. The group reads its wishes from the LayoutElement, not from this
        // box.
        RectTransform* rt = MakeBox(parent, name, {0, 0, 1, 1});
        auto* e = rt->gameObject().AddComponent<LayoutElement>();
        e->setMinWidth(minW);
        e->setPreferredWidth(prefW);
        e->setPreferredHeight(prefH);
        e->setFlexibleWidth(flexW);
        return rt;
    }

    RectTransform* canvas;
};

// One width and alignment of the same row. The three expected rectangles are in child order a, b,
// c and include the row's own offset of (100, 200).
struct RowCase {
    const char* name;
    float groupWidth;
    TextAnchor alignment;
    bool expandWidth;
    Rect expected[3];  // screen rectangles of the three children
};

// The cases follow the space left for children, which is the width minus 30 padding and 20
// spacing. At 400 that is 350 against 200 preferred, so 150 is spare: centring moves the block by
// 75, force-expand adds 50 to each child. At 150 the space is 100, between the minimum 60 and the
// preferred 200, so each child gets its minimum plus (100 - 60) / (200 - 60) = 2/7 of its own gap:
// 20 + 30 * 2/7 = 200/7 for a. At 50 the children stay at their minimum and run out of the row.
TEST_F(LayoutTest, HorizontalGroupSharesWidthByMinPreferredAndFlexible) {
    // Padding 10/20 sideways, 5/5 vertically, spacing 10; the group's lower-
    // left corner at (100, 200), 100 high. Children min 20, preferred 50, 100, 50.
    const RowCase cases[] = {
        {"room to spare, packed left", 400, TextAnchor::UpperLeft, false,
         {{110, 205, 50, 90}, {170, 205, 100, 90}, {280, 205, 50, 90}}},
        {"room to spare, centred", 400, TextAnchor::MiddleCenter, false,
         {{185, 205, 50, 90}, {245, 205, 100, 90}, {355, 205, 50, 90}}},
        {"room to spare, shared by force-expand", 400, TextAnchor::UpperLeft, true,
         {{110, 205, 100, 90}, {220, 205, 150, 90}, {380, 205, 100, 90}}},
        {"between min and preferred", 150, TextAnchor::UpperLeft, false,
         {{110, 205, 200.0f / 7, 90}, {110 + 200.0f / 7 + 10, 205, 300.0f / 7, 90},
          {110 + 500.0f / 7 + 20, 205, 200.0f / 7, 90}}},
        {"below min", 50, TextAnchor::UpperLeft, false,
         {{110, 205, 20, 90}, {140, 205, 20, 90}, {170, 205, 20, 90}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* row = MakeBox(canvas, "Row", {100, 200, c.groupWidth, 100});
        auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        group->setPadding({10, 20, 5, 5});
        group->setSpacing(10);
        // The alignment matters only when space is left over. With force-expand the children use
        // it up and there is nothing to shift.
        group->setChildAlignment(c.alignment);
        group->setChildForceExpandWidth(c.expandWidth);
        // The items give no preferred height, yet the expected height is 90: the group stretches
        // them to the 100 of the row less 5 + 5 padding.
        RectTransform* items[3] = {Item(row, "a", 20, 50), Item(row, "b", 20, 100), Item(row, "c", 20, 50)};
        LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
        for (int i = 0; i < 3; ++i) ExpectRectNear(WorldRect(*items[i]), c.expected[i], 1e-3f);
        // Padding, child sizes and spacing add up to the group's own wishes, 110 and 250. They
        // come from the children alone, so they are the same in every case, whatever the row's
        // actual width.
        EXPECT_FLOAT_EQ(group->minWidth(), 30 + 60 + 20);
        EXPECT_FLOAT_EQ(group->preferredWidth(), 30 + 200 + 20);
        // The row is destroyed at once, so the next case starts on a canvas without it.
        engine().DestroyImmediate(&row->gameObject());
    }
}

// The fixed child takes its preferred 100 of the 300, and the remaining 200 is split 1 : 3 into 50
// and 150. The flexible children prefer 0, so their whole width comes from that share.
TEST_F(LayoutTest, FlexibleChildrenTakeTheRestInProportion) {
    RectTransform* row = MakeBox(canvas, "Row", {0, 0, 300, 40});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->setChildForceExpandWidth(false);
    // Without this the children would be stretched to the full 40 of the row and their different
    // preferred heights would not show.
    group->setChildForceExpandHeight(false);
    RectTransform* fixed = Item(row, "fixed", 0, 100, 10);
    RectTransform* one = Item(row, "one", 0, 0, 20, 1);
    RectTransform* three = Item(row, "three", 0, 0, 30, 3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    ExpectRectNear(WorldRect(*fixed), {0, 30, 100, 10});  // heights are the preferred ones, at the top
    ExpectRectNear(WorldRect(*one), {100, 20, 50, 20});
    ExpectRectNear(WorldRect(*three), {150, 10, 150, 30});
}

// With control switched off the group only places its children and takes their sizes as they are.
// They need 40 + 5 + 60 = 105 of the 300, so a right-aligned block starts at 195 and b follows at
// 195 + 40 + 5 = 240.
TEST_F(LayoutTest, UncontrolledChildrenKeepTheirSizeAndAreAligned) {
    RectTransform* row = MakeBox(canvas, "Row", {0, 0, 300, 100});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->setChildControlWidth(false);
    group->setChildControlHeight(false);
    group->setChildForceExpandWidth(false);
    group->setChildForceExpandHeight(false);
    group->setChildAlignment(TextAnchor::LowerRight);
    group->setSpacing(5);
    RectTransform* a = MakeBox(row, "a", {0, 0, 40, 30});
    RectTransform* b = MakeBox(row, "b", {0, 0, 60, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    ExpectRectNear(WorldRect(*a), {195, 0, 40, 30});
    ExpectRectNear(WorldRect(*b), {240, 0, 60, 50});
}

// The group adds up the heights of its children and the fitter writes that sum into the column,
// after which the children are placed in the new height. Inactive and ignored children must count
// neither in the sum nor in the spacing: one gap of 5 is left, not three.
TEST_F(LayoutTest, VerticalGroupWithFitterGrowsToItsChildren) {
    RectTransform* column = MakeBox(canvas, "Column", {50, 500, 200, 10});
    // The pivot is the point that stays put when the fitter changes the size. With it on the top
    // edge at y 600, the column of 95 reaches down to 505; the first child lies at 600 - 10 - 30 =
    // 560 and the second at 560 - 5 - 40 = 515.
    column->setPivot({0, 1});  // grows downwards from its top edge
    column->setAnchoredPosition({50, 600});
    auto* group = column->gameObject().AddComponent<VerticalLayoutGroup>();
    group->setPadding({0, 0, 10, 10});
    group->setSpacing(5);
    group->setChildForceExpandHeight(false);
    column->gameObject().AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* first = Item(column, "first", -1, -1, 30);
    // A height of 500 would be hard to miss in the sum if this child were counted by mistake; the
    // same goes for the ignored one.
    RectTransform* hidden = Item(column, "hidden", -1, -1, 500);
    hidden->gameObject().SetActive(false);
    RectTransform* ignored = Item(column, "ignored", -1, -1, 500);
    ignored->gameObject().GetComponent<LayoutElement>()->setIgnoreLayout(true);
    RectTransform* second = Item(column, "second", -1, -1, 40);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
    EXPECT_FLOAT_EQ(column->size().y, 10 + 30 + 5 + 40 + 10);
    ExpectRectNear(WorldRect(*first), {50, 560, 200, 30});
    ExpectRectNear(WorldRect(*second), {50, 515, 200, 40});
    ExpectRectNear(WorldRect(*ignored), {50, 505, 1, 1});  // left alone at the column's lower-left corner
}

// The same five cells go through three set-ups without being rebuilt from scratch, so each pass
// must fully overwrite the positions of the one before.
TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    RectTransform* area = MakeBox(canvas, "Grid", {0, 0, 330, 200});
    auto* grid = area->gameObject().AddComponent<GridLayoutGroup>();
    grid->setCellSize({100, 50});
    grid->setSpacing({10, 10});
    RectTransform* cells[5];
    // The cells start at 7 × 7 and must come out at 100 × 50: a grid imposes its cell size and
    // does not ask the children.
    for (int i = 0; i < 5; ++i) cells[i] = MakeBox(area, "cell" + std::to_string(i), {0, 0, 7, 7});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*area);
    // Three columns fit in 330; rows go down from the top (y 200).
    const Rect upperLeft[5] = {{0, 150, 100, 50}, {110, 150, 100, 50}, {220, 150, 100, 50}, {0, 90, 100, 50}, {110, 90, 100, 50}};
    for (int i = 0; i < 5; ++i) ExpectRectNear(WorldRect(*cells[i]), upperLeft[i]);
    // Two rows of 50 with one gap of 10.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 110);  // two rows

    // The start corner decides the order of filling inside the block, the child alignment decides
    // where the block sits in the area. The block here is 210 × 170 at (0, 0), so cell 0 lands at
    // x 110, its right column, and the single fifth cell ends up in the top row.
    grid->setStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(2);
    grid->setChildAlignment(TextAnchor::LowerLeft);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*area);
    // Two columns, three rows, the block at the lower-left, filled from its lower-right.
    const Rect lowerRight[5] = {{110, 0, 100, 50}, {0, 0, 100, 50}, {110, 60, 100, 50}, {0, 60, 100, 50}, {110, 120, 100, 50}};
    for (int i = 0; i < 5; ++i) ExpectRectNear(WorldRect(*cells[i]), lowerRight[i]);

    // The fixed count of two columns still holds, although cells now run down a column first. The
    // second column is the one left short, with two cells.
    grid->setStartAxis(GridLayoutGroup::StartAxis::Vertical);
    grid->setStartCorner(GridLayoutGroup::Corner::UpperLeft);
    grid->setChildAlignment(TextAnchor::UpperLeft);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*area);
    // Columns first: three per column (ceil(5 / 2) rows).
    const Rect columnsFirst[5] = {{0, 150, 100, 50}, {0, 90, 100, 50}, {0, 30, 100, 50}, {110, 150, 100, 50}, {110, 90, 100, 50}};
    for (int i = 0; i < 5; ++i) ExpectRectNear(WorldRect(*cells[i]), columnsFirst[i]);
}

// Changes are collected and handled during Frame(), so positions are read only after it has run.
// Each step below alters one thing that has to mark the row by itself.
TEST_F(LayoutTest, MarkedLayoutsRebuildAtTheLayoutStage) {
    RectTransform* row = MakeBox(canvas, "Row", {0, 0, 300, 50});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->setChildForceExpandWidth(false);
    RectTransform* a = Item(row, "a", 0, 100);
    Frame();
    EXPECT_EQ(LayoutRebuilder::pendingCount(), 0u);
    ExpectRectNear(WorldRect(*a), {0, 0, 100, 50});

    // A new child re-lays out the row at the next frame.
    RectTransform* b = Item(row, "b", 0, 50);
    // Creating the item set several layout properties and added a child to the row, but the row is
    // listed only once. Repeated marks must not pile up into repeated rebuilds.
    EXPECT_EQ(LayoutRebuilder::pendingCount(), 1u);
    Frame();
    ExpectRectNear(WorldRect(*b), {100, 0, 50, 50});

    // So does a new order among siblings, a size change and a deactivated child.
    b->SetAsFirstSibling();
    Frame();
    ExpectRectNear(WorldRect(*b), {0, 0, 50, 50});
    ExpectRectNear(WorldRect(*a), {50, 0, 100, 50});
    b->gameObject().GetComponent<LayoutElement>()->setPreferredWidth(70);
    Frame();
    ExpectRectNear(WorldRect(*a), {70, 0, 100, 50});
    // The inactive child gives up its width, so a moves back from x 70 to 0.
    b->gameObject().SetActive(false);
    Frame();
    ExpectRectNear(WorldRect(*a), {0, 0, 100, 50});
    row->setSizeDelta({300, 80});
    Frame();
    ExpectRectNear(WorldRect(*a), {0, 0, 100, 80});

    // A destroyed child leaves its place, and the dirty list holds no dangling entry.
    engine().Destroy(&a->gameObject());
    // The second frame gives a rebuild that was marked during the first one its turn before the
    // list is checked.
    Frame();
    Frame();
    EXPECT_EQ(LayoutRebuilder::pendingCount(), 0u);
}

// The estimated text metrics are 0.55 of the font size per character and 1.2 per line, which gives
// 44 × 24 for four characters. With two lines the longer one decides the width: 8 * 11 = 88, and
// the height doubles to 48.
TEST_F(LayoutTest, FitterSizesALabelToItsText) {
    RectTransform* label = MakeBox(canvas, "Label", {0, 0, 1, 1});
    auto* text = label->gameObject().AddComponent<Text>();
    text->setFontSize(20);
    text->setText("abcd");
    auto* fitter = label->gameObject().AddComponent<ContentSizeFitter>();
    fitter->setHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    ExpectNear(label->size(), {0.55f * 20 * 4, 1.2f * 20});
    text->setText("abcdefgh\nij");
    Frame();
    ExpectNear(label->size(), {0.55f * 20 * 8, 1.2f * 20 * 2});
    // Text gives a minimum width of 0, so fitting to the minimum collapses the label instead of
    // keeping its last width.
    fitter->setHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    Frame();
    EXPECT_FLOAT_EQ(label->size().x, 0);
}

struct AspectCase {
    const char* name;
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vec2 expectedSize;
};

// Fitting picks the largest size of the given ratio inside the parent, enveloping the smallest
// that covers it. At ratio 4, a width of 200 needs a height of 50, which fits; to cover the height
// of 100 the width must be 400.
TEST_F(LayoutTest, AspectFitterModes) {
    // The parent is 200 × 100; the fitted rectangle starts 80 × 30.
    const AspectCase cases[] = {
        {"fit a square", AspectRatioFitter::AspectMode::FitInParent, 1, {100, 100}},
        {"fit a wide strip", AspectRatioFitter::AspectMode::FitInParent, 4, {200, 50}},
        {"envelope a square", AspectRatioFitter::AspectMode::EnvelopeParent, 1, {200, 200}},
        {"envelope a wide strip", AspectRatioFitter::AspectMode::EnvelopeParent, 4, {400, 100}},
        {"width controls height", AspectRatioFitter::AspectMode::WidthControlsHeight, 2, {80, 40}},
        {"height controls width", AspectRatioFitter::AspectMode::HeightControlsWidth, 2, {60, 30}},
        {"none", AspectRatioFitter::AspectMode::None, 2, {80, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parent and child are made anew for each case, because a fit overwrites the 80 × 30 that
        // the width and height modes start from.
        RectTransform* parent = MakeBox(canvas, "Parent", {0, 0, 200, 100});
        RectTransform* child = MakeBox(parent, "Child", {0, 0, 80, 30});
        child->setPivot({0.5f, 0.5f});
        auto* fitter = child->gameObject().AddComponent<AspectRatioFitter>();
        fitter->setAspectRatio(c.ratio);
        fitter->setAspectMode(c.mode);
        ExpectNear(child->size(), c.expectedSize);
        if (c.mode == AspectRatioFitter::AspectMode::FitInParent || c.mode == AspectRatioFitter::AspectMode::EnvelopeParent)
            ExpectNear(WorldRect(*child).center(), {100, 50});  // centred on the parent
        engine().DestroyImmediate(&parent->gameObject());
    }
}

TEST_F(LayoutTest, AspectFitterFollowsItsParentAndItsOwnWidth) {
    RectTransform* parent = MakeBox(canvas, "Parent", {0, 0, 200, 100});
    RectTransform* child = MakeBox(parent, "Child", {0, 0, 10, 10});
    auto* fitter = child->gameObject().AddComponent<AspectRatioFitter>();
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->setAspectRatio(2);
    ExpectNear(child->size(), {200, 100});
    // No frame runs here: the parent's size change alone has to reach the fitter. At ratio 2 a
    // width of 100 gives a height of 50.
    parent->setSizeDelta({100, 100});
    ExpectNear(child->size(), {100, 50});
    // A ratio that is not finite is refused and the previous one stays in force.
    fitter->setAspectRatio(std::numeric_limits<float>::infinity());  // a picture 0 pixels high
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 2);

    fitter->setAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    // With both anchors on one point the child's size no longer depends on the parent, so the 64
    // set next is its own width and the fitter derives the height 64 / 2 = 32.
    child->setAnchors({0, 0}, {0, 0});
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 64);
    ExpectNear(child->size(), {64, 32});
}

}  // namespace
}  // namespace cvx
