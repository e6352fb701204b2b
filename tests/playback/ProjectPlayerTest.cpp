#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/ui/UiFixture.h"
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "platform/os/Log.h"
#include "playback/ProjectPlayer.h"
#include "ui/ImageButton.h"

namespace cvx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A player on a private mixer that nothing pulls unless the test does, so a
// sound lasts exactly as long as the test says. Frame i's picture is
// 16 + 2i pixels wide: the picture on screen names its frame.
class ProjectPlayerTest : public test::UiTest {
protected:
    ProjectPlayerTest() {
        RectTransform* canvas = MakeCanvas();
        RectTransform* root = MakeBox(canvas, "Player", {0, 0, 640, 360});
        player = root->gameObject().AddComponent<ProjectPlayer>();
        player->m_image = MakeBox(root, "Image", {0, 0, 640, 360})->gameObject().AddComponent<RawImage>();
        player->m_aspectFitter = player->m_image->gameObject().AddComponent<AspectRatioFitter>();
        player->m_rangeIndicator = &MakeBox(root, "Range", {0, 0, 10, 10})->gameObject();
        player->m_mixer = mixer;
        Frame(kFrame);  // real time starts counting with the first frame
    }

    std::shared_ptr<Project> MakeProject(int frames, int fps) {
        auto p = std::make_shared<Project>();
        p->setFps(fps);
        p->setDesiredAspectRatio({16, 9});
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(16 + 2 * i, 8, i), {}, {}}, -1));
        return p;
    }
    // Seconds of sound at 44.1 kHz.
    static AudioClip Sound(double seconds) { return test::ToneClip(static_cast<int>(seconds * 44100)); }

    // The frame whose picture is on screen, -1 for none.
    int OnScreen() const {
        const Picture& t = player->m_image->texture();
        return t ? (t->width() - 16) / 2 : -1;
    }
    void Pull(double seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * 44100) * AudioMixer::kChannels);
        mixer->Mix(out.data(), out.size() / AudioMixer::kChannels);
    }
    AudioPlayer& Pooled(size_t i) { return *player->pooledPlayer(i); }

    test::TempDataDir data;
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
    ProjectPlayer* player = nullptr;
};

TEST_F(ProjectPlayerTest, ShowsEachFrameForItsSliceOfRealTimeAndCallsBackAfterTheLastSound) {
    auto p = MakeProject(10, 5);
    ASSERT_TRUE(p->SetSoundToFrame(9, Sound(0.5)));
    int finished = 0;
    player->PlayComplete(p, [&] { ++finished; });
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->m_rangeIndicator->activeSelf());

    // 120 app frames of 1/60 s: at t, frame floor(t × 5) is on screen.
    for (int step = 0; step < 120; ++step) {
        const double t = step * kFrame;
        EXPECT_EQ(OnScreen(), static_cast<int>(t * 5 + 1e-6)) << "at " << t;
        EXPECT_EQ(player->shownFrame(), OnScreen());
        Frame(kFrame);
    }
    // Past 2 s the frames are over, but frame 9's sound still sounds.
    for (int i = 0; i < 10; ++i) Frame(kFrame);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Pooled(0).isPlaying());
    Pull(0.5);
    Frame(kFrame);
    EXPECT_EQ(finished, 1);
    // The last frame stays; the player is still "playing" until hidden.
    EXPECT_EQ(OnScreen(), 9);
    EXPECT_TRUE(player->isPlaying());
    player->Hide();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gameObject().activeSelf());
    EXPECT_EQ(OnScreen(), -1);
}

