// UI callbacks that destroy at once what the caller is still walking: a
// click destroying its button's canvas, an exit handler destroying the
// object the pointer moves onto, size-change handlers destroying objects
// during a layout pass; the hover of a parent whose child goes; the draw
// order of a nested canvas after its parent's canvas comes back.
#include <functional>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"

namespace cvx {
namespace {

using test::HoverRecorder;
using test::Take;
using V = std::vector<std::string>;

class UiReentry : public test::UiTest {
protected:
    // Take empties the journal, so each test's first look at it holds only what the test itself
    // caused.
    UiReentry() : canvas(MakeCanvas()), events(MakeEventSystem()) { Take(); }
    // Injecting only hands the event over; the Frame after it lets the event system act on it. The
    // button is passed explicitly because a call through a member pointer gets no default
    // arguments.
    void Send(void (EventSystem::*inject)(Vec2, int), Vec2 p) {
        (events->*inject)(p, EventSystem::kMouseLeft);
        Frame();
    }
    void MoveTo(Vec2 p) { Send(&EventSystem::InjectPointerMove, p); }
    void Tap(Vec2 p) {
        Send(&EventSystem::InjectPointerDown, p);
        Send(&EventSystem::InjectPointerUp, p);
    }

    RectTransform* canvas;
    EventSystem* events;
};

TEST_F(UiReentry, AClickMayDestroyItsButtonsCanvasAtOnce) {
    // Listeners after the one that destroys never run; those before do.
    RectTransform* dialog = MakeCanvas("Dialog", 1);
    // The dialog has sort order 1, so the tap at (50, 50) reaches this button rather than anything
    // on the fixture's canvas.
    auto* button = MakeImage(dialog, "OK", {0, 0, 100, 100})->gameObject().AddComponent<Button>();
    int before = 0, after = 0;
    button->onClick.Add([&] { ++before; });
    button->onClick.Add([&, big = std::string(64, 'x')] {  // a capture too large to be stored inline
        Engine::Instance().DestroyImmediate(&dialog->gameObject());
        // Reads the capture after the canvas, the button and its listener list are gone. If the
        // call did not keep the running listener alive, this string would already be freed.
        EXPECT_EQ(big.size(), 64u);  // the running listener outlives its list
    });
    button->onClick.Add([&] { ++after; });
    // Taken before the tap: the raw dialog pointer dangles afterwards, while a Ref tests false
    // once its object is destroyed.
    const Ref<GameObject> gone(&dialog->gameObject());
    Tap({50, 50});
    EXPECT_FALSE(gone);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    // The event system has to handle one more move after the object it pressed and hovered was
    // destroyed. Nothing is expected here beyond getting through it.
    MoveTo({60, 60});
}

// The panel's exit handler destroys "other" in the very move that would enter it, so the enter
// must be dropped: its recorder writes nothing and the pointer counts as over no object.
TEST_F(UiReentry, ExitHandlersMayDestroyTheObjectThePointerMovesOnto) {
    struct DestroyOnExit : Component, IPointerExitHandler {
        Ref<GameObject> victim;
        void OnPointerExit(PointerEventData&) override { Engine::Instance().DestroyImmediate(victim.get()); }
    };
    struct Case {
        const char* name;
        bool childGoesFirst;  // the hovered child is destroyed before the move
    };
    for (const Case c : {Case{"hovered object left", false}, Case{"hovered child destroyed first", true}}) {
        SCOPED_TRACE(c.name);
        Image* panel = MakeImage(canvas, "panel", {0, 0, 200, 200});
        Image* icon = MakeImage(panel->rectTransform(), "icon", {10, 10, 50, 50});
        Image* other = MakeImage(canvas, "other", {300, 0, 100, 100});
        other->gameObject().AddComponent<HoverRecorder>("other");
        panel->gameObject().AddComponent<DestroyOnExit>()->victim = &other->gameObject();
        MoveTo({20, 20});
        // The innermost hovered object is now gone, yet its parent, the panel, must still hear the
        // exit on the next move, or "other" would survive and be entered.
        if (c.childGoesFirst) engine().DestroyImmediate(&icon->gameObject());
        Take();
        MoveTo({350, 50});
        EXPECT_FALSE(events->IsPointerOverGameObject());
        EXPECT_TRUE(Take().empty());
        // Back onto the panel, which is then destroyed while hovered; the last move has to leave a
        // hover whose objects no longer exist. This also clears the canvas for the next case.
        MoveTo({100, 100});
        engine().DestroyImmediate(&panel->gameObject());
        MoveTo({1000, 1000});
    }
}

// Entering a child also enters its parent, child first. The panel stays in the hovered chain while
// the pointer goes from a to b to the panel itself, so it hears one Enter and one Exit in all,
// although each child is destroyed under the pointer.
TEST_F(UiReentry, AParentThatStaysHoveredHearsNothingWhenItsChildGoes) {
    Image* panel = MakeImage(canvas, "panel", {0, 0, 200, 200});
    panel->gameObject().AddComponent<HoverRecorder>("panel");
    Image* a = MakeImage(panel->rectTransform(), "a", {0, 0, 50, 50});
    a->gameObject().AddComponent<HoverRecorder>("a");
    Image* b = MakeImage(panel->rectTransform(), "b", {100, 0, 50, 50});
    b->gameObject().AddComponent<HoverRecorder>("b");
    MoveTo({20, 20});
    EXPECT_EQ(Take(), (V{"a.Enter", "panel.Enter"}));
    engine().DestroyImmediate(&a->gameObject());
    MoveTo({120, 20});
    EXPECT_EQ(Take(), (V{"b.Enter"}));
    engine().DestroyImmediate(&b->gameObject());
    MoveTo({180, 180});  // onto the panel itself
    EXPECT_TRUE(Take().empty());
    MoveTo({1000, 1000});
    EXPECT_EQ(Take(), (V{"panel.Exit"}));
}

TEST_F(UiReentry, SizeChangeHandlersMayDestroyObjectsDuringALayoutPass) {
    // Fires once. The victim is cleared before the destruction because that may delete this
    // component, after which no member may be touched; it also makes any nested or later size
    // change return at the empty check, as do changes before a victim is set.
    struct DestroyOnResize : Component {
        std::function<GameObject*()> victim;
        void OnRectTransformDimensionsChange() override {
            if (!victim) return;
            GameObject* v = victim();
            victim = nullptr;
            Engine::Instance().DestroyImmediate(v);
        }
    };
    enum class Group { Row, Grid, None };
    struct Case {
        const char* name;
        Group group;
        int victim;  // -1: the handler's own object, 1: its next sibling, 2: the group
    };
    // The group decides who resizes the items: a row or grid sets their sizes in the layout pass,
    // while under a plain parent they are resized through their anchors. There are no expectations
    // below; a case passes by getting through the layout passes, the frame and the cleanup.
    const Case cases[] = {
        {"row, own object", Group::Row, -1},   {"row, next sibling", Group::Row, 1},
        {"row, the group", Group::Row, 2},     {"grid, own object", Group::Grid, -1},
        {"grid, next sibling", Group::Grid, 1}, {"plain parent, own object", Group::None, -1},
        {"plain parent, next sibling", Group::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeBox(canvas, "group", {0, 0, 300, 100});
        if (c.group == Group::Row) group->gameObject().AddComponent<HorizontalLayoutGroup>();
        if (c.group == Group::Grid) group->gameObject().AddComponent<GridLayoutGroup>()->setCellSize({40, 40});
        std::vector<RectTransform*> items;
        for (int i = 0; i < 3; ++i) {
            RectTransform* item = MakeBox(group, "item" + std::to_string(i), {0, 0, 10, 10});
            if (c.group == Group::None) item->setAnchors({0, 0}, {1, 1});  // follows the parent's size
            item->gameObject().AddComponent<LayoutElement>()->setPreferredWidth(50);
            items.push_back(item);
        }
        auto* handler = items[0]->gameObject().AddComponent<DestroyOnResize>();
        GameObject* self = &items[0]->gameObject();
        GameObject* next = &items[1]->gameObject();
        GameObject* whole = &group->gameObject();
        // Everything is captured by value, since the handler can fire in a later rebuild. For
        // example, victim 1 in a row returns item1, which the group has still to place when
        // item0's size changes.
        handler->victim = [=] { return c.victim < 0 ? self : c.victim == 1 ? next : whole; };
        // Both Refs are made before the first rebuild because "row, the group" may destroy the
        // group there; the raw pointers must not be used after that.
        const Ref<GameObject> groupRef(whole);
        const Ref<RectTransform> groupRect(group);
        LayoutRebuilder::RebuildDirtyLayouts();  // the first placement may set it off already
        // Growing the group from 300 × 100 to 400 × 120 gives the handler another size change to
        // react to, if it is still waiting.
        if (groupRect) groupRect->setSizeDelta({400, 120});
        LayoutRebuilder::RebuildDirtyLayouts();
        Frame();
        if (groupRef) engine().DestroyImmediate(groupRef.get());
    }
}

// Canvases of equal order are listed by when they were last enabled, bottom first. Raising only
// the dialog would leave its popup behind, below Later and below its own parent.
TEST_F(UiReentry, ANestedCanvasStaysAboveItsParentWhenThatComesBack) {
    auto canvasOf = [](RectTransform* rt) { return rt->gameObject().GetComponent<Canvas>(); };
    RectTransform* dialog = MakeCanvas("Dialog", 0);
    auto* nested = dialog->gameObject().CreateChild("Popup")->AddComponent<Canvas>();
    nested->setOverrideSorting(true);  // same order as the dialog
    RectTransform* later = MakeCanvas("Later", 0);
    using List = std::vector<Canvas*>;
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(canvas), canvasOf(dialog), nested, canvasOf(later)}));
    // The second round starts with the dialog already on top and must give the same list, so
    // repeated raising does not shuffle the pair.
    for (int round = 0; round < 2; ++round) {
        canvasOf(dialog)->setEnabled(false);
        canvasOf(dialog)->setEnabled(true);  // raised: above Later, its popup with it
        EXPECT_EQ(CanvasRegistry::SortedCanvases(),
                  (List{canvasOf(canvas), canvasOf(later), canvasOf(dialog), nested}));
    }
    // Deactivating the object takes the nested canvas down as well, unlike disabling just the
    // dialog's Canvas component; the order afterwards must be the same.
    dialog->gameObject().SetActive(false);
    dialog->gameObject().SetActive(true);
    EXPECT_EQ(CanvasRegistry::SortedCanvases(), (List{canvasOf(canvas), canvasOf(later), canvasOf(dialog), nested}));
}

}  // namespace
}  // namespace cvx
