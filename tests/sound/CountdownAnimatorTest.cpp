/*
 * Runs CountdownAnimator on the manual clock and records its callbacks as strings, so that one
 * comparison checks the number, order and repeats of ticks and the final report. The constructor
 * wires up the label and callbacks; a test then only sends triggers and lets time pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "sound/CountdownAnimator.h"

namespace cvx {
namespace {

class CountdownAnimatorTest : public test::EngineTest {
protected:
    CountdownAnimatorTest() {
        GameObject* root = engine().activeScene().CreateGameObject("Countdown");
        root->AddComponent<RectTransform>();
        GameObject* label = engine().activeScene().CreateGameObject("Count");
        label->AddComponent<RectTransform>();
        label->SetParent(root);
        m_label = label->AddComponent<Text>();
        m_countdown = root->AddComponent<CountdownAnimator>();
        m_countdown->m_countLabel = m_label;
        // The text is read inside the callback, so "tick 3" also shows that the label changes
        // before the tick is reported.
        m_countdown->onCountdownTick = [this] { m_events.push_back("tick " + m_label->text()); };
        m_countdown->onCountdownDone = [this] { m_events.push_back("done"); };
        Frame();
    }
    void RunFor(double seconds) {
        // Steps of 10 ms. Adding 0.5 rounds to the nearest count, so a product just short of 105
        // still gives 105 frames.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) Frame(0.01);
    }

    Text* m_label = nullptr;
    CountdownAnimator* m_countdown = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(CountdownAnimatorTest, CountsThreeSecondsThenReportsDone) {
    EXPECT_FALSE(m_label->gameObject().activeSelf());
    m_countdown->SetTrigger("Start");
    // No frame has run since the trigger: the first tick comes from within SetTrigger.
    EXPECT_EQ(m_events, (std::vector<std::string>{"tick 3"}));
    EXPECT_TRUE(m_label->gameObject().activeSelf());
    RunFor(1.05);
    EXPECT_EQ(m_countdown->currentCount(), 2);
    RunFor(1.0);
    EXPECT_EQ(m_events, (std::vector<std::string>{"tick 3", "tick 2", "tick 1"}));
    // This brings the total to 2.95 s, still counting; the next 0.1 s passes the three-second
    // mark.
    RunFor(0.9);
    EXPECT_TRUE(m_countdown->isCounting());
    RunFor(0.1);
    EXPECT_EQ(m_events.back(), "done");
    EXPECT_FALSE(m_countdown->isCounting());
    EXPECT_FALSE(m_label->gameObject().activeSelf());
}

TEST_F(CountdownAnimatorTest, StopDuringTheCountdownNeverReportsDoneAndStartBeginsAgain) {
    m_countdown->SetTrigger("Start");
    RunFor(1.5);
    m_countdown->SetTrigger("Stop");
    EXPECT_FALSE(m_countdown->isCounting());
    EXPECT_FALSE(m_label->gameObject().activeSelf());
    RunFor(3);
    EXPECT_EQ(m_events, (std::vector<std::string>{"tick 3", "tick 2"}));

    m_events.clear();
    m_countdown->SetTrigger("Start");
    m_countdown->SetTrigger("Start");  // a second start restarts from the first count
    m_countdown->SetTrigger("Bounce");  // unknown triggers do nothing
    RunFor(3.05);
    // Each start ticks 3 at once, but only one countdown goes on from there, so "done" comes once.
    EXPECT_EQ(m_events, (std::vector<std::string>{"tick 3", "tick 3", "tick 2", "tick 1", "done"}));
}

}  // namespace
}  // namespace cvx
