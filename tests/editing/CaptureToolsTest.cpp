// Time-lapse and the last-frames loop and flip, on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "editing/LastFramesLoop.h"
#include "editing/TimeLapse.h"

namespace cvx {
namespace {

// Runs TimeLapse and LastFramesLoop as components on a bare object, with no camera or editor, and
// steps the clock by hand. Callbacks take the place of the camera and the screen: one counts
// photos, the other records the frames shown, where null means the live picture.
class CaptureToolsTest : public test::EngineTest {
protected:
    CaptureToolsTest() {
        object = engine().activeScene().CreateGameObject("Tools");
        Frame();  // the first frame has no duration
    }
    // Runs `seconds` in frames of `dt`.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        // The 1e-9 keeps rounding in the summed steps from adding a frame: one second at 1/60 is
        // exactly 60 frames.
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }
    GameObject* object = nullptr;
};

TEST_F(CaptureToolsTest, TimeLapseTakesAPhotoEveryIntervalUntilStoppedOrLeft) {
    auto* lapse = object->AddComponent<TimeLapse>();
    int photos = 0;
    lapse->Begin(2, [&] { ++photos; });
    Run(1.0);
    EXPECT_EQ(photos, 0);
    EXPECT_NEAR(lapse->progress(), 0.5f, 0.02f);
    EXPECT_NEAR(lapse->secondsToNextPhoto(), 1.0, 0.02);
    // The extra 0.05 s carries the clock clearly past the 2 s mark. Four more seconds end near
    // 6.05 s, past the marks at 4 and 6, hence three photos.
    Run(1.05);
    EXPECT_EQ(photos, 1);
    Run(4.0);
    EXPECT_EQ(photos, 3);
    EXPECT_EQ(lapse->photosTaken(), 3);

    // A frame that comes 7 s late takes one photo, not a burst.
    Frame(7.0);
    EXPECT_EQ(photos, 4);

    lapse->End();
    Run(5.0);
    EXPECT_EQ(photos, 4);
    EXPECT_FLOAT_EQ(lapse->progress(), 0);

    // Leaving the screen (its object switched off) stops it too.
    lapse->Begin(1, [&] { ++photos; });
    // No frame runs between off and on, so the switching itself has to end the run; an update
    // would never see the object inactive.
    object->SetActive(false);
    object->SetActive(true);
    Run(3.0);
    EXPECT_EQ(photos, 4);
    EXPECT_FALSE(lapse->isRunning());

    // The interval is kept within 1 to 600 seconds.
    lapse->Begin(0, [&] { ++photos; });
    EXPECT_EQ(lapse->intervalSeconds(), 1);
    lapse->Begin(100000, [&] { ++photos; });
    EXPECT_EQ(lapse->intervalSeconds(), 600);
}

TEST_F(CaptureToolsTest, ThePhotoMayStopTheTimeLapseFromInside) {
    auto* lapse = object->AddComponent<TimeLapse>();
    int photos = 0;
    // End is called while the time-lapse is still inside its own callback. A run that survived
    // this would take about three photos in the 3 s.
    lapse->Begin(1, [&] {
        ++photos;
        lapse->End();
    });
    Run(3.0);
    EXPECT_EQ(photos, 1);
}

// Tests compare these by pointer, so a match means the very same frame object, not one with an
// equal name.
std::vector<std::shared_ptr<cvx::Frame>> Strip(int n) {
    std::vector<std::shared_ptr<cvx::Frame>> strip;
    for (int i = 0; i < n; ++i) strip.push_back(std::make_shared<cvx::Frame>("p", "f" + std::to_string(i) + ".jpg"));
    return strip;
}

TEST_F(CaptureToolsTest, TheLoopPlaysTheLastSixFramesAtTheFilmsSpeedThenLive) {
    auto* loop = object->AddComponent<LastFramesLoop>();
    std::vector<std::pair<double, std::shared_ptr<cvx::Frame>>> shown;
    double now = 0;
    loop->onShow = [&](const std::shared_ptr<cvx::Frame>& f) { shown.emplace_back(now, f); };
    const auto strip = Strip(9);
    // With the insertion point at 9, the last six are strip[3] to strip[8]. They start 0.25 s
    // apart and live follows at 1.5 s; the 150 steps cover 2.5 s, so a loop that started over
    // would add entries.
    loop->Play(strip, 9, 4);  // a quarter second a frame
    for (int i = 0; i < 150; ++i) {
        now += 1.0 / 60.0;
        Frame(1.0 / 60.0);
    }
    ASSERT_EQ(shown.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i].second, strip[3 + i]) << i;
        EXPECT_NEAR(shown[i].first, 0.25 * static_cast<double>(i), 1.0 / 60.0 + 1e-9) << i;
    }
    EXPECT_EQ(shown[6].second, nullptr) << "then the live picture";
    EXPECT_NEAR(shown[6].first, 1.5, 1.0 / 60.0 + 1e-9);
    EXPECT_FALSE(loop->isShowingFrames());

    // Between frames the loop ends at the insertion point; at the start there is nothing to play.
    shown.clear();
    // Only strip[0] and strip[1] lie before insertion point 2. At point 0 the callback is not
    // called at all, not even with null.
    loop->Play(strip, 2, 12);
    Run(1.0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, strip[0]);
    EXPECT_EQ(shown[1].second, strip[1]);
    EXPECT_EQ(shown[2].second, nullptr);
    shown.clear();
    loop->Play(strip, 0, 12);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CaptureToolsTest, TheFlipShowsTheLastFrameUntilReleasedAndLeavingReturnsToLive) {
    auto* loop = object->AddComponent<LastFramesLoop>();
    std::vector<std::shared_ptr<cvx::Frame>> shown;
    loop->onShow = [&](const std::shared_ptr<cvx::Frame>& f) { shown.push_back(f); };
    const auto strip = Strip(3);
    loop->Flip(strip, 3);
    Run(2.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], strip[2]);
    loop->Live();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], nullptr);
    loop->Live();
    EXPECT_EQ(shown.size(), 2u) << "live again is no change";

    // At 1 fps the first frame is still due when the object goes off, and no step runs, so the
    // null comes from the switching off.
    loop->Play(strip, 3, 1);
    object->SetActive(false);
    EXPECT_EQ(shown.back(), nullptr) << "leaving the screen ends the loop on live";
}

}  // namespace
}  // namespace cvx
