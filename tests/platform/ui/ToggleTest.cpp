/*
 * Checks how clicks, the Space key and the setters flip a Toggle, and how a ToggleGroup keeps its
 * members exclusive. The fixture builds each toggle with a listener that writes to the journal,
 * and Take reads and empties it, which lets the tests tell silent changes from notified ones.
 */
#include "WidgetFixture.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace cvx {
namespace {

using test::Journal;
using test::Take;
using V = std::vector<std::string>;

class ToggleTest : public test::WidgetTest {
protected:
    // A toggle with a check mark, its changes journaled as "tag.on" / "tag.off".
    Toggle* MakeToggle(const std::string& tag, Rect box, ToggleGroup* group = nullptr) {
        Image* background = MakeImage(canvas, tag, box);
        auto* toggle = background->gameObject().AddComponent<Toggle>();
        Image* check = MakeImage(background->rectTransform(), tag + "Check", {0, 0, box.width, box.height});
        toggle->setGraphic(check);
        // The group is joined before the listener is added, so a change made by joining itself
        // would not be journaled.
        toggle->setGroup(group);
        // The tag is captured by copy, since the listener outlives this call's reference.
        toggle->onValueChanged.Add([tag](bool on) { Journal().push_back(tag + (on ? ".on" : ".off")); });
        return toggle;
    }
    static Vec2 CentreOf(const Toggle* t) { return test::WorldRect(*t->GetComponent<RectTransform>()).center(); }
};

TEST_F(ToggleTest, ClicksAndKeysFlipItAndTheCheckMarkFollows) {
    Toggle* t = MakeToggle("t", {100, 100, 50, 50});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic()->enabled());
    Click(CentreOf(t));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic()->enabled());
    Key("Space");
    EXPECT_FALSE(t->isOn());
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->graphic()->enabled());
    t->setIsOn(true);  // no change, no call
    EXPECT_EQ(Take(), (V{"t.on", "t.off"}));
    t->setInteractable(false);
    Click(CentreOf(t));
    EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleTest, AGroupKeepsOneOnUnlessItAllowsSwitchingOff) {
    auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {0, 0, 50, 50}, group);
    Toggle* b = MakeToggle("b", {100, 0, 50, 50}, group);
    Toggle* c = MakeToggle("c", {200, 0, 50, 50}, group);
    Frame();  // the group's start turns the first on
    EXPECT_EQ(Take(), (V{"a.on"}));
    // The toggle that goes off reports before the one that comes on.
    Click(CentreOf(c));
    EXPECT_EQ(Take(), (V{"a.off", "c.on"}));
    Click(CentreOf(c));  // the one that is on stays on
    EXPECT_TRUE(c->isOn());
    EXPECT_TRUE(Take().empty());
    // The silence covers the whole exchange: c goes off without a notice too.
    b->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(c->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
    EXPECT_TRUE(Take().empty());

    group->setAllowSwitchOff(true);
    Click(CentreOf(b));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(Take(), (V{"b.off"}));
    a->setIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_EQ(Take(), (V{"a.on", "a.off"}));

    // A toggle that leaves the group is on its own again.
    group->setAllowSwitchOff(false);
    // None was on when switching off was forbidden, so the group turned its first toggle on at
    // once, without waiting for a frame.
    EXPECT_TRUE(a->isOn());
    Take();
    c->setGroup(nullptr);
    c->setIsOn(true);
    EXPECT_TRUE(a->isOn());
    // Destroying the toggle that is on leaves none on until EnsureValidState picks one. That is b,
    // as c has left the group.
    engine().DestroyImmediate(&a->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    group->EnsureValidState();
    EXPECT_TRUE(b->isOn());
}

}  // namespace
}  // namespace cvx
