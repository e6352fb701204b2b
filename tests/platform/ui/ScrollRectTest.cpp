#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

namespace cvx {
namespace {

class ScrollRectTest : public test::UiTest {
protected:
    ScrollRectTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {
        // A 200 × 200 viewport at (100, 100); the content hangs from its top.
        Image* view = MakeImage(canvas, "viewport", {100, 100, 200, 200});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = view->rectTransform()->gameObject().CreateChild("content")->AddComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({0, 1000});
        scroll->setContent(content);
        scroll->setHorizontal(false);
        scroll->setMovementType(ScrollRect::MovementType::Clamped);
        scroll->setInertia(false);
    }
    void DragBy(float dy, int steps = 1) {
        events->InjectPointerDown({200, 200});
        Frame();
        events->InjectPointerMove({200, 215});  // past the threshold: the drag starts here
        Frame();
        for (int i = 1; i <= steps; ++i) {
            events->InjectPointerMove({200, 215 + dy * static_cast<float>(i) / static_cast<float>(steps)});
            Frame();
        }
        events->InjectPointerUp({200, 215 + dy});
        Frame();
    }

    RectTransform* canvas;
    EventSystem* events;
    ScrollRect* scroll;
    RectTransform* content;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsEnds) {
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    DragBy(100);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.875f);
    DragBy(-500);  // past the top: clamped
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    DragBy(5000);  // past the bottom
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);  // horizontal scrolling is off
}

TEST_F(ScrollRectTest, NormalizedPositionRoundTripsAndNeverDividesByZero) {
    int changes = 0;
    scroll->onValueChanged.Add([&](Vec2) { ++changes; });
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    Frame();
    EXPECT_EQ(changes, 1);
    Frame();
    EXPECT_EQ(changes, 1);  // nothing moved

    // Content no taller than the view: nothing to scroll, no NaN.
    content->setSizeDelta({0, 150});
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);  // at rest at its top
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    content->setSizeDelta({0, 200});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    content->setSizeDelta({0, 0});
    const Vec2 n = scroll->normalizedPosition();
    EXPECT_TRUE(test::Finite(n));
    scroll->setNormalizedPosition({std::nanf(""), 1});
    EXPECT_TRUE(test::Finite(content->anchoredPosition()));
    scroll->setContent(nullptr);
    EXPECT_TRUE(test::Finite(scroll->normalizedPosition()));
}

TEST_F(ScrollRectTest, ElasticEndsSpringBackAndInertiaCarriesOn) {
    scroll->setMovementType(ScrollRect::MovementType::Elastic);
    DragBy(-120);  // pulled down past the top: it gives less than the finger moved
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -120);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

    scroll->setInertia(true);
    DragBy(300, 5);  // 60 px per frame at 60 frames per second
    const float released = content->anchoredPosition().y;
    Frame();
    const float after = content->anchoredPosition().y;
    EXPECT_GT(after, released);
    EXPECT_GT(scroll->velocity().y, 0);
    for (int i = 0; i < 600 && scroll->velocity().y != 0; ++i) Frame();
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);  // it comes to rest
    EXPECT_LE(content->anchoredPosition().y, 800.5f);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheWayItTurns) {
    scroll->setScrollSensitivity(10);
    scroll->setVerticalNormalizedPosition(0.5f);
    const float y = content->anchoredPosition().y;
    events->InjectScroll({200, 200}, {0, 1});  // away from the user: show what is above
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, y - 10);
    events->InjectScroll({200, 200}, {0, -3});
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, y + 20);
    events->InjectScroll({5, 5}, {0, -3});  // not over the view
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, y + 20);
}

}  // namespace
}  // namespace cvx
