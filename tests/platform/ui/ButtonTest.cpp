/*
 * Drives buttons with simulated pointer and key input and checks clicks, selection and tint. The
 * fixture's buttons journal their clicks, and Take reads the journal and empties it, so it is also
 * called just to discard entries before the next step. Selection lives in the event system, while
 * the pressed, highlighted and disabled states live in the button and choose the tint of its
 * target graphic.
 */
#include "WidgetFixture.h"
#include "platform/ui/CanvasGroup.h"

namespace cvx {
namespace {

using test::Take;
using V = std::vector<std::string>;

class ButtonTest : public test::WidgetTest {};

struct ClickCase {
    const char* name;
    Vec2 release;
    bool interactable;
    int group;  // 0: none, 1: a parent group not interactable, 2: and a group under it that ignores it
    bool clicks;
};

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverItAndUsable) {
    const ClickCase cases[] = {
        {"click", {150, 120}, true, 0, true},
        {"released outside", {500, 500}, true, 0, false},
        {"not interactable", {150, 120}, false, 0, false},
        {"group not interactable", {150, 120}, true, 1, false},
        {"group ignoring its parent group", {150, 120}, true, 2, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = MakeBox(canvas, "panel", {0, 0, 1000, 1000});
        RectTransform* inner = MakeBox(panel, "inner", {0, 0, 1000, 1000});
        // Case 1 switches off only the outer panel, which reaches the button through inner. Case 2
        // adds a group on inner that cuts this inheritance, so the button works again.
        if (c.group >= 1) panel->gameObject().AddComponent<CanvasGroup>()->setInteractable(false);
        if (c.group == 2) inner->gameObject().AddComponent<CanvasGroup>()->setIgnoreParentGroups(true);
        Button* button = MakeButton(inner, "ok", {100, 100, 200, 50});
        button->setInteractable(c.interactable);
        Down({150, 120});
        Up(c.release);
        EXPECT_EQ(Take(), c.clicks ? V{"ok.click"} : V{});
        // The next case builds its button in the same place, so the old panel has to be gone at
        // once or both would lie under the pointer.
        engine().DestroyImmediate(&panel->gameObject());
    }
}

TEST_F(ButtonTest, SubmitKeysPressTheSelectedButton) {
    Button* button = MakeButton(canvas, "ok", {100, 100, 200, 50});
    MakeButton(canvas, "other", {400, 100, 200, 50});
    Key("Return");  // nothing selected yet
    EXPECT_TRUE(Take().empty());
    Click({150, 120});
    EXPECT_EQ(events->currentSelectedGameObject(), &button->gameObject());
    // The click that selected the button journalled an entry of its own, which must not count
    // among the key presses.
    Take();
    // Three of the five keys submit; A and Escape leave the button alone.
    for (const char* key : {"Return", "Keypad Enter", "Space", "A", "Escape"}) Key(key);
    EXPECT_EQ(Take(), (V{"ok.click", "ok.click", "ok.click"}));
    button->setInteractable(false);
    Key("Return");
    EXPECT_TRUE(Take().empty());
    button->setInteractable(true);
    Click({450, 120});  // the selection moves to the other button
    Take();
    Key("Space");
    EXPECT_EQ(Take(), (V{"other.click"}));
}

TEST_F(ButtonTest, APressSelectsAWidgetAndAPressOnAnythingElseClearsTheSelection) {
    Button* button = MakeButton(canvas, "ok", {100, 100, 200, 50});
    MakeImage(canvas, "plain", {400, 100, 200, 50});
    Down({150, 120});
    EXPECT_EQ(events->currentSelectedGameObject(), &button->gameObject());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    Up({150, 120});
    Click({450, 120});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    // Selects the button again, so that the click on empty ground has a selection to clear.
    Click({150, 120});
    Click({1500, 900});  // nothing there
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    button->setInteractable(false);
    Click({150, 120});  // an unusable widget does not take the selection
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, TheTintFollowsTheStateAndLeavesTheColourAlone) {
    Button* button = MakeButton(canvas, "ok", {100, 100, 200, 50});
    Graphic* graphic = button->targetGraphic();
    ASSERT_NE(graphic, nullptr);
    graphic->setColor({1, 0, 0, 1});
    ColorBlock colors;
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.selectedColor = {0.8f, 0.8f, 0.8f, 1};
    colors.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
    // With no fade the tint reaches its target at once and can be compared exactly after each
    // step.
    colors.fadeDuration = 0;
    button->setColors(colors);
    using S = Selectable::SelectionState;
    const auto expect = [&](S state, Color tint) {
        EXPECT_EQ(button->currentSelectionState(), state);
        EXPECT_EQ(graphic->tint(), tint);
    };
    expect(S::Normal, colors.normalColor);
    MoveTo({150, 120});
    expect(S::Highlighted, colors.highlightedColor);
    Down({150, 120});
    expect(S::Pressed, colors.pressedColor);
    MoveTo({500, 500});  // held outside: not shown pressed
    // The press has selected the button, so Selected shows once the pointer leaves, and it stays
    // after the release outside.
    expect(S::Selected, colors.selectedColor);
    Up({500, 500});
    expect(S::Selected, colors.selectedColor);
    // A group switched off above is seen at the next frame.
    canvas->gameObject().AddComponent<CanvasGroup>()->setInteractable(false);
    Frame();
    expect(S::Disabled, colors.disabledColor);
    EXPECT_EQ(graphic->color(), (Color{1, 0, 0, 1}));
    GraphicDrawData data;
    graphic->PopulateDrawData(data, {0, 0, 1, 1});
    // The drawn colour is colour times tint per channel: red 1 * 0.4, green and blue 0 * 0.4,
    // alpha 1 * 0.5. The graphic's own colour stays as it was set.
    EXPECT_EQ(data.color, (Color{0.4f, 0, 0, 0.5f}));
}

TEST_F(ButtonTest, TheTintFadesOnRealTime) {
    Button* button = MakeButton(canvas, "ok", {100, 100, 200, 50});
    ColorBlock colors;
    colors.highlightedColor = {0, 0, 0, 1};
    colors.fadeDuration = 0.1f;
    button->setColors(colors);
    Time::setTimeScale(0);  // paused game: the fade still runs
    MoveTo({150, 120});  // the fade starts in this frame
    // Half of the 0.1 s fade, so red is halfway from 1 to 0. The next frame brings the total to
    // 0.11 s, past the end, where the tint must equal the target exactly.
    Frame(0.05);
    EXPECT_NEAR(button->targetGraphic()->tint().r, 0.5f, 0.01f);
    Frame(0.06);
    EXPECT_EQ(button->targetGraphic()->tint(), (Color{0, 0, 0, 1}));
    // The time scale is static state, so it is put back for the tests that follow.
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace cvx
