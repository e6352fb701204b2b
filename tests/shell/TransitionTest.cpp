#include "platform/engine/EngineFixture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "scenes/StartupObjects.h"
#include "scenes/TransitionLayout.h"
#include "shell/Transition.h"
#include "../platform/ui/UiFixture.h"

namespace cvx {
namespace {

class TransitionTest : public test::UiTest {
protected:
    TransitionTest() {
        layouts::RegisterTemplates();
        engine().Instantiate(layouts::kTransitionTemplate, nullptr);
        transition = &Transition::instance();
    }
    // Runs frames of `dt` until the routine ends; returns the frames it took.
    int RunToEnd(Routine routine, double dt = 1.0 / 60.0) {
        bool done = false;
        auto wrapper = [](Routine inner, bool& flag) -> Routine {
            co_await std::move(inner);
            flag = true;
        };
        transition->StartCoroutine(wrapper(std::move(routine), done));
        int frames = 0;
        while (!done && frames < 10000) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
    float alpha() const { return transition->m_group->alpha(); }
    bool canvasOn() const { return transition->m_canvas->enabled(); }

    Transition* transition;
};

TEST_F(TransitionTest, TheOverlayIsConfiguredAndOffFromCreation) {
    Frame();
    ASSERT_TRUE(transition->m_group && transition->m_canvas && transition->m_logo);
    EXPECT_FALSE(canvasOn());
    EXPECT_EQ(&Transition::instance(), transition);  // one instance, found again
}

TEST_F(TransitionTest, ShowFadesInOnGameTimeAndEndsOnRealTime) {
    Frame();
    Time::setTimeScale(0.5f);  // a slowed game clock
    const int frames = RunToEnd(transition->Show(0.25f));
    // The wait is real time: 0.25 s at 60 frames per second, not 0.5 s.
    EXPECT_NEAR(frames, 15, 1);
    EXPECT_TRUE(canvasOn());
    // The fade is game time: half way through its duration, past half alpha.
    EXPECT_GT(alpha(), 0.5f);
    EXPECT_LT(alpha(), 1.0f);
    Time::setTimeScale(1.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(TransitionTest, ShowStartsFromTransparentAndHideSwitchesTheCanvasOff) {
    Frame();
    RunToEnd(transition->Show(0.25f));
    transition->StartCoroutine(transition->Hide(0.15f));
    Frame();
    Frame();
    ASSERT_GT(alpha(), 0.0f);
    ASSERT_LT(alpha(), 1.0f);
    // A new change while the overlay is still partly visible.
    transition->StartCoroutine(transition->Show(0.25f));
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(alpha(), 1.0f);  // the earlier hide no longer pulls it down
    EXPECT_TRUE(canvasOn());          // nor switches it off
    RunToEnd(transition->Hide(0.15f));
    EXPECT_FALSE(canvasOn());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(TransitionTest, TouchesAreBlockedOnlyWhileTheOverlayShows) {
    EventSystem* events = MakeEventSystem();
    RectTransform* screen = MakeCanvas("Screen");
    Image* target = MakeImage(screen, "target", {100, 100, 200, 200});
    auto* clicks = target->gameObject().AddComponent<test::ClickRecorder>("target");
    auto tap = [&] {
        events->InjectPointerDown({150, 150});
        Frame();
        events->InjectPointerUp({150, 150});
        Frame();
    };
    Frame();
    test::Take();
    RunToEnd(transition->Show(0.25f));
    tap();
    EXPECT_TRUE(test::Take().empty());
    RunToEnd(transition->Hide(0.15f));
    tap();
    EXPECT_EQ(test::Take(), std::vector<std::string>{"target.Click"});
    (void)clicks;
}

}  // namespace
}  // namespace cvx
