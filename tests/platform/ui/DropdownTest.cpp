/*
 * Drives a drop-down with simulated clicks and keys and checks its value, its caption and where
 * its list appears. The constructor builds the box, its template list and three options, then
 * hooks a listener that writes "changed N" to a shared journal. Take() hands back what the journal
 * gathered since the last Take(), so an empty result proves that neither the listener nor a button
 * was heard. World rectangles have y growing upwards, which is why a list hanging below the box
 * has smaller y values than the box.
 */
#include "WidgetFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"

namespace cvx {
namespace {

using test::Journal;
using test::Take;
using V = std::vector<std::string>;

// A drop-down over (100, 500)-(300, 530) whose template list hangs below it,
// 200 high, with a content box at its top holding one 20-high item.
class DropdownTest : public test::WidgetTest {
protected:
    DropdownTest() {
        Image* box = MakeImage(canvas, "dropdown", {100, 500, 200, 30});
        dropdown = box->gameObject().AddComponent<Dropdown>();
        Text* caption = MakeBox(box->rectTransform(), "Label", {0, 0, 200, 30})->gameObject().AddComponent<Text>();
        dropdown->setCaptionText(caption);

        // Both hang from their tops, as lists do.
        list = MakeImage(box->rectTransform(), "Template", {0, 0, 200, 200})->rectTransform();
        // Moving the pivot to the top without moving the anchored position drops the rectangle by
        // its own height: the list now spans y 300 to 500, its top touching the bottom of the box.
        list->setPivot({0, 1});
        RectTransform* content = MakeBox(list, "Content", {0, 0, 200, 30});  // 5 above and below the item
        content->setAnchors({0, 1}, {0, 1});
        content->setPivot({0, 1});
        item = MakeBox(content, "Item", {0, 5, 200, 20});
        auto* toggle = item->gameObject().AddComponent<Toggle>();
        toggle->setTargetGraphic(MakeImage(item, "Item Background", {0, 0, 200, 20}));
        toggle->setGraphic(MakeImage(item, "Item Checkmark", {0, 0, 20, 20}));
        Text* label = MakeBox(item, "Item Label", {25, 0, 175, 20})->gameObject().AddComponent<Text>();
        dropdown->setItemText(label);
        // The template starts hidden, so later checks of its active flag tell whether the
        // drop-down is open.
        list->gameObject().SetActive(false);
        dropdown->setTemplate(list);

        dropdown->AddOptions({"English", "Deutsch", "Français"});
        dropdown->onValueChanged.Add([](int v) { Journal().push_back("changed " + std::to_string(v)); });
        // Empties the journal, so that each test sees only the entries it causes itself.
        Take();
    }
    const std::string& Caption() const { return dropdown->captionText()->text(); }
    // Needs an open list and an index below shownItemCount(), because the item is dereferenced
    // directly. The result is in world units, so it can be compared with the laid-out numbers or
    // clicked at its centre.
    Rect ItemRect(size_t i) const { return test::WorldRect(*RectTransform::Of(*dropdown->shownItem(i))); }

