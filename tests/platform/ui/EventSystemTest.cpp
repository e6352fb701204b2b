/*
 * Injects pointer and key events into an EventSystem and compares the handler calls, in order,
 * with what is expected. Handlers are mostly recorder components that append to a shared journal;
 * Take returns its entries and clears it, so an expectation covers just what was logged since the
 * last Take. An injected event waits in a queue until Frame dispatches it, which is why Down,
 * MoveTo and Up end by running one. BackKey and UnusedKeys keep their listeners outside the
 * fixture, so tests that add listeners remove them again.
 */
#include "UiFixture.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/UnusedKeys.h"
#include "platform/ui/Text.h"

namespace cvx {
namespace {

using test::ClickRecorder;
using test::DragRecorder;
using test::DropRecorder;
using test::HoverRecorder;
using test::PressRecorder;
using test::Take;
using V = std::vector<std::string>;

class EventSystemTest : public test::UiTest {
protected:
    EventSystemTest() : canvas(MakeCanvas()), events(MakeEventSystem()) { Take(); }

    // A button: press and click handlers on one object, a label on top that
    // catches the pointer but handles nothing.
    GameObject* Button(RectTransform* parent, const std::string& tag, Rect box) {
        // Both recorders sit on the image, not on the label that covers it, so a hit on the label
        // has to be passed up to its parent before a press or click is logged.
        Image* image = MakeImage(parent, tag, box);
        GameObject& go = image->gameObject();
        go.AddComponent<PressRecorder>(tag);
        go.AddComponent<ClickRecorder>(tag);
        MakeBox(image->rectTransform(), tag + "Label", {0, 0, box.width, box.height})->gameObject().AddComponent<Text>();
        return &go;
    }
    // The default id is the left mouse button; tests pass another id to act as a finger or as the
    // right button.
    void Down(Vec2 p, int id = EventSystem::kMouseLeft) {
        events->InjectPointerDown(p, id);
        Frame();
    }
    void MoveTo(Vec2 p, int id = EventSystem::kMouseLeft) {
        events->InjectPointerMove(p, id);
        Frame();
    }
    void Up(Vec2 p, int id = EventSystem::kMouseLeft) {
        events->InjectPointerUp(p, id);
        Frame();
    }

