/*
 * Runs tweens on a clock that the tests move by hand, so that each value can be worked out in
 * advance. Starting a tween only registers it; an update call takes the game and real frame times,
 * reads the start value when the tween begins, writes through the setter and fires the completion
 * when the time is up. Handles address one tween, keys address all tweens of a target. Much of the
 * rest concerns re-entry: setters, completions and even destructors that start or kill tweens
 * while an update is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "common/AllocationCounter.h"
#include "platform/os/Log.h"
#include "platform/tween/TweenCurves.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"

namespace cvx {
namespace {

// The property refers to the variable and does not copy it, so the variable has to stay in place
// for as long as the tween can read or write it.
FloatProperty Bind(float& value) {
    return {[&value] { return value; }, [&value](float v) { value = v; }};
}
Vec2Property Bind(Vec2& value) {
    return {[&value] { return value; }, [&value](Vec2 v) { value = v; }};
}

// Two targets, so that a test can show that stopping the tweens of one leaves those of the other
// running.
constexpr TweenKey kKey = 7;
constexpr TweenKey kOtherKey = 8;

}  // namespace

// Lets failed comparisons show the coordinates. It stands outside the unnamed namespace because
// gtest finds it by argument-dependent lookup, which does not look into one.
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

TEST(TweenCurves, EasesAtChosenTimes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. InOutQuad is 2t^2 in the first
    // half and mirrored in the second: 0.75 gives 1 - 2 * 0.0625 = 0.875. Times outside 0 to 1 are
    // clamped and NaN counts as 0.
    const Case cases[] = {
        {Ease::OutQuad, 0.0f, 0.0f},     {Ease::OutQuad, 0.5f, 0.75f},    {Ease::OutQuad, 1.0f, 1.0f},
        {Ease::OutQuad, 0.25f, 0.4375f}, {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutQuad, -1.0f, 0.0f},    {Ease::OutQuad, 2.0f, 1.0f},     {Ease::InQuad, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Eased(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Tests below that name no ease depend on this default.
    EXPECT_EQ(TweenOptions{}.ease, Ease::OutQuad);
}

TEST(Tween, ValueFollowsTheEaseOnAManualClockFromWhereItStandsWhenItBegins) {
    struct Case {
        Ease ease;
        float delay;
        std::vector<float> expected;  // after each frame of 0.25 s
    };
    // From 10 to 20 in four frames, OutQuad has covered 0.4375 of the way after the first, hence
    // 14.375. In the delayed case the way is 12 to 20, so each of the four moving frames adds 2.
    const Case cases[] = {
        {Ease::OutQuad, 0.0f, {14.375f, 17.5f, 19.375f, 20.0f}},
        {Ease::Linear, 0.0f, {12.5f, 15.0f, 17.5f, 20.0f}},
        // The delay passes on the first two frames; the start value is read
        // when the tween begins, after the value was moved to 12.
        {Ease::Linear, 0.5f, {10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        TweenSystem tweens;
        float value = 10.0f;
        tweens.To({kKey}, Bind(value), 20.0f, 1.0f, {.ease = c.ease, .delay = c.delay});
        std::vector<float> seen;
        for (size_t frame = 0; frame < c.expected.size(); ++frame) {
            tweens.Update(0.25f, 0.25f);
            seen.push_back(value);
            // Moves the value from outside while the delay is still running. A start value read at
            // the time of the call would give 12.5 on the third frame instead of 14.
            if (c.delay > 0 && frame == 0) value = 12.0f;
        }
        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], c.expected[i]) << "frame " << i;
        EXPECT_EQ(seen.back(), 20.0f);  // exact, not merely close
        // A finished tween leaves the system without being killed.
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST(Tween, LaterTweenOnTheSameValueHasTheLastWord) {
    TweenSystem tweens;
    Vec2 position{0, 0};
    tweens.To({kKey}, Bind(position), {100, 100}, 1.0f, {.ease = Ease::Linear});
    // Starting a second tween on the same value does not stop the first; both run, in the order
    // they were started.
    tweens.To({kKey}, Bind(position), {-100, 0}, 1.0f, {.ease = Ease::Linear});
    tweens.Update(0.5f, 0.5f);
    // The later one began from what the earlier one had just written.
    EXPECT_EQ(position, (Vec2{-25, 25}));
}

TEST(Tween, CompletionFiresOnceOnTheFrameTheTimeIsUp) {
    struct Case {
        float duration;
        float frameTime;
        int completionFrame;  // 1-based
    };
    // In the second case 20 frames are 0.3333 s, the first sum that reaches 0.33.
    const Case cases[] = {
        {0.5f, 0.125f, 4},
        {0.33f, 1.0f / 60.0f, 20},  // 19 frames are 0.3167 s
        {0.0f, 0.125f, 1},          // lands on the next update, not at start
    };
    for (const Case& c : cases) {
        TweenSystem tweens;
        float alpha = 1.0f;
        std::vector<int> firedAt;
        int frame = 0;
        // The completion captures frame by reference, so it records the number of the frame in
        // which it is called.
        TweenHandle h = FadeTo(tweens, {kKey}, Bind(alpha), 0.0f, c.duration,
                               {.onComplete = [&] { firedAt.push_back(frame); }});
        // Starting writes nothing, not even for a tween of zero length.
        EXPECT_EQ(alpha, 1.0f);
        EXPECT_TRUE(tweens.IsActive(h));
        // The three extra frames would reveal a completion that fires a second time.
        for (frame = 1; frame <= c.completionFrame + 3; ++frame) {
            tweens.Update(c.frameTime, c.frameTime);
            if (frame < c.completionFrame) {
                EXPECT_GT(alpha, 0.0f) << frame;
            }
        }
        EXPECT_EQ(firedAt, std::vector<int>{c.completionFrame}) << c.duration;
        EXPECT_EQ(alpha, 0.0f);
        EXPECT_FALSE(tweens.IsActive(h));
        EXPECT_FALSE(tweens.IsTweening(kKey));
    }
}

TEST(Tween, KillLeavesTheValueOrCompletesIt) {
    struct Case {
        bool complete;
        bool stillInDelay;
        float expectedValue;
        int expectedCompletions;
    };
    // With linear ease, half of the one second brings 0 to 5. In the delayed rows the delay is 5
    // s, so the tween has not begun when it is killed and the value is still 0.
    const Case cases[] = {
        {false, false, 5.0f, 0},   // halfway with linear ease
        {true, false, 10.0f, 1},
        {false, true, 0.0f, 0},
        {true, true, 10.0f, 1},    // a tween that never began still lands
    };
    for (const Case& c : cases) {
        TweenSystem tweens;
        float value = 0.0f;
        int completions = 0;
        TweenHandle h = tweens.To({kKey}, Bind(value), 10.0f, 1.0f,
                                  {.ease = Ease::Linear, .delay = c.stillInDelay ? 5.0f : 0.0f,
                                   .onComplete = [&] { ++completions; }});
        tweens.Update(0.5f, 0.5f);
        EXPECT_TRUE(tweens.Kill(h, c.complete));
        // Completion happens inside Kill, not on a later frame.
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_FALSE(tweens.IsActive(h));
        // The handle no longer names a running tween, so the call reports false and must not
        // complete it again.
        EXPECT_FALSE(tweens.Kill(h, true));  // stale handle
        // Eight seconds are longer than delay and duration together, 6 s, so a tween that had
        // survived the kill would show in the value or the count.
        for (int i = 0; i < 8; ++i) tweens.Update(1.0f, 1.0f);
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
    TweenSystem tweens;
    // A default handle names no tween, even in an empty system.
    EXPECT_FALSE(tweens.Kill(TweenHandle{}, true));
}

TEST(Tween, KillAllStopsOnlyTheTargetsTweens) {
    TweenSystem tweens;
    Vec2 size{0, 0};
    Vec2 position{0, 0};
    float other = 0.0f;
    int completions = 0;
    auto count = [&] { ++completions; };
    ResizeTo(tweens, {kKey}, Bind(size), {10, 20}, 1.0f, {.onComplete = count});
    MoveAnchored(tweens, {kKey}, Bind(position), {30, 40}, 1.0f, {.onComplete = count});
    TweenFloat(tweens, {kOtherKey}, Bind(other), 1.0f, 1.0f, {.onComplete = count});
    EXPECT_TRUE(tweens.IsTweening(kKey));
    // No update has run yet, so both tweens are completed before they began. They still land on
    // their targets and fire their completions.
    EXPECT_EQ(tweens.KillAll(kKey, true), 2);
    EXPECT_EQ(size, (Vec2{10, 20}));
    EXPECT_EQ(position, (Vec2{30, 40}));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tweens.IsTweening(kKey));
    EXPECT_TRUE(tweens.IsTweening(kOtherKey));
    EXPECT_EQ(tweens.KillAll(kKey), 0);
    // Without the second argument the tween just stops: no write and no completion, as the count
    // of 2 below confirms.
    EXPECT_EQ(tweens.KillAll(kOtherKey), 1);
    EXPECT_EQ(other, 0.0f);  // never updated, left as it was
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, CompletionStartingANewTweenRunsItFromTheNextFrame) {
    TweenSystem tweens;
    float alpha = 0.0f;
    int fadesDone = 0;
    // A zero-length fade whose completion starts the next one: one step
    // per frame, never a loop inside one update.
    std::function<void()> again = [&] {
        ++fadesDone;
        if (fadesDone < 3) FadeTo(tweens, {kKey}, Bind(alpha), alpha + 1.0f, 0.0f, {.onComplete = again});
    };
    FadeTo(tweens, {kKey}, Bind(alpha), 1.0f, 0.0f, {.onComplete = again});
    for (int frame = 1; frame <= 3; ++frame) {
        tweens.Update(0.1f, 0.1f);
        // One more per update: a fade started inside a completion must wait for the next frame
        // although its length is zero.
        EXPECT_EQ(fadesDone, frame);
        EXPECT_EQ(alpha, static_cast<float>(frame));
    }
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(fadesDone, 3);
    EXPECT_EQ(tweens.activeCount(), 0u);

    // A show cancelling a pending hide from the hide's own completion path.
    float group = 1.0f;
    bool canvasOn = true;
    TweenHandle hide = FadeTo(tweens, {kKey}, Bind(group), 0.0f, 0.25f, {.onComplete = [&] { canvasOn = false; }});
    tweens.Update(0.125f, 0.125f);
    // The hide is stopped at half its time without completing, so its completion must not turn the
    // canvas off.
    EXPECT_EQ(tweens.KillAll(kKey), 1);
    FadeTo(tweens, {kKey}, Bind(group), 1.0f, 0.25f);
    // Four frames are 0.5 s, twice the length of the fade, so a hide that was still running would
    // have finished by now.
    for (int i = 0; i < 4; ++i) tweens.Update(0.125f, 0.125f);
    EXPECT_FALSE(tweens.IsActive(hide));
    EXPECT_TRUE(canvasOn);
    EXPECT_EQ(group, 1.0f);
}

TEST(Tween, CallbacksAndSettersMayKillAnyTweenTheirOwnIncluded) {
    TweenSystem tweens;
    float a = 0, b = 0, c = 0;
    int cCompletions = 0;
    TweenHandle ha, hb, hc;
    bool killedSelf = true;
    // ha is captured by reference because it is assigned after To() returns; a copy would hold the
    // empty handle from before. The tween ends on the second frame, and its completion then acts
    // on two tweens started later.
    ha = tweens.To({kKey}, Bind(a), 1.0f, 0.5f, {.onComplete = [&] {
                       killedSelf = tweens.Kill(ha, true);  // already ended: nothing happens
                       tweens.Kill(hb);                     // a later tween of this very frame
                       tweens.Kill(hc, true);               // completes inside this callback
                   }});
    hb = tweens.To({kKey}, Bind(b), 1.0f, 1.0f, {.ease = Ease::Linear});
    hc = tweens.To({kOtherKey}, Bind(c), 1.0f, 1.0f, {.onComplete = [&] { ++cCompletions; }});
    tweens.Update(0.25f, 0.25f);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FALSE(killedSelf);
    EXPECT_EQ(a, 1.0f);
    // The first frame brought b to 0.25. On the second, ha is handled earlier in the same update
    // and kills hb before its turn.
    EXPECT_EQ(b, 0.25f);  // killed before it moved on this frame
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(cCompletions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);

    // A setter that kills its own tween, with and without completing, and a
    // completion that kills every tween of its target, itself included.
    for (bool complete : {false, true}) {
        float v = 0;
        int completions = 0;
        int writes = 0;
        TweenHandle self;
        self = tweens.To({kKey},
                         {[&v] { return v; },
                          [&](float x) {
                              v = x;
                              tweens.Kill(self, complete);
                              ++writes;  // the setter is still running: it must still exist
                          }},
                         10.0f, 1.0f, {.ease = Ease::Linear, .onComplete = [&] { ++completions; }});
        tweens.Update(0.5f, 0.5f);
        EXPECT_EQ(v, complete ? 10.0f : 5.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(writes, complete ? 2 : 1);
        EXPECT_FALSE(tweens.IsActive(self));
    }
    int stopped = -1;
    tweens.To({kKey}, Bind(a), 0.0f, 0.0f, {.onComplete = [&] { stopped = tweens.KillAll(kKey); }});
    tweens.To({kKey}, Bind(b), 0.0f, 5.0f);
    tweens.Update(0.1f, 0.1f);
    // KillAll counts only tweens that were still running. The one whose completion makes the call
    // has already ended, which leaves the five-second tween.
    EXPECT_EQ(stopped, 1);  // the other one; the caller had already ended
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, StartingManyTweensFromARunningSetterIsSafe) {
    // Storage grows while the setter that asked for it is running.
    TweenSystem tweens;
    // Given its full size at once and not resized later, since each tween keeps a reference to its
    // element.
    std::vector<float> values(200, 0.0f);
    float driver = 0.0f;
    bool spawned = false;
    tweens.To({kKey},
              {[&driver] { return driver; },
               [&](float x) {
                   driver = x;
                   // The setter runs on each frame, so without this flag it would start another
                   // 200 tweens on the second update.
                   if (spawned) return;
                   spawned = true;
                   for (float& v : values) tweens.To({kOtherKey}, Bind(v), 1.0f, 0.25f);
               }},
              1.0f, 1.0f);
    tweens.Update(0.25f, 0.25f);
    // The driver and its 200 tweens. All of them are registered at once, though the new ones do
    // not move until the next update.
    EXPECT_EQ(tweens.activeCount(), 201u);
    EXPECT_EQ(values[0], 0.0f);  // started during the update: waits a frame
    tweens.Update(0.25f, 0.25f);
    // The second update covers their whole duration of 0.25 s, so they land and end together.
    for (float v : values) ASSERT_EQ(v, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(kOtherKey));
}

TEST(Tween, CapturedStateIsReleasedOnceTheTweenEndsEvenIfItsDestructorCallsBack) {
    struct OnDestroy {
        std::function<void()> action;
        ~OnDestroy() {
            if (action) action();
        }
    };
    TweenSystem tweens;
    float a = 0, b = 0;
    auto token = std::make_shared<int>(0);
    TweenHandle h = tweens.To({kKey}, Bind(a), 1.0f, 1.0f, {.onComplete = [token] {}});
    // One owner is the local variable, the other the stored completion. A higher count would mean
    // that a copy made while starting had been kept.
    EXPECT_EQ(token.use_count(), 2);
    tweens.Kill(h);
    EXPECT_EQ(token.use_count(), 1);

    tweens.To({kOtherKey}, Bind(b), 1.0f, 10.0f);
    auto guard = std::make_shared<OnDestroy>();
    // When the guard is destroyed it calls back into the tween system, which at that moment is
    // releasing the tween that held it.
    guard->action = [&] { tweens.KillAll(kOtherKey); };
    std::weak_ptr<OnDestroy> watch = guard;
    tweens.To({kKey}, Bind(a), 1.0f, 0.0f, {.onComplete = [guard] {}});
    // Leaves the completion as the only owner, so the guard is destroyed when the system lets go
    // of the finished tween.
    guard.reset();
    tweens.Update(0.1f, 0.1f);
    // Within one update the zero-length tween ended, its captured state was released, and the
    // destructor stopped the other tween, which had almost all of its 10 s left.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(tweens.IsTweening(kOtherKey));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, PunchSwingsVibratoTimesWithElasticOvershootAndEndsAtItsStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {{8, 0.05f}, {1, 1.0f}, {3, 0.0f}, {3, 0.5f}};
    for (const Case& c : cases) {
        // A quarter swing lasts 1/16 s; frames of 1/64 s land on every peak.
        const float duration = 0.25f * static_cast<float>(c.vibrato);
        const Vec2 start{1.0f, 2.0f};
        const Vec2 strength{0.5f, -1.0f};
        TweenSystem tweens;
        Vec2 scale = start;
        PunchScale(tweens, {kKey}, Bind(scale), strength, duration, c.vibrato, c.elasticity);
        // Begins with the resting offset of 0, so the list ends up one longer than the number of
        // frames: 8 swings give 16 * 8 + 1 = 129.
        std::vector<float> offsets{0.0f};
        std::vector<float> ys{start.y};
        while (tweens.IsTweening(kKey)) {
            tweens.Update(1.0f / 64.0f, 1.0f / 64.0f);
            offsets.push_back(scale.x - start.x);
            ys.push_back(scale.y);
        }
        EXPECT_EQ(scale, start) << c.vibrato;  // exactly, not nearly
        EXPECT_EQ(offsets.size(), static_cast<size_t>(16 * c.vibrato + 1));
        std::vector<float> peaks;
        std::vector<float> troughs;
        for (size_t i = 1; i + 1 < offsets.size(); ++i) {
            float o = offsets[i];
            // Strict on the left and not on the right, so a flat top of two equal samples counts
            // once. The small threshold ignores rounding noise around zero.
            if (o > 1e-4f && o > offsets[i - 1] && o >= offsets[i + 1]) peaks.push_back(o);
            if (o < -1e-4f && o < offsets[i - 1] && o <= offsets[i + 1]) troughs.push_back(o);
        }
        // Swing j goes out to (1 - j/v) of the strength, then back past the
        // start by the elasticity fraction of the next half swing's size.
        const float v = static_cast<float>(c.vibrato);
        ASSERT_EQ(peaks.size(), static_cast<size_t>(c.vibrato));
        // With zero elasticity the swing comes back to the start and does not pass it, so there
        // are no troughs to find.
        ASSERT_EQ(troughs.size(), c.elasticity > 0 ? static_cast<size_t>(c.vibrato) : 0u);
        for (size_t j = 0; j < peaks.size(); ++j) {
            const float fj = static_cast<float>(j);
            // For three swings at strength 0.5 the peaks are 0.5, 0.3333 and 0.1667. With
            // elasticity 0.5 the troughs between them are -0.2083, -0.125 and -0.0417.
            EXPECT_NEAR(peaks[j], strength.x * (1.0f - fj / v), 1e-4f) << c.vibrato << " peak " << j;
            if (j < troughs.size()) {
                EXPECT_NEAR(troughs[j], -c.elasticity * strength.x * (1.0f - (2.0f * fj + 1.0f) / (2.0f * v)), 1e-4f)
                    << c.vibrato << " trough " << j;
            }
        }
        EXPECT_GE(*std::min_element(offsets.begin(), offsets.end()), -c.elasticity * strength.x - 1e-6f);
        // The y axis follows the same shape along its own (negative) push.
        for (size_t i = 0; i < ys.size(); ++i) {
            // The strengths are 0.5 and -1, so the y offset is -2 times the x offset on each
            // frame.
            ASSERT_NEAR(ys[i] - start.y, offsets[i] * (strength.y / strength.x), 1e-4f) << i;
        }
    }
}

TEST(Tween, PunchKilledMidwayStaysPutAndCompletedReturnsToStart) {
    for (bool complete : {false, true}) {
        TweenSystem tweens;
        Vec2 scale{1, 1};
        // Eight swings in 0.5 s take 1/16 s each, and a quarter of that is 1/64 s, so a single
        // frame reaches the first peak.
        TweenHandle h = PunchScale(tweens, {kKey}, Bind(scale), {0.5f, 0.5f}, 0.5f, 8, 0.05f);
        tweens.Update(1.0f / 64.0f, 1.0f / 64.0f);  // at the first peak
        Vec2 pushed = scale;
        EXPECT_NEAR(pushed.x, 1.5f, 1e-4f);  // the full push
        tweens.Kill(h, complete);
        // The end value of a punch is its start, so completing it returns the scale to (1, 1),
        // while a plain kill leaves it pushed out.
        EXPECT_EQ(scale, complete ? (Vec2{1, 1}) : pushed);
    }
}

TEST(Tween, DeadTargetStopsSilently) {
    for (bool killWithComplete : {false, true}) {
        TweenSystem tweens;
        bool alive = true;
        int writes = 0;
        int completions = 0;
        float value = 0;
        // The second part of the target is a function that tells whether the target still lives.
        // It captures the flag by reference, so the test can let the target die between two
        // frames.
        TweenHandle h = tweens.To({kKey, [&alive] { return alive; }},
                                  {[&value] { return value; },
                                   [&](float v) {
                                       ++writes;
                                       value = v;
                                   }},
                                  1.0f, 1.0f, {.onComplete = [&] { ++completions; }});
        tweens.Update(0.25f, 0.25f);
        EXPECT_EQ(writes, 1);
        alive = false;
        EXPECT_TRUE(tweens.IsTweening(kKey));  // not known before the next look
        if (killWithComplete) {
            // Kill still finds the tween and reports true, but even when asked to complete it must
            // neither write to the dead target nor fire the completion.
            EXPECT_TRUE(tweens.Kill(h, true));
        } else {
            for (int i = 0; i < 8; ++i) tweens.Update(0.25f, 0.25f);
        }
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(tweens.IsActive(h));
        EXPECT_FALSE(tweens.IsTweening(kKey));
    }
}

TEST(Tween, EachTweenRunsOnItsOwnClock) {
    TweenSystem tweens;
    float game = 0, real = 0;
    tweens.To({kKey}, Bind(game), 1.0f, 1.0f, {.ease = Ease::Linear});
    tweens.To({kKey}, Bind(real), 1.0f, 1.0f, {.ease = Ease::Linear, .clock = TweenClock::Real});
    // The first time drives the default game clock, the second the real clock. With a paused game
    // only the real tween moves.
    tweens.Update(0.0f, 0.25f);  // game paused
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 0.25f);
    tweens.Update(0.5f, 0.125f);  // game fast
    EXPECT_EQ(game, 0.5f);
    EXPECT_EQ(real, 0.375f);
    tweens.Update(-1.0f, NAN);  // nonsense times count as none
    EXPECT_EQ(game, 0.5f);
    EXPECT_EQ(real, 0.375f);
}

TEST(Tween, AnchoredXMovesOnlyXWhileSomethingElseMovesY) {
    TweenSystem tweens;
    Vec2 position{0, 50};
    MoveAnchoredX(tweens, {kKey}, Bind(position), 100.0f, 1.0f, {.ease = Ease::Linear});
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(position, (Vec2{50, 50}));
    // Stands for other code moving y between frames. The tween has to replace x in the current
    // value; writing back a whole vector remembered from the start would reset y to 50.
    position.y = 80;
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(position, (Vec2{100, 80}));
}

TEST(Tween, PropertyWithoutSetterStartsNothing) {
    LogCapture log;
    TweenSystem tweens;
    float value = 0;
    TweenHandle h = tweens.To({kKey}, {[&value] { return value; }, nullptr}, 1.0f, 1.0f);
    // The caller gets the default handle, for which Kill returns false, so it needs no special
    // treatment later.
    EXPECT_EQ(h, TweenHandle{});
    EXPECT_FALSE(tweens.IsTweening(kKey));
    EXPECT_TRUE(log.Contains("lacks a getter or a setter"));
}

TEST(Tween, FramesAllocateNothingOnceStorageHasGrown) {
    {  // the counter sees allocations at all
        test::AllocationCounter counter;
        auto p = std::make_unique<std::vector<int>>(100);
        // Storing the pointer in a volatile variable makes it visible outside the block, which
        // keeps the compiler from removing the allocations that the check counts.
        static std::vector<int>* volatile sink;
        sink = p.get();
        // At least two: the vector object itself and its buffer of 100 integers.
        EXPECT_GE(counter.count(), 2u);
        EXPECT_EQ(sink->size(), 100u);
    }
    TweenSystem tweens;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) tweens.Update(0.016f, 0.016f);
        EXPECT_EQ(counter.count(), 0u) << "idle frames";
    }
    float alpha = 0;
    Vec2 scale{1, 1};
    int completions = 0;
    auto startBoth = [&] {
        FadeTo(tweens, {kKey}, Bind(alpha), 1.0f, 0.5f, {.onComplete = [&completions] { ++completions; }});
        PunchScale(tweens, {kKey}, Bind(scale), {0.5f, 0.5f}, 0.5f, 8, 0.05f);
    };
    // Called outside any counter because the first start may let the storage grow.
    startBoth();
    {
        test::AllocationCounter counter;
        // 40 frames are 0.667 s, longer than both tweens, so the count covers running, completing
        // and the release of what they captured.
        for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(counter.count(), 0u) << "running and completing";
    }
    EXPECT_EQ(completions, 1);
    {  // with callbacks small enough to live inside std::function, even
       // starting again reuses the freed slots
        test::AllocationCounter counter;
        // The captures are single references, small enough to need no heap block, and both tweens
        // of the first round have ended and freed their slots. A larger capture here could
        // allocate and fail the check.
        startBoth();
        for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(counter.count(), 0u) << "restart in reused slots";
    }
    EXPECT_EQ(completions, 2);
}

}  // namespace cvx