TEST_F(ProjectPlayerTest, TheSelectionChoosesTheRange) {
    auto p = MakeProject(10, 5);
    struct Case {
        IntRange selection;
        int first, last;
        bool indicator;
    };
    const Case cases[] = {
        {{3, 3}, 3, 9, true},          // one frame: from there to the end
        {{9, 9}, 0, 9, false},         // the last frame: the whole film
        {{2, 5}, 2, 5, true},          // a run: just the run
        {IntRange::invalid(), 0, 9, false},
    };
    for (const Case& c : cases) {
        bool finished = false;
        player->Play(p, [&] { finished = true; }, c.selection);
        EXPECT_EQ(player->m_rangeIndicator->activeSelf(), c.indicator) << c.selection.ToString();
        EXPECT_EQ(OnScreen(), c.first) << c.selection.ToString();
        int last = -1;
        for (int i = 0; i < 200 && !finished; ++i) {
            Frame(kFrame);
            if (!finished) last = OnScreen();
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(last, c.last) << c.selection.ToString();
    }
}

TEST_F(ProjectPlayerTest, LateFramesAreSkippedAndTheirSoundsStartAsLateAsTheyAre) {
    struct Case {
        const char* what;
        int soundFrame;
        double length;
        IntRange selection;
        double stall;   // the first app frame after the start lasts this long
        double offset;  // where the sound starts; below 0: it is skipped
    };
    const Case cases[] = {
        {"short, 0.5 s late: played whole", 1, 0.3, IntRange::invalid(), 0.7, 0.0},
        {"0.6 s, 0.7 s late: over", 1, 0.6, IntRange::invalid(), 0.9, -1},
        {"short but 1 s late: over", 1, 0.3, IntRange::invalid(), 1.2, -1},
        {"long: joined part-way", 1, 1.0, IntRange::invalid(), 0.7, 0.5},
        {"before the range, still sounding", 3, 2.0, {5, 5}, 0, 0.4},
        {"before the range, over even though short", 3, 0.1, {5, 5}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = MakeProject(10, 5);
        ASSERT_TRUE(p->SetSoundToFrame(c.soundFrame, Sound(c.length)));
        player->Play(p, {}, c.selection);
        if (c.stall > 0) {
            EXPECT_EQ(OnScreen(), 0);
            Frame(c.stall);
            // The frames in between were never shown.
            EXPECT_EQ(OnScreen(), static_cast<int>(c.stall * 5 + 1e-6));
        }
        if (c.offset < 0) {
            EXPECT_TRUE(player->audioPoolSize() == 0 || !Pooled(0).isPlaying());
        } else {
            ASSERT_EQ(player->audioPoolSize(), 1u);
            EXPECT_TRUE(Pooled(0).isPlaying());
            EXPECT_NEAR(Pooled(0).time(), c.offset, 1e-3);
        }
        player->Hide();
    }
}

TEST_F(ProjectPlayerTest, OverlappingSoundsTakeTwoPlayersAndALaterOneReusesTheFirst) {
    auto p = MakeProject(6, 5);
    ASSERT_TRUE(p->SetSoundToFrame(0, Sound(0.3)));
    ASSERT_TRUE(p->SetSoundToFrame(1, Sound(0.3)));
    ASSERT_TRUE(p->SetSoundToFrame(4, Sound(0.2)));
    player->PlayComplete(p, {});
    for (int i = 0; i < 13; ++i) Frame(kFrame);  // 0.22 s: frame 1 is up
    ASSERT_EQ(player->audioPoolSize(), 2u);
    EXPECT_TRUE(Pooled(0).isPlaying());
    EXPECT_TRUE(Pooled(1).isPlaying());
    const AudioClip first = Pooled(0).clip();
    Pull(0.4);
    for (int i = 0; i < 48; ++i) Frame(kFrame);  // 1.02 s: frame 5
    EXPECT_EQ(player->audioPoolSize(), 2u);
    EXPECT_TRUE(Pooled(0).isPlaying());
    // The pool owns its sounds: the reused player's old clip is gone.
    EXPECT_FALSE(first);
}

TEST_F(ProjectPlayerTest, SpeedComesFromTheOverrideOrTheProjectClampedToOneToTwelve) {
    struct Case {
        int projectFps, overrideFps;
        double seconds;  // the whole film of 6 frames
    };
    const Case cases[] = {{5, 12, 0.5}, {5, -1, 1.2}, {5, 0, 1.2}, {0, -1, 6.0}, {50, -1, 0.5}, {5, 99, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projectFps << " fps, override " << c.overrideFps);
        auto p = MakeProject(6, c.projectFps);
        player->overrideFps = c.overrideFps;
        bool finished = false;
        player->PlayComplete(p, [&] { finished = true; });
        double elapsed = 0;
        while (!finished && elapsed < 10) {
            Frame(kFrame);
            elapsed += kFrame;
        }
        EXPECT_TRUE(finished);
        // The end is noticed on the first app frame past the film, plus one.
        EXPECT_GT(elapsed, c.seconds);
        EXPECT_LT(elapsed, c.seconds + 3 * kFrame);
    }
}

TEST_F(ProjectPlayerTest, AnAspectRatioWithZeroHeightCountsAsOne) {
    auto p = MakeProject(0, 5);
    p->setDesiredAspectRatio({4, 0});
    player->PlayComplete(p, {});
    EXPECT_FLOAT_EQ(player->m_aspectFitter->aspectRatio(), 4.0f);
}

TEST_F(ProjectPlayerTest, TheCallbackMayRestartOrHideTheSamePlayer) {
    auto p = MakeProject(3, 12);
    ASSERT_TRUE(p->SetSoundToFrame(2, Sound(0.05)));
    // The speed dialog's loop: every end starts the next pass from inside the callback.
    // The callback holds state of its own and uses it after restarting, so
    // a callback destroyed while it runs would be caught.
    int passes = 0;
    std::function<void()> again = [&, label = std::string(64, 'x')] {
        player->PlayComplete(p, again);
        passes += label.size() == 64 ? 1 : 100;
    };
    player->PlayComplete(p, again);
    for (int i = 0; i < 60 && passes < 3; ++i) {
        Frame(kFrame);
        Pull(0.1);
    }
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(OnScreen(), 0);  // the new pass began at once

    // Hiding from inside the callback ends it for good.
    int hidden = 0;
    player->PlayComplete(p, [&] {
        ++hidden;
        player->Hide();
    });
    for (int i = 0; i < 60; ++i) {
        Frame(kFrame);
        Pull(0.1);
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gameObject().activeSelf());
}

TEST_F(ProjectPlayerTest, MissingPicturesAndSoundsAreLoggedAndPlaybackGoesOn) {
    auto p = MakeProject(4, 12);
    ASSERT_TRUE(p->SetSoundToFrame(2, Sound(0.5)));
    const auto gone = p->GetFrame(1)->GetPathForFrameAsset(p->GetFrame(1)->colorImageFilename());
    std::filesystem::remove(gone);
    std::filesystem::remove(p->GetFrame(2)->GetPathForFrameAsset(*p->GetFrame(2)->soundId()));
    LogCapture log;
    bool finished = false;
    std::vector<int> seen;
    player->PlayComplete(p, [&] { finished = true; });
    for (int i = 0; i < 40 && !finished; ++i) {
        seen.push_back(OnScreen());
        Frame(kFrame);
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log.Contains("File not found: " + gone.string()));
    EXPECT_NE(std::find(seen.begin(), seen.end(), -1), seen.end());  // frame 1 showed nothing
    EXPECT_EQ(seen.back(), 3);
    EXPECT_EQ(player->audioPoolSize(), 0u);
}

TEST_F(ProjectPlayerTest, TheCloseButtonShowsWhileFramesPlayAndClosesWithTheCallback) {
    GameObject* close = player->gameObject().CreateChild("Close");
    close->AddComponent<RectTransform>();
    auto* button = close->AddComponent<Button>();
    auto* closeButton = close->AddComponent<ImageButton>();
    closeButton->m_button = button;
    player->m_hideButton = closeButton;
    auto p = MakeProject(4, 12);
    int finished = 0;
    player->PlayComplete(p, [&] { ++finished; });
    EXPECT_TRUE(close->activeSelf());
    for (int i = 0; i < 30 && finished == 0; ++i) Frame(kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(close->activeSelf());  // hidden once the frames are over

    player->PlayComplete(p, [&] { ++finished; });
    Frame(kFrame);
    closeButton->onClick().Invoke();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gameObject().activeSelf());
}

TEST_F(ProjectPlayerTest, AnEmptyProjectCallsBackAtOnceAndHasNoStill) {
    auto p = MakeProject(0, 5);
    player->gameObject().SetActive(false);
    player->ShowFirstFrame(p);
    EXPECT_FALSE(player->gameObject().activeSelf());
    bool finished = false;
    player->PlayComplete(p, [&] { finished = true; });
    Frame(kFrame);
    EXPECT_TRUE(finished);

    auto q = MakeProject(3, 5);
    player->ShowFirstFrame(q);
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(OnScreen(), 0);
}

}  // namespace
}  // namespace cvx
