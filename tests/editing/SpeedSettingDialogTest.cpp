/*
 * Tests the speed dialog in two layers: first the pure mapping between frames per second and dial
 * position, then the built dialog driven frame by frame. The fixture makes the dialog once per
 * test; each test makes a project, calls Show with it, moves the slider or closes, and checks the
 * project, the needle and the preview player. Show comes first because it hands the dialog its
 * project and the callback told of the chosen speed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "../platform/ui/UiFixture.h"
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "editing/SpeedSettingDialog.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/os/Files.h"
#include "scenes/LayoutKit.h"
#include "scenes/SpeedSettingDialogLayout.h"

namespace cvx {
namespace {

// One frame at 60 per second, the step that Run repeats.
constexpr double kFrame = 1.0 / 60.0;

TEST(SpeedDial, MapsSpeedsToTheDialAndBackWithHalvesToEven) {
    // Twelve speeds leave eleven gaps, so the dial value is (fps - 1) / 11 and 5 fps sits at 4/11.
    EXPECT_FLOAT_EQ(SpeedSettingDialog::DialValueOf(5), 4.0f / 11.0f);
    EXPECT_FLOAT_EQ(SpeedSettingDialog::DialValueOf(1), 0.0f);
    EXPECT_FLOAT_EQ(SpeedSettingDialog::DialValueOf(12), 1.0f);
    EXPECT_FLOAT_EQ(SpeedSettingDialog::DialValueOf(30), 1.0f);  // outside 1..12: the nearest end
    EXPECT_FLOAT_EQ(SpeedSettingDialog::DialValueOf(-3), 0.0f);
    struct Case {
        float value;
        int fps;
    };
    // The way back is value * 11 + 1, rounded and kept within 1..12. 0.5 gives exactly 6.5, which
    // goes to the even 6; 0.045 gives 1.495 and stays at 1, while 0.046 gives 1.506 and becomes 2.
    const Case cases[] = {{0.5f, 6}, {0.59f, 7}, {0.0f, 1}, {1.0f, 12}, {-0.4f, 1}, {1.7f, 12}, {0.045f, 1}, {0.046f, 2}};
    for (const Case& c : cases) EXPECT_EQ(SpeedSettingDialog::FPSOfDialValue(c.value), c.fps) << c.value;
    std::set<int> speeds;
    // A fine sweep of the dial shows that no speed is skipped and none outside 1..12 appears.
    for (int i = 0; i <= 1000; ++i) speeds.insert(SpeedSettingDialog::FPSOfDialValue(static_cast<float>(i) / 1000.0f));
    EXPECT_EQ(speeds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (int fps = 1; fps <= 12; ++fps)
        EXPECT_EQ(SpeedSettingDialog::FPSOfDialValue(SpeedSettingDialog::DialValueOf(fps)), fps);
}

// The dialog as the layout builds it, over a plain screen, with its preview
// on a private mixer.
class SpeedSettingDialogTest : public test::UiTest {
protected:
    // The members are built before this body runs, so the temporary data directory is already
    // there when analytics is reset and switched on.
    SpeedSettingDialogTest() {
        AnalyticsService::Shared().Reset();
        AnalyticsService::Shared().SetEnabled(true);
        GameObject* screen = engine().activeScene().CreateGameObject("Screen");
        layout::RootCanvas(*screen, 0);
        dialog = layouts::BuildSpeedSettingDialog(*screen);
        dialog->m_player->m_mixer = std::make_shared<AudioMixer>();
        Frame(kFrame);
    }
    // Runs before the members are destroyed, so the reset happens while the temporary directory
    // still exists.
    ~SpeedSettingDialogTest() override { AnalyticsService::Shared().Reset(); }

    std::shared_ptr<Project> MakeProject(int frames, int fps) {
        auto p = std::make_shared<Project>();
        p->setFps(fps);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, i), {}, {}}, -1));
        return p;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Frame(kFrame);
    }
    Slider& slider() { return *dialog->m_arrow->slider; }
    // The needle's angle is 90 - 180 * value: 90 at 1 fps, -90 at 12 fps, about 24.5 at 5 fps.
    float needle() { return dialog->m_arrow->arrow->localRotation(); }
    ProjectPlayer& player() { return *dialog->m_player; }

    test::TempDataDir data;
    SpeedSettingDialog* dialog = nullptr;
};

TEST_F(SpeedSettingDialogTest, ShowsTheSpeedFadesInAndLoopsThePreview) {
    auto p = MakeProject(4, 5);
    EXPECT_FALSE(dialog->isVisible());
    dialog->Show(p, {});
    // The dialog counts as visible at once, though its alpha is still 0 until the fade has run.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FLOAT_EQ(slider().value(), 4.0f / 11.0f);
    EXPECT_NEAR(needle(), 90 - 180 * 4.0f / 11.0f, 1e-3);
    EXPECT_EQ(dialog->m_currentFPSLabel->text(), "5");
    EXPECT_FLOAT_EQ(dialog->m_group->alpha(), 0.0f);
    Run(0.4);
    EXPECT_FLOAT_EQ(dialog->m_group->alpha(), 1.0f);
    const auto events = ReadFileText(AnalyticsService::filePath());
    ASSERT_TRUE(events);
    EXPECT_NE(events->find("speedDialogShown"), std::string::npos);

    // Four frames at 5 fps last 0.8 s; the preview starts again each time.
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(player().overrideFps, 5);
    std::vector<int> shown;
    for (int i = 0; i < 150; ++i) {
        Frame(kFrame);
        // Repeats of the same frame are collapsed, so each 0 in the list marks a separate pass.
        // The 150 frames last 2.5 s, about three passes of 0.8 s, so asking for two leaves some
        // slack.
        if (shown.empty() || shown.back() != player().shownFrame()) shown.push_back(player().shownFrame());
    }
    EXPECT_GE(std::count(shown.begin(), shown.end(), 0), 2) << "the preview did not loop";
}

TEST_F(SpeedSettingDialogTest, TheNeedleFollowsTheSliderAndOnlyAWholeStepRestartsThePreview) {
    // Thirty frames at 5 fps last 6 s, so the preview cannot loop by itself here and a return to
    // frame 0 means a restart.
    auto p = MakeProject(30, 5);
    dialog->Show(p, {});
    Run(1.0);
    const int before = player().shownFrame();
    ASSERT_GT(before, 2);
    // 4/11 + a little: still 5 fps, the preview goes on.
    slider().setValue(4.0f / 11.0f + 0.02f);
    // No frame runs between setting the slider and these checks, so the needle and preview must
    // react within the call. The new value gives 5.22, which still rounds to 5.
    EXPECT_NEAR(needle(), 90 - 180 * (4.0f / 11.0f + 0.02f), 1e-3);
    EXPECT_EQ(player().shownFrame(), before);
    EXPECT_EQ(dialog->playFps(), 5);
    // The next whole speed starts it over at that speed.
    slider().setValue(1.0f);
    EXPECT_FLOAT_EQ(needle(), -90.0f);
    EXPECT_EQ(dialog->playFps(), 12);
    EXPECT_EQ(player().overrideFps, 12);
    EXPECT_EQ(player().shownFrame(), 0);
    EXPECT_EQ(dialog->m_currentFPSLabel->text(), "12");
    // The needle never passes its ends.
    dialog->m_arrow->SetValue(-2.0f);
    EXPECT_FLOAT_EQ(needle(), 90.0f);
    dialog->m_arrow->SetValue(3.0f);
    EXPECT_FLOAT_EQ(needle(), -90.0f);
}

TEST_F(SpeedSettingDialogTest, ClosingAppliesTheDialsSpeedAndFadesOut) {
    auto p = MakeProject(3, 30);  // a stored speed out of range
    int told = 0;
    dialog->Show(p, [&](int fps) { told = fps; });
    EXPECT_FLOAT_EQ(needle(), -90.0f);
    Run(0.5);
    dialog->m_closeButton->onClick().Invoke();
    // The dial was never touched, yet closing writes 12: the stored 30 was pinned to the dial's
    // end and that end is what gets applied.
    EXPECT_EQ(p->fps(), 12);
    EXPECT_EQ(told, 12);
    EXPECT_FALSE(player().isPlaying());
    EXPECT_TRUE(dialog->isVisible());  // fading out
    Run(0.4);
    EXPECT_FALSE(dialog->isVisible());

    // Shown again and turned to 0.5: 6.5 rounds to 6.
    dialog->Show(p, [&](int fps) { told = fps; });
    slider().setValue(0.5f);
    dialog->OnCloseClicked();
    EXPECT_EQ(p->fps(), 6);
    EXPECT_EQ(told, 6);
}

TEST_F(SpeedSettingDialogTest, HideLeavesTheSpeedAndAnEmptyProjectHasNoPreview) {
    auto p = MakeProject(0, 5);
    // Speeds start at 1, so 0 can only mean that the callback was not called.
    int told = 0;
    dialog->Show(p, [&](int fps) { told = fps; });
    EXPECT_FALSE(player().gameObject().activeSelf());
    slider().setValue(1.0f);
    dialog->Hide();
    Run(0.4);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(p->fps(), 5);
    EXPECT_EQ(told, 0);
    // Closing the empty project's dialog still writes the speed.
    dialog->Show(p, [&](int fps) { told = fps; });
    slider().setValue(0.0f);
    dialog->OnCloseClicked();
    EXPECT_EQ(p->fps(), 1);
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace cvx