    Dropdown* dropdown;
    RectTransform* list;
    RectTransform* item;
};

TEST_F(DropdownTest, TheValueIsClampedToTheOptionsAndShownInTheCaption) {
    EXPECT_EQ(Caption(), "English");
    struct Case {
        // Out-of-range input lands on the nearest end: with three options 7 becomes 2 and -1
        // becomes 0.
        int input, expected;
    } cases[] = {{2, 2}, {7, 2}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        dropdown->setValue(c.input);
        EXPECT_EQ(dropdown->value(), c.expected) << c.input;
    }
    EXPECT_EQ(Caption(), "Deutsch");
    // Four assignments give three entries: 7 clamps to 2, which is already the value, so the
    // listener is not called for it.
    EXPECT_EQ(Take(), (V{"changed 2", "changed 0", "changed 1"}));
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(Caption(), "Français");
    // Replacing the options pulls the value 2 down to 0, the last valid index, and refreshes the
    // caption. As the Take() at the end shows, this change is silent.
    dropdown->setOptions({{"Only", {}}});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(Caption(), "Only");
    dropdown->ClearOptions();
    // With no options the value stays at 0 rather than going negative, and the caption is empty.
    dropdown->setValue(3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(Caption(), "");
    EXPECT_TRUE(Take().empty());
}

TEST_F(DropdownTest, AClickShowsTheListAboveEverythingAndChoosingAnItemSetsTheValue) {
    MakeButton(canvas, "over", {100, 400, 200, 100});  // later sibling, drawn over the list's place
    // Starts on the middle option without a journal entry, so the loop over the toggles can tell
    // the chosen item from a default of the first one.
    dropdown->SetValueWithoutNotify(1);
    Click({200, 515});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(list->gameObject().activeInHierarchy());
    // The template list itself is shown, while its template item is hidden; the rows on screen are
    // separate objects reached through shownItem().
    EXPECT_FALSE(item->gameObject().activeSelf());
    Canvas* listCanvas = list->GetComponent<Canvas>();
    ASSERT_NE(listCanvas, nullptr);
    EXPECT_TRUE(listCanvas->overrideSorting());
    EXPECT_EQ(listCanvas->sortingOrder(), Dropdown::kListSortingOrder);
    ASSERT_EQ(dropdown->shownItemCount(), 3u);
    // Stacked from the top; the list shrinks to its 70-high content.
    test::ExpectRectNear(ItemRect(0), {100, 475, 200, 20});
    test::ExpectRectNear(ItemRect(2), {100, 435, 200, 20});
    // Three 20-high items plus the 5 above and 5 below make 70, and the top stays at 500, so the
    // bottom edge is 430.
    test::ExpectRectNear(test::WorldRect(*list), {100, 430, 200, 70});
    for (size_t i = 0; i < 3; ++i) {
        const Toggle* t = dropdown->shownItem(i)->GetComponent<Toggle>();
        EXPECT_EQ(t->isOn(), i == 1);
        EXPECT_EQ(dropdown->shownItem(i)->FindPath("Item Label")->GetComponent<Text>()->text(),
                  dropdown->options()[i].text);
    }
    // The centre is (200, 445), which also lies inside the "over" button. A journal without
    // "over.click" shows that the list took the click.
    Click(ItemRect(2).center());  // over the button underneath, which hears nothing
    EXPECT_EQ(Take(), (V{"changed 2"}));
    EXPECT_EQ(Caption(), "Français");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(list->gameObject().activeSelf());
    test::ExpectRectNear(test::WorldRect(*list), {100, 300, 200, 200});  // back as laid out
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(canvas->gameObject().Find("Blocker"), nullptr);  // destroyed at the end of the frame
    Click({200, 515});
    // Choosing the current option closes the list but reports no change.
    Click(test::WorldRect(*RectTransform::Of(*dropdown->shownItem(2))).center());  // the chosen one again
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItThroughTheBlocker) {
    MakeButton(canvas, "elsewhere", {1000, 100, 200, 100});
    Click({200, 515});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The point is on the "elsewhere" button. The first press and release there are used up by
    // closing the list; only the second click reaches the button.
    Down({1100, 150});
    Up({1100, 150});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(Take().empty());  // no value change, no click behind the blocker
    Click({1100, 150});
    EXPECT_EQ(Take(), (V{"elsewhere.click"}));
}

TEST_F(DropdownTest, AListThatWouldLeaveTheScreenOpensAbove) {
    RectTransform* rt = dropdown->GetComponent<RectTransform>();
    // The box now spans y 20 to 50, so a 200-high list below it would reach down to -180.
    rt->setAnchoredPosition({100, 20});
    dropdown->AddOptions({"a", "b", "c", "d", "e", "f", "g"});  // 10 items, 210 high: more than the list
    Click({200, 35});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The 210-high content does not fit in 200, so the list keeps its full height and sits on top
    // of the box, from y 50 to 250.
    test::ExpectRectNear(test::WorldRect(*list), {100, 50, 200, 200});
    Key("Escape");  // the selected drop-down closes its list
    EXPECT_FALSE(dropdown->IsExpanded());
    // Closing restores the laid-out place below the box, 20 - 200 = -180, even though that is off
    // the screen.
    test::ExpectRectNear(test::WorldRect(*list), {100, -180, 200, 200});
}

TEST_F(DropdownTest, NothingOpensWithoutAUsableTemplateOrWhenNotInteractable) {
    dropdown->setInteractable(false);
    Click({200, 515});
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->setInteractable(true);
    // Destroys the template item after the template was set, so Show() has to check it at the time
    // of opening. The item pointer must not be used after this line.
    engine().DestroyImmediate(&item->gameObject());
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    // The refused Show() must not leave the template list visible on its own.
    EXPECT_FALSE(list->gameObject().activeSelf());
}

}  // namespace
}  // namespace cvx
