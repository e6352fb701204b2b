/*
 * Checks when coroutines resume, how one waits for another, and what stops them. Each test starts
 * a body on a host component and then drives it with Frame, whose argument is the time step in
 * seconds, comparing a log or a counter after the steps. A body runs to its first wait inside
 * StartCoroutine; after that it moves on only while frames are stepped.
 */
#include "EngineFixture.h"

namespace cvx {
namespace {

class Routines : public test::EngineTest {
protected:
    struct Host : Component {};
    // This initializer runs after the base constructor has reset the engine, so the host belongs
    // to the fresh scene.
    Host* host = engine().activeScene().CreateGameObject("Host")->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(Routines, WaitsInFramesGameTimeRealTimeAndConditions) {
    bool ready = false;
    // The lambda stays a named local because the coroutine reaches its captures through the lambda
    // object, which must outlive every resume.
    auto body = [&]() -> Routine {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("frame");
        co_await Seconds(0.5);
        log.push_back("game");
        co_await RealSeconds(0.5);
        log.push_back("real");
        co_await Until([&] { return ready; });
        log.push_back("ready");
    };
    RoutineHandle h = host->StartCoroutine(body());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // ran to its first wait at once
    Frame(0.1);
    EXPECT_EQ(log.back(), "frame");
    // The half-second wait began in the previous frame: 0.3 is too little, and the next 0.3 makes
    // 0.6 and ends it.
    Frame(0.3);
    EXPECT_EQ(log.back(), "frame");
    Frame(0.3);
    EXPECT_EQ(log.back(), "game");
    // A stopped game clock does not hold back a real-time wait.
    Time::setTimeScale(0);
    Frame(0.3);
    EXPECT_EQ(log.back(), "game");
    Frame(0.3);
    EXPECT_EQ(log.back(), "real");
    Time::setTimeScale(1);
    Frame();
    EXPECT_TRUE(h.running());
    ready = true;
    Frame();
    EXPECT_EQ(log.back(), "ready");
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
    auto child = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("child done");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        log.push_back("parent after child");
    };
    host->StartCoroutine(parent());
    Frame();
    EXPECT_TRUE(log.empty());
    // The child needs two frames. The third leaves room for the parent to resume a frame after the
    // child ends, so that detail is not fixed here.
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"child done", "parent after child"}));
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdate) {
    struct Late : Component {
        std::vector<std::string>* out = nullptr;
        void LateUpdate() override { out->push_back("late"); }
    };
    host->gameObject().AddComponent<Late>()->out = &log;
    auto body = [&]() -> Routine {
        co_await EndOfFrame();
        log.push_back("end of frame");
    };
    // Lets Late run once and clears its line, so the comparison covers a single frame.
    Frame();
    log.clear();
    host->StartCoroutine(body());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(Routines, StoppingFromInsideOrFromACallbackFreesOnlyAfterSuspending) {
    RoutineHandle self;
    // Reads self when called, not when defined. The body waits a frame first, so the handle has
    // been assigned by then.
    std::function<void()> callback = [&] { host->StopCoroutine(self); };
    auto body = [&]() -> Routine {
        co_await NextFrame();
        callback();  // a completion callback that stops the routine running it
        log.push_back("after stop");  // the body goes on to its next wait
        co_await NextFrame();
        log.push_back("never");
    };
    self = host->StartCoroutine(body());
    RoutineHandle kept = self;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"after stop"}));
    EXPECT_FALSE(kept.running());
    Frame();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(Routines, OwnerStateDecidesWhetherRoutinesRun) {
    int ticks = 0;
    auto body = [&]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = host->StartCoroutine(body());
    host->setEnabled(false);  // only the flag: routines go on
    Frame();
    // One tick came from StartCoroutine and one from the frame after disabling.
    EXPECT_EQ(ticks, 2);
    host->gameObject().SetActive(false);  // inactive object: stopped
    EXPECT_FALSE(h.running());
    Frame();
    EXPECT_EQ(ticks, 2);
    host->gameObject().SetActive(true);
    // A new start is made because deactivation ended the first routine; this one ends with its
    // destroyed owner.
    h = host->StartCoroutine(body());
    engine().Destroy(&host->gameObject());
    Frame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

}  // namespace
}  // namespace cvx