    RectTransform* canvas;
    EventSystem* events;
};

TEST_F(EventSystemTest, ATapPressesReleasesAndClicksTheButtonUnderTheLabel) {
    Button(canvas, "btn", {100, 100, 200, 50});
    events->InjectPointerDown({150, 120});
    EXPECT_TRUE(Take().empty());  // dispatched at the input stage
    Frame();
    EXPECT_EQ(Take(), (V{"btn.Down"}));
    MoveTo({155, 121});  // within the drag threshold, and no drag handler anyway
    Up({156, 122});
    EXPECT_EQ(Take(), (V{"btn.Up", "btn.Click"}));
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

// A click needs the release to land on the object that was pressed. The first release is over b,
// which hears nothing, and the second is at 500,500, outside both buttons; a gets its Up both
// times.
TEST_F(EventSystemTest, APressThatEndsElsewhereDoesNotClick) {
    Button(canvas, "a", {0, 0, 100, 100});
    Button(canvas, "b", {200, 0, 100, 100});
    Down({50, 50});
    MoveTo({250, 50});  // the press keeps its handler wherever the pointer goes
    Up({250, 50});
    EXPECT_EQ(Take(), (V{"a.Down", "a.Up"}));
    Down({50, 50});
    Up({500, 500});
    EXPECT_EQ(Take(), (V{"a.Down", "a.Up"}));
}

// The cell has no drag handler, so the scroll object above it takes the drag. Once the move passes
// the threshold the cell gets its Up early, between BeginDrag and the first Drag, and loses the
// press; that is why the last release logs neither Up nor Click for it.
TEST_F(EventSystemTest, ADragAboveThePressHandlerTakesThePressOver) {
    Image* scroll = MakeImage(canvas, "scroll", {0, 0, 500, 500});
    auto* drag = scroll->gameObject().AddComponent<DragRecorder>("scroll");
    Button(scroll->rectTransform(), "cell", {100, 100, 100, 100});
    Down({150, 150});
    MoveTo({155, 150});  // 5 px: under the threshold
    EXPECT_EQ(Take(), (V{"cell.Down"}));
    MoveTo({161, 150});  // 11 px
    EXPECT_EQ(Take(), (V{"scroll.BeginDrag", "cell.Up", "scroll.Drag"}));
    MoveTo({300, 150});
    EXPECT_EQ(Take(), (V{"scroll.Drag"}));
    test::ExpectNear(drag->lastPosition, {300, 150});
    Up({150, 150});  // back over the cell: still no click
    EXPECT_EQ(Take(), (V{"scroll.EndDrag"}));
}

// Handles press, click and drag in one component, so the journal shows how these calls interleave
// when no other object takes part.
struct Everything : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
                    IDragHandler, IEndDragHandler {
    void OnPointerDown(PointerEventData&) override { test::Log("all", "Down"); }
    void OnPointerUp(PointerEventData&) override { test::Log("all", "Up"); }
    void OnPointerClick(PointerEventData&) override { test::Log("all", "Click"); }
    void OnBeginDrag(PointerEventData&) override { test::Log("all", "BeginDrag"); }
    void OnDrag(PointerEventData&) override { test::Log("all", "Drag"); }
    void OnEndDrag(PointerEventData&) override { test::Log("all", "EndDrag"); }
};

TEST_F(EventSystemTest, ADragOnThePressHandlerItselfKeepsThePress) {
    MakeImage(canvas, "all", {0, 0, 500, 500})->gameObject().AddComponent<Everything>();
    Down({100, 100});
    MoveTo({130, 100});
    Up({140, 100});
    // Released over it: up, click, end drag (the handler decides what a
    // click after a drag means).
    EXPECT_EQ(Take(), (V{"all.Down", "all.BeginDrag", "all.Drag", "all.Up", "all.Click", "all.EndDrag"}));
}

TEST_F(EventSystemTest, ReleaseOrderIsUpClickDropEndDrag) {
    Image* source = MakeImage(canvas, "source", {0, 0, 100, 100});
    source->gameObject().AddComponent<DragRecorder>("source");
    source->gameObject().AddComponent<PressRecorder>("source");
    Image* target = MakeImage(canvas, "target", {300, 0, 100, 100});
    target->gameObject().AddComponent<DropRecorder>("target");
    // The drop goes to the nearest drop handler above what is hit.
    MakeImage(target->rectTransform(), "targetIcon", {10, 10, 20, 20});
    Down({50, 50});
    // The first move starts the drag and also delivers a Drag, so two moves give two Drags. Point
    // 315,15 lies on the icon (x 310 to 330, y 10 to 30), which has no drop handler, so the drop
    // goes to its parent.
    MoveTo({200, 50});
    MoveTo({315, 15});
    Up({315, 15});
    EXPECT_EQ(Take(), (V{"source.Down", "source.BeginDrag", "source.Drag", "source.Drag", "source.Up", "target.Drop",
                         "source.EndDrag"}));
    // Without a drag there is no drop.
    Down({50, 50});
    // The pointer jumps to the target in the release itself; with no move before it, no drag
    // begins.
    Up({315, 15});
    EXPECT_EQ(Take(), (V{"source.Down", "source.Up"}));
}

TEST_F(EventSystemTest, TheDragThresholdScalesWithTheDensity) {
    MakeImage(canvas, "d", {0, 0, 500, 500})->gameObject().AddComponent<DragRecorder>("d");
    Screen::SetDpi(192);
    EXPECT_FLOAT_EQ(events->dragThresholdPixels(), 20);
    Down({100, 100});
    MoveTo({115, 100});
    EXPECT_TRUE(Take().empty());
    // Exactly 20 px from the press: reaching the threshold is enough, it need not be exceeded.
    MoveTo({100, 120});  // measured from the press position
    EXPECT_EQ(Take(), (V{"d.BeginDrag", "d.Drag"}));
    Up({100, 120});
    Take();
    events->setPixelDragThreshold(0);
    Down({100, 100});
    MoveTo({100.5f, 100});
    EXPECT_EQ(Take(), (V{"d.BeginDrag", "d.Drag"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredObject) {
    Image* panel = MakeImage(canvas, "panel", {0, 0, 200, 200});
    // The second argument makes the panel log Move as well; icon and other log only Enter and
    // Exit.
    panel->gameObject().AddComponent<HoverRecorder>("panel", true);
    Image* icon = MakeImage(panel->rectTransform(), "icon", {10, 10, 20, 20});
    icon->gameObject().AddComponent<HoverRecorder>("icon");
    Image* other = MakeImage(canvas, "other", {300, 0, 100, 100});
    other->gameObject().AddComponent<HoverRecorder>("other");

    MoveTo({100, 100});
    EXPECT_EQ(Take(), (V{"panel.Enter", "panel.Move"}));
    MoveTo({15, 15});  // into the child: the panel stays hovered
    EXPECT_EQ(Take(), (V{"icon.Enter", "panel.Move"}));
    // Exits run from the inner object outwards and come before the new object's Enter.
    MoveTo({350, 50});
    EXPECT_EQ(Take(), (V{"icon.Exit", "panel.Exit", "other.Enter"}));
    // A press does not hold the hover: it follows the pointer.
    Down({350, 50});
    MoveTo({100, 100});
    EXPECT_EQ(Take(), (V{"other.Exit", "panel.Enter", "panel.Move"}));
    Up({100, 100});
    events->InjectPointerLeave();
    Frame();
    EXPECT_EQ(Take(), (V{"panel.Exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ATouchHoversOnlyWhileItIsDown) {
    Image* panel = MakeImage(canvas, "panel", {0, 0, 200, 200});
    panel->gameObject().AddComponent<HoverRecorder>("panel");
    panel->gameObject().AddComponent<PressRecorder>("panel");
    // Id 0 acts as a finger. It hovers over nothing before it touches, so Enter comes with the
    // press, ahead of Down, and Exit follows Up.
    Down({100, 100}, 0);
    Up({100, 100}, 0);
    EXPECT_EQ(Take(), (V{"panel.Enter", "panel.Down", "panel.Up", "panel.Exit"}));
    MoveTo({100, 100}, 0);  // a touch that is not down does not exist
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, HandlersDestroyedDuringAPressHearNothingMore) {
    // Destroy is deferred while DestroyImmediate acts at once. The first half of the test uses the
    // former during a press, the second half the latter during a drag.
    GameObject* btn = Button(canvas, "btn", {0, 0, 100, 100});
    Down({50, 50});
    engine().Destroy(btn);
    Frame();  // the destroy takes effect at the end of this frame
    Up({50, 50});
    EXPECT_EQ(Take(), (V{"btn.Down"}));

    Image* scroll = MakeImage(canvas, "scroll", {0, 0, 500, 500});
    scroll->gameObject().AddComponent<DragRecorder>("scroll");
    // A Ref turns false once its object is destroyed, so the check below shows that the cell went
    // with its parent; a plain pointer would dangle.
    const Ref<GameObject> cell = Button(scroll->rectTransform(), "cell", {0, 0, 100, 100});
    Down({50, 50});
    MoveTo({80, 50});
    EXPECT_EQ(Take(), (V{"cell.Down", "scroll.BeginDrag", "cell.Up", "scroll.Drag"}));
    engine().DestroyImmediate(&scroll->gameObject());
    EXPECT_FALSE(cell);
    MoveTo({90, 50});
    Up({90, 50});
    EXPECT_TRUE(Take().empty());
}

// The component is gone when DestroyImmediate returns, so OnPointerDown must not touch a member
// after it. OnPointerUp logs so that a release still sent to the destroyed object would show in
// the journal.
struct SelfDestroyingButton : Component, IPointerDownHandler, IPointerUpHandler {
    void OnPointerDown(PointerEventData&) override { Engine::Instance().DestroyImmediate(&gameObject()); }
    void OnPointerUp(PointerEventData&) override { test::Log("self", "Up"); }
};

TEST_F(EventSystemTest, AHandlerMayDestroyItsOwnObjectAtOnce) {
    Image* img = MakeImage(canvas, "self", {0, 0, 100, 100});
    img->gameObject().AddComponent<HoverRecorder>("self");
    img->gameObject().AddComponent<SelfDestroyingButton>();
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(Take(), (V{"self.Enter"}));
    MoveTo({60, 60});
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ClicksCountAndMouseButtonsArePointersOfTheirOwn) {
    GameObject* btn = Button(canvas, "btn", {0, 0, 100, 100});
    auto* clicks = btn->GetComponent<ClickRecorder>();
    Down({50, 50});
    Up({50, 50});
    // The second click follows without advancing the clock, so the count reaches 2; the gap of 0.5
    // seconds below starts it again at 1.
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(clicks->lastClickCount, 2);
    clock->Advance(0.5);
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(clicks->lastClickCount, 1);
    Take();

    // The right button presses while the left one is held.
    Down({50, 50});
    // The right button has a press of its own: its Up and Click arrive while the left one is still
    // held, and the left one gets its own pair afterwards.
    Down({50, 50}, EventSystem::kMouseRight);
    Up({50, 50}, EventSystem::kMouseRight);
    EXPECT_EQ(clicks->lastButton, PointerButton::Right);
    Up({50, 50});
    EXPECT_EQ(clicks->lastButton, PointerButton::Left);
    EXPECT_EQ(Take(), (V{"btn.Down", "btn.Down", "btn.Up", "btn.Click", "btn.Up", "btn.Click"}));
}

// Shares ownership of the event, which keeps it alive after the callback returns.
struct Follower : Component, IBeginDragHandler, IDragHandler {
    void OnBeginDrag(PointerEventData& e) override { kept = e.shared_from_this(); }
    void OnDrag(PointerEventData&) override {}
    std::shared_ptr<PointerEventData> kept;
};

TEST_F(EventSystemTest, AKeptEventFollowsItsPointer) {
    auto* follower = MakeImage(canvas, "f", {0, 0, 500, 500})->gameObject().AddComponent<Follower>();
    Down({10, 10});
    MoveTo({50, 10});
    ASSERT_TRUE(follower->kept);
    // kept is the pointer's live event, not a snapshot from BeginDrag: this later move changes its
    // position, while the press position stays at 10,10.
    MoveTo({70, 30});
    test::ExpectNear(follower->kept->position, {70, 30});
    test::ExpectNear(follower->kept->pressPosition, {10, 10});
    EXPECT_TRUE(follower->kept->dragging);
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(*follower->kept, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "f");
}

// Logs the key first, then marks it used if useEscape is set, whatever the key is; the test of
// unused keys relies on that with R.
struct KeyTaker : Component, IKeyHandler {
    void OnKey(KeyEventData& e) override {
        test::Log("keys", e.key.c_str());
        if (useEscape) e.Use();
    }
    bool useEscape = false;
};

TEST_F(EventSystemTest, EscapeIsTheBackKeyUnlessTheSelectedObjectUsesIt) {
    int backs = 0;
    const auto id = BackKey::AddListener([&] { ++backs; });
    events->InjectKey("Escape");
    events->InjectKey("A");
    Frame();
    EXPECT_EQ(backs, 1);
    auto* taker = MakeBox(canvas, "input", {0, 0, 10, 10})->gameObject().AddComponent<KeyTaker>();
    // The selected object now sees Escape as well. As long as it does not call Use, the back
    // listener still hears the key, so the count goes from 1 to 2; once it does, the count stays
    // at 2.
    events->SetSelectedGameObject(&taker->gameObject());
    events->InjectKey("Escape");
    Frame();
    EXPECT_EQ(backs, 2);
    taker->useEscape = true;
    events->InjectKey("Escape");
    Frame();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(Take(), (V{"keys.Escape", "keys.Escape"}));
    BackKey::RemoveListener(id);
    events->InjectKey("Escape");
    events->SetSelectedGameObject(nullptr);
    Frame();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(BackKey::listenerCount(), 0u);
}

TEST_F(EventSystemTest, KeysNobodyUsedAndEveryReleaseReachTheScreen) {
    std::vector<std::string> heard;
    const auto record = [&](const KeyEventData& k) {
        heard.push_back((k.released ? "up " : k.repeat ? "again " : "down ") + k.key);
    };
    const auto id = UnusedKeys::AddListener(record);
    const auto release = UnusedKeys::AddReleaseListener(record);
    int backs = 0;
    const auto back = BackKey::AddListener([&] { ++backs; });
    events->InjectKey("R");
    events->InjectKey("R", KeyModNone, true);
    events->InjectKeyUp("R");
    events->InjectKey("Escape");  // the back key, not a screen key
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down R", "again R", "up R"}));
    EXPECT_EQ(backs, 1);

    // A selected object that uses a key keeps it from the screen, but not its release.
    heard.clear();
    auto* taker = MakeBox(canvas, "input", {0, 0, 10, 10})->gameObject().AddComponent<KeyTaker>();
    taker->useEscape = true;  // uses every key
    events->SetSelectedGameObject(&taker->gameObject());
    events->InjectKey("R");
    events->InjectKeyUp("R");
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"up R"}));
    Take();
    UnusedKeys::RemoveListener(id);
    UnusedKeys::RemoveReleaseListener(release);
    BackKey::RemoveListener(back);
    EXPECT_EQ(UnusedKeys::listenerCount(), 0u);
    EXPECT_EQ(UnusedKeys::releaseListenerCount(), 0u);
}

TEST_F(EventSystemTest, BackKeyListenersMayComeAndGoDuringABroadcast) {
    std::vector<int> heard;
    std::vector<BackKey::Id> ids;
    // Declared ahead of the first listener, which captures it by reference and reads the id
    // assigned only after that listener was added.
    BackKey::Id second = 0;
    ids.push_back(BackKey::AddListener([&] {
        heard.push_back(1);
        BackKey::RemoveListener(second);
        if (ids.size() < 3) ids.push_back(BackKey::AddListener([&] { heard.push_back(3); }));
    }));
    second = BackKey::AddListener([&] { heard.push_back(2); });
    ids.push_back(second);
    // First round: 1 is recorded, the second listener is removed and a third is added but not yet
    // called. Second round: ids already has three entries, so nothing is added, and 1 and 3 are
    // recorded.
    BackKey::Broadcast();
    EXPECT_EQ(heard, (std::vector<int>{1}));  // removed before its turn; the new one waits
    BackKey::Broadcast();
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 3}));
    // ids still holds the id of the second listener, which is already removed, so removing an id
    // again must do no harm.
    for (const BackKey::Id id : ids) BackKey::RemoveListener(id);
    EXPECT_EQ(BackKey::listenerCount(), 0u);
}

TEST_F(EventSystemTest, ADisabledEventSystemDispatchesNothing) {
    Button(canvas, "btn", {0, 0, 100, 100});
    events->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    // Injected while the system is disabled, the press stays queued instead of being dropped, so
    // one frame after enabling delivers btn.Down and the release can still click.
    Down({50, 50});
    EXPECT_TRUE(Take().empty());
    events->setEnabled(true);
    EXPECT_EQ(EventSystem::current(), events);
    Frame();  // the queued press
    Up({50, 50});
    EXPECT_EQ(Take(), (V{"btn.Down", "btn.Up", "btn.Click"}));
}

}  // namespace
}  // namespace cvx
