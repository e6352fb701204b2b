#include "platform/ui/UiFixture.h"
#include "ui/DraggableUI.h"
#include "ui/DroppableUI.h"

namespace cvx {
namespace {

using test::Take;
using V = std::vector<std::string>;

// A receiver with a say on drops.
struct TestReceiver : Component, IDraggableReceiver {
    TestReceiver(std::string t, bool a) : tag(std::move(t)), accept(a) {}
    bool OnDraggableWantsToDrop(GameObject*, Vec2) override {
        test::Log(tag, "WantsToDrop");
        return accept;
    }
    void OnDraggableAbove(GameObject*, Vec2) override { test::Log(tag, "Above"); }
    void OnDraggableLeft(GameObject*) override { test::Log(tag, "Left"); }
    std::string tag;
    bool accept;
};

class DragAndDropTest : public test::UiTest {
protected:
    DragAndDropTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {}

    // Stacked boxes at one column, first listed in front.
    std::vector<GameObject*> Column(float x, size_t count) {
        std::vector<GameObject*> front(count);
        for (size_t i = count; i-- > 0;)  // later siblings draw in front
            front[i] = &MakeImage(canvas, "box" + std::to_string(i), {x, 100, 100, 100})->gameObject();
        return front;
    }
    static PointerEventData At(Vec2 p) {
        PointerEventData e;
        e.position = p;
        return e;
    }

    RectTransform* canvas;
    EventSystem* events;
};

TEST_F(DragAndDropTest, FindDragReceiverTakesTheFirstEnabledReceiverUnderThePointer) {
    // Column 0: a decoration over a receiver.
    auto c0 = Column(0, 2);
    auto* r0 = c0[1]->AddComponent<TestReceiver>("r0", true);
    // Column 1: a disabled receiver over an enabled one.
    auto c1 = Column(200, 2);
    c1[0]->AddComponent<TestReceiver>("off", true)->setEnabled(false);
    auto* r1 = c1[1]->AddComponent<TestReceiver>("r1", true);
    // Column 2: an object whose first receiver is disabled: its second is not looked at.
    auto c2 = Column(400, 2);
    c2[0]->AddComponent<TestReceiver>("off", true)->setEnabled(false);
    c2[0]->AddComponent<TestReceiver>("second", true);
    auto* r2 = c2[1]->AddComponent<TestReceiver>("r2", true);
    // Column 3: a refusing receiver in front of a plain drop target.
    auto c3 = Column(600, 2);
    auto* refusing = c3[0]->AddComponent<TestReceiver>("refusing", false);
    c3[1]->AddComponent<DroppableUI>();
    // Column 4: a plain drop target.
    auto* plain = Column(800, 1)[0]->AddComponent<DroppableUI>();

    struct Case {
        Vec2 at;
        IDraggableReceiver* expected;
    } cases[] = {{{50, 150}, r0},       {{250, 150}, r1}, {{450, 150}, r2},
                 {{650, 150}, refusing}, {{850, 150}, plain}, {{1500, 900}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x);
        EXPECT_EQ(DroppableUI::FindDragReceiver(At(c.at)), c.expected);
    }
    EXPECT_FALSE(refusing->OnDraggableWantsToDrop(nullptr, {650, 150}));
}

TEST_F(DragAndDropTest, ADropTargetTakesEverythingAndShowsItsIndicatorWhileHovered) {
    GameObject& dragged = *canvas->gameObject().CreateChild("dragged");
    for (const bool withIndicator : {true, false}) {
        SCOPED_TRACE(withIndicator ? "with indicator" : "without indicator");
        auto* target = MakeImage(canvas, "target", {0, 0, 10, 10})->gameObject().AddComponent<DroppableUI>();
        GameObject* indicator = nullptr;
        if (withIndicator) {
            indicator = target->gameObject().CreateChild("indicator");
            indicator->SetActive(false);
            target->_dropIndicator = indicator;
        }
        std::vector<GameObject*> drops;
        target->onDraggableWantsToDrop.Subscribe([&](GameObject* d) { drops.push_back(d); });
        const auto shown = [&] { return indicator && indicator->activeSelf(); };

        target->OnDraggableAbove(&dragged, {5, 5});
        EXPECT_EQ(shown(), withIndicator);
        target->OnDraggableLeft(&dragged);
        EXPECT_FALSE(shown());
        target->OnDraggableAbove(&dragged, {5, 5});
        EXPECT_TRUE(target->OnDraggableWantsToDrop(&dragged, {5, 5}));
        EXPECT_FALSE(shown());
        EXPECT_EQ(drops, std::vector<GameObject*>{&dragged});
    }
}

TEST_F(DragAndDropTest, ADraggableFollowsTheFingerAndReportsEachChangeOfTarget) {
    Image* card = MakeImage(canvas, "card", {100, 100, 40, 40});
    card->rectTransform()->setPivot({0.5f, 0.5f});
    card->rectTransform()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});  // anchors elsewhere than the pivot
    card->rectTransform()->setPosition({120, 120});
    auto* draggable = card->gameObject().AddComponent<DraggableUI>();
    draggable->screenOffset = {0, 60};  // beside the finger, out of the way
    auto* a = MakeImage(canvas, "a", {400, 100, 200, 200})->gameObject().AddComponent<DroppableUI>();
    GameObject& bObject = MakeImage(canvas, "b", {700, 100, 200, 200})->gameObject();
    auto* b = bObject.AddComponent<DroppableUI>();
    std::vector<DroppableUI*> reported;
    draggable->OnDroppableChanged.Subscribe([&](DraggableUI* d, DroppableUI* t) {
        EXPECT_EQ(d, draggable);
        reported.push_back(t);
    });
    events->InjectPointerDown({110, 110});
    Frame();
    EXPECT_FALSE(draggable->CanDrop());  // no drag event yet

    struct Step {
        Vec2 to;
        std::vector<DroppableUI*> reportedSoFar;
        bool canDrop;
    } steps[] = {
        {{110, 140}, {}, false},            // past the threshold, over nothing
        {{450, 150}, {a}, true},            // onto a
        {{480, 160}, {a}, true},            // within a: no new report
        {{750, 150}, {a, b}, true},         // onto b
        {{1500, 900}, {a, b, nullptr}, false},  // off every target
        {{760, 150}, {a, b, nullptr, b}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.to.x << "," << s.to.y);
        events->InjectPointerMove(s.to);
        Frame();
        EXPECT_EQ(reported, s.reportedSoFar);
        EXPECT_EQ(draggable->CanDrop(), s.canDrop);
        test::ExpectNear(card->rectTransform()->position(), s.to + draggable->screenOffset);
    }

    // The target goes away under the finger: read as none, never dangling.
    engine().DestroyImmediate(&bObject);
    EXPECT_EQ(draggable->lastDroppableUI(), nullptr);
    EXPECT_FALSE(draggable->CanDrop());
    events->InjectPointerMove({765, 150});
    Frame();
    EXPECT_EQ(reported.size(), 4u);  // none is what it already had

    events->InjectPointerUp({765, 150});
    Frame();
    EXPECT_FALSE(draggable->CanDrop());
    EXPECT_EQ(draggable->lastDroppableUI(), nullptr);
}

}  // namespace
}  // namespace cvx
