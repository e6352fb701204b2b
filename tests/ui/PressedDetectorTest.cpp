/*
 * Plays pointer gestures on a stack of overlapping elements and compares a journal of events with
 * the expected one. Recorders and subscribed callbacks write "name.Event" entries, and Take hands
 * them over and empties the journal, so each check sees only what happened since the last.
 * Together the tests fix who receives a tap, a long press and a drag, and how a draggable attached
 * during a long press takes the drag away from the scroll recorder.
 */
#include <algorithm>

#include "platform/ui/UiFixture.h"
#include "ui/DraggableUI.h"
#include "ui/PressedDetector.h"

namespace cvx {
namespace {

using test::ClickRecorder;
using test::DragRecorder;
using test::Take;
using V = std::vector<std::string>;

// A button under two stacked detectors; the top one passes unused drags
// to a recorder that stands in for the scroll view behind.
class PressedDetectorTest : public test::UiTest {
protected:
    PressedDetectorTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {
        GameObject& button = MakeImage(canvas, "button", {100, 100, 200, 200})->gameObject();
        button.AddComponent<ClickRecorder>("button");
        // Sits on the same object as the working recorder, so an event that reached a disabled
        // handler would show up as an extra entry.
        button.AddComponent<ClickRecorder>("disabled")->setEnabled(false);
        lower = MakeImage(canvas, "lower", {100, 100, 200, 200})->gameObject().AddComponent<PressedDetector>();
        // Logs under its own name, so a press that leaked through the top detector would appear in
        // the journal.
        lower->onPressed.Subscribe([](PressedDetector*, Vec2) { test::Log("lower", "Pressed"); });
        top = MakeImage(canvas, "top", {100, 100, 200, 200})->gameObject().AddComponent<PressedDetector>();
        top->propagateUnusedEventsTo = canvas->gameObject().CreateChild("scroll")->AddComponent<DragRecorder>("scroll");
        top->onPressed.Subscribe([this](PressedDetector* d, Vec2 at) {
            EXPECT_EQ(d, top);
            pressedAt = at;
            test::Log("top", "Pressed");
        });
        top->onStopped.Subscribe([](PressedDetector*) { test::Log("top", "Stopped"); });
        Frame();  // the first frame has no frame time
        // Throws away whatever the setup logged, so each test starts with an empty journal.
        Take();
    }
    // Takes the injecting method as a member pointer, so one helper serves down, move and up. The
    // frame that follows lets the event system act on the event before the test looks.
    void Inject(void (EventSystem::*what)(Vec2, int), Vec2 p, double dt = 1.0 / 60.0) {
        (events->*what)(p, EventSystem::kMouseLeft);
        Frame(dt);
    }
    static size_t CountOf(const V& journal, const std::string& entry) {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
    }

