// The capture tools on the real photos editor: the onion skin's depth, the
// flip and the loop, time-lapse with its ring, and the camera settings.
#include <gtest/gtest.h>

#include "EditSceneRig.h"
#include "editing/CaptureTools.h"
#include "imaging/CameraSettingsUI.h"

namespace cvx {
namespace {

// Drives the capture tools through their buttons and keys in a full editor scene and checks what
// reaches the ghost image, the film and the ring of dots. NewFilmWithPhotos comes first in every
// test, since it fills the pointers the rest reads. Invoking a button's event acts at once, while
// injected keys need a Frames call before their effect can be checked.
class CaptureToolsEditorTest : public test::EditSceneRig {
protected:
    // Returns void because ASSERT_NE leaves its function with a bare return; composer and ghost
    // are set only once the tools were found.
    void NewFilmWithPhotos(int n) {
        StartNewFilm(n);
        tools = photos->gameObject().GetComponent<CaptureTools>();
        ASSERT_NE(tools, nullptr);
        composer = photos->m_cameraComposer.get();
        ghost = composer->m_ghostImage.get();
    }
    int LitDots() const {
        int n = 0;
        for (const auto& d : tools->m_ringDots) n += d->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    CaptureTools* tools = nullptr;
    CameraComposer* composer = nullptr;
    RawImage* ghost = nullptr;
};

TEST_F(CaptureToolsEditorTest, TheDepthButtonStepsTheOnionSkinThroughOffAndOneToFive) {
    NewFilmWithPhotos(4);
    EXPECT_EQ(photos->onionSkinDepth(), 1);
    EXPECT_EQ(composer->currentOverlayFrame(), project()->frames().back());
    EXPECT_EQ(tools->m_depthLabel->text(), "1");

    tools->m_depthButton->onClick().Invoke();
    tools->m_depthButton->onClick().Invoke();
    EXPECT_EQ(photos->onionSkinDepth(), 3);
    EXPECT_EQ(tools->m_depthLabel->text(), "3");
    ASSERT_TRUE(composer->mergedOnionSkin());
    EXPECT_EQ(ghost->texture(), composer->mergedOnionSkin());

    // A new photo brings the skin along.
    const uint64_t before = composer->mergedOnionSkin()->version();
    // The version is read before the shot and compared after it, so a skin redrawn inside the same
    // texture object still counts as new.
    Shoot(1);
    ASSERT_TRUE(composer->mergedOnionSkin());
    EXPECT_NE(composer->mergedOnionSkin()->version(), before);

    // From depth 3 the presses give 4, 5 and then 0; one more starts again at 1.
    for (int i = 0; i < 3; ++i) tools->m_depthButton->onClick().Invoke();
    EXPECT_EQ(photos->onionSkinDepth(), 0);
    EXPECT_FALSE(ghost->enabled()) << "depth 0 is no skin";
    tools->m_depthButton->onClick().Invoke();
    EXPECT_EQ(photos->onionSkinDepth(), 1);
    EXPECT_TRUE(ghost->enabled());
}

TEST_F(CaptureToolsEditorTest, TheFlipShowsTheLastFrameWhileHeldAndTheLoopEndsOnTheSkin) {
    NewFilmWithPhotos(3);
    const auto last = project()->frames().back();
    // At depth 1 the skin already shows the last frame, so the overlay frame alone proves nothing
    // here. The alpha tells the two apart: 1 while held, ONION_SKIN_ALPHA after release.
    tools->m_flipButton->m_OnButtonDown.Invoke();
    EXPECT_EQ(composer->currentOverlayFrame(), last);
    EXPECT_EQ(ghost->color().a, 1.0f);
    tools->m_flipButton->m_OnButtonUp.Invoke();
    EXPECT_EQ(ghost->color().a, CameraComposer::ONION_SKIN_ALPHA);
    // Tab held does the same; its repeats change nothing.
    eventSystem->InjectKey("Tab");
    eventSystem->InjectKey("Tab", KeyModNone, true);
    Frames(1);
    EXPECT_EQ(composer->currentOverlayFrame(), last);
    EXPECT_EQ(ghost->color().a, 1.0f);
    eventSystem->InjectKeyUp("Tab");
    Frames(1);
    EXPECT_EQ(ghost->color().a, CameraComposer::ONION_SKIN_ALPHA);

    // At 10 fps the three photos last 0.3 s, which the 40 engine frames below must outlast. The
    // film has fewer photos than the loop's limit of six, so playing starts at its first.
    project()->setFps(10);
    eventSystem->InjectKey("L");
    Frames(1);
    EXPECT_EQ(composer->currentOverlayFrame(), project()->frames().front());
    EXPECT_EQ(ghost->color().a, 1.0f);
    Frames(40);  // three frames at 10 fps, then live
    EXPECT_EQ(composer->currentOverlayFrame(), last);
    EXPECT_EQ(ghost->color().a, CameraComposer::ONION_SKIN_ALPHA);
}

TEST_F(CaptureToolsEditorTest, TimeLapseShootsOrdinaryPhotosWithTheRingUntilTheEditorIsLeft) {
    NewFilmWithPhotos(1);
    tools->m_intervalButton->onClick().Invoke();
    EXPECT_EQ(tools->intervalSeconds(), 10);
    EXPECT_EQ(tools->m_intervalLabel->text(), "10 s");
    // Ten presses on from 10 s pass the end of the list and land on 5 s, the interval all the
    // timings below rest on.
    for (int i = 0; i < 10; ++i) tools->m_intervalButton->onClick().Invoke();
    EXPECT_EQ(tools->intervalSeconds(), 5) << "round the list back to 5 s";

    tools->m_timeLapseButton->onClick().Invoke();
    ASSERT_TRUE(tools->m_timeLapse->isRunning());
    for (int i = 0; i < 3; ++i) FrameWithPicture(*camera, 1.0);
    EXPECT_EQ(project()->frameCount(), 1);
    EXPECT_GE(LitDots(), 8) << "two or three of the five seconds";
    EXPECT_LT(LitDots(), 24);
    // Seven more one-second steps make ten in all, so the photos due at 5 s and 10 s bring the
    // film from one frame to three.
    for (int i = 0; i < 7; ++i) FrameWithPicture(*camera, 1.0);
    EXPECT_EQ(project()->frameCount(), 3) << "a photo at 5 s and at 10 s";
    EXPECT_EQ(strip().cellCount(), 3);

    // Switching the editor off and on again stands for leaving and coming back: the run must not
    // resume, and the ring must be dark.
    photos->gameObject().SetActive(false);
    photos->gameObject().SetActive(true);
    EXPECT_FALSE(tools->m_timeLapse->isRunning());
    EXPECT_EQ(LitDots(), 0);
}

TEST_F(CaptureToolsEditorTest, TheSettingsButtonOpensTheCameraSettingsWindow) {
    NewFilmWithPhotos(1);
    ASSERT_TRUE(tools->m_cameraSettingsWindow);
    tools->m_cameraSettingsButton->onClick().Invoke();
    // The window gets 30 frames, so an opening spread over several frames is still accepted.
    Frames(30);
    EXPECT_TRUE(tools->m_cameraSettingsWindow->gameObject().activeInHierarchy());
    auto* ui = tools->m_cameraSettingsWindow->gameObject().GetComponent<CameraSettingsUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->_noSettingsNote->activeSelf()) << "the test camera has no settings";
}

}  // namespace
}  // namespace cvx