    RectTransform* canvas;
    EventSystem* events;
    PressedDetector* lower;
    PressedDetector* top;
    Vec2 pressedAt;
};

TEST_F(PressedDetectorTest, FiresOnceWhenTheHeldTimeExceedsTheMinimum) {
    struct Case {
        float minDuration;
        // With a minimum of 0.5 and frames of 0.125, four frames make exactly 0.5, which does not
        // exceed it; the fifth makes 0.625 and fires. The times are sums of powers of two, so
        // these comparisons have no rounding error. A minimum of 0 fires in the frame of the
        // press.
        double frameTime;
        int framesUntilFired;  // counting the frame of the press
    } cases[] = {{0.5f, 0.125, 5}, {0.5f, 0.25, 3}, {0.25f, 0.0625, 5}, {0, 0.125, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDuration << ", frame " << c.frameTime);
        top->m_minTouchDuration = c.minDuration;
        Inject(&EventSystem::InjectPointerDown, {150, 160}, c.frameTime);
        // The journal is checked before each further frame, so firing even one frame early is
        // caught and its frame number reported.
        for (int f = 1; f < c.framesUntilFired; ++f) {
            EXPECT_EQ(Take(), V{}) << "fired early, at frame " << f;
            Frame(c.frameTime);
        }
        EXPECT_EQ(Take(), V{"top.Pressed"});
        test::ExpectNear(pressedAt, {150, 160});
        for (int f = 0; f < 40; ++f) Frame(c.frameTime);
        EXPECT_EQ(Take(), V{});  // held on: never again
        Inject(&EventSystem::InjectPointerUp, {150, 160});
        // Drops what the release logged, so that it does not count as early firing in the next
        // case.
        Take();
    }
}

TEST_F(PressedDetectorTest, TapsReachTheButtonBelowAndDragsCancelThePress) {
    // A long press does not swallow the click, but a drag cancels both the press and the click. No
    // case expects "top.Stopped", since no draggable is attached here.
    struct Case {
        const char* name;
        Vec2 moveBy;     // before the long-press time is up
        double holdFor;  // seconds after the move
        V expected;
    } cases[] = {
        {"tap", {0, 0}, 0.1, {"button.Click"}},
        {"long press, then release", {0, 0}, 1.0, {"top.Pressed", "button.Click"}},
        {"a wobble within the drag threshold", {5, 4}, 1.0, {"top.Pressed", "button.Click"}},
        {"a drag", {0, 20}, 1.0, {"scroll.BeginDrag", "scroll.Drag", "scroll.EndDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 start{150, 150};
        Inject(&EventSystem::InjectPointerDown, start);
        // A case without movement sends no move event at all, rather than one of zero length.
        if (c.moveBy != Vec2{}) Inject(&EventSystem::InjectPointerMove, start + c.moveBy);
        for (double t = 0; t < c.holdFor; t += 0.05) Frame(0.05);
        Inject(&EventSystem::InjectPointerUp, start + c.moveBy);
        EXPECT_EQ(Take(), c.expected);  // never the disabled handler, never the lower detector
        EXPECT_FALSE(top->isDown());
    }
}

TEST_F(PressedDetectorTest, ALongPressHandsTheDragToTheAttachedDraggable) {
    Image* card = MakeImage(canvas, "card", {1000, 600, 40, 40});
    // A centred pivot makes position() the middle of the card, which can then be compared directly
    // with the pointer.
    card->rectTransform()->setPivot({0.5f, 0.5f});
    auto* draggable = card->gameObject().AddComponent<DraggableUI>();
    GameObject& trash = MakeImage(canvas, "trash", {1200, 100, 200, 200})->gameObject();
    auto* target = trash.AddComponent<DroppableUI>();
    std::vector<DroppableUI*> targets;
    draggable->OnDroppableChanged.Subscribe([&](DraggableUI*, DroppableUI* d) { targets.push_back(d); });
    // Attaches the draggable from within the press callback, while the finger is still down, so
    // the same gesture can go on as a drag of the card.
    top->onPressed.Subscribe([&](PressedDetector* d, Vec2) { d->setDraggable(draggable); });

    Inject(&EventSystem::InjectPointerDown, {150, 150});
    for (int f = 0; f < 40; ++f) Frame();
    EXPECT_EQ(Take(), V{"top.Pressed"});
    Inject(&EventSystem::InjectPointerMove, {150, 180});
    test::ExpectNear(card->rectTransform()->position(), {150, 180});  // the card follows the finger
    // The middle of the trash, which spans 1200 to 1400 across and 100 to 300 up, so the card is
    // over a drop target.
    Inject(&EventSystem::InjectPointerMove, {1300, 200});
    EXPECT_TRUE(draggable->CanDrop());
    Inject(&EventSystem::InjectPointerUp, {1300, 200});
    const V journal = Take();
    EXPECT_EQ(CountOf(journal, "top.Stopped"), 1u);
    EXPECT_EQ(CountOf(journal, "scroll.BeginDrag") + CountOf(journal, "scroll.Drag"), 0u);
    EXPECT_EQ(CountOf(journal, "button.Click"), 0u);
    // Exactly one change is reported, on entering the target; the release does not add a second
    // one with null.
    EXPECT_EQ(targets, (std::vector<DroppableUI*>{target}));
    EXPECT_FALSE(draggable->CanDrop());

    // The attachment ended with the release: a plain drag scrolls again
    // and stops nothing.
    Inject(&EventSystem::InjectPointerDown, {150, 150});
    Inject(&EventSystem::InjectPointerMove, {150, 200});
    Inject(&EventSystem::InjectPointerUp, {150, 200});
    EXPECT_EQ(Take(), (V{"scroll.BeginDrag", "scroll.Drag", "scroll.EndDrag"}));
}

TEST_F(PressedDetectorTest, ADraggableDestroyedDuringTheGestureIsForgotten) {
    auto* draggable = MakeImage(canvas, "card", {1000, 600, 40, 40})->gameObject().AddComponent<DraggableUI>();
    top->onPressed.Subscribe([&](PressedDetector* d, Vec2) { d->setDraggable(draggable); });
    Inject(&EventSystem::InjectPointerDown, {150, 150});
    for (int f = 0; f < 40; ++f) Frame();
    // Destroyed after the press attached it and before any move, so the detector has to notice the
    // loss when the drag begins.
    engine().DestroyImmediate(&draggable->gameObject());
    Inject(&EventSystem::InjectPointerMove, {150, 200});
    Inject(&EventSystem::InjectPointerUp, {150, 200});
    // With the draggable gone the drag goes where unused drags go; no stop is reported.
    EXPECT_EQ(Take(), (V{"top.Pressed", "scroll.BeginDrag", "scroll.Drag", "scroll.EndDrag"}));
}

}  // namespace
}  // namespace cvx
