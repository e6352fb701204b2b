// The picture area: the overlay's ratio before and after the camera is
// ready, onion skin and frame preview, the backdrop tint and colour picking.
#include <gtest/gtest.h>

#include <filesystem>

#include "CameraRig.h"
#include "common/Pictures.h"
#include "imaging/CameraComposer.h"
#include "model/AppSettings.h"
#include "model/ThumbnailCache.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

// Builds the composer's object tree by hand and wires it into the composer's fields, so the tests
// can look at each part directly. The pointers kept here do not own anything: the objects belong
// to the engine's scene and are gone once the rig's destructor resets the engine.
class CameraComposerTest : public test::CameraRig {
protected:
    CameraComposerTest() {
        // All children are added and all fields set between BeginBuild and EndBuild, so the
        // composer never runs with a half-wired tree.
        engine().BeginBuild();
        GameObject* root = engine().activeScene().CreateGameObject("CameraComposer");
        root->AddComponent<RectTransform>();
        auto* backdrop = root->CreateChild("Backdrop");
        backdrop->AddComponent<RectTransform>();
        auto* backdropImage = backdrop->AddComponent<Image>();

        GameObject* cameraObject = root->CreateChild("DeviceCamera");
        cameraObject->AddComponent<RectTransform>()->setSizeDelta({1072, 720});
        camera = cameraObject->AddComponent<DeviceCamera>();
        camera->_output = cameraObject->AddComponent<RawImage>();
        camera->_aspectFitter = cameraObject->AddComponent<AspectRatioFitter>();

        GameObject* ghostObject = root->CreateChild("Ghost");
        ghostObject->AddComponent<RectTransform>();
        ghost = ghostObject->AddComponent<RawImage>();
        ghostFitter = ghostObject->AddComponent<AspectRatioFitter>();

        initText = root->CreateChild("CameraInitText");
        // Starts hidden on purpose. The first test finds it active before it has made any call,
        // which shows that bringing the composer up is what turns the text on.
        initText->SetActive(false);

        composer = root->AddComponent<CameraComposer>();
        composer->m_backgroundImage = backdropImage;
        composer->m_camera = camera;
        composer->m_cameraInitText = initText;
        composer->m_ghostImage = ghost;
        engine().EndBuild(root);
        backdrop_ = backdropImage;
    }

    // A frame of project "p" whose colour picture (and composite, when
    // given) is stored.
    std::shared_ptr<cvx::Frame> StoredFrame(const std::string& imageId, const Picture& color, const Picture& composite = {}) {
        // The name must be qualified: inside the fixture, plain Frame is the rig's method that
        // runs one engine frame.
        auto frame = std::make_shared<cvx::Frame>("p", imageId);
        std::filesystem::create_directories(AppSettings::pathToProjects() / "p");
        EXPECT_TRUE(frame->SaveColorImage(color));
        // A default-made Picture tests as false, so leaving out the argument stores the colour
        // picture alone.
        if (composite) {
            EXPECT_TRUE(frame->SaveCompositeImage(composite));
        }
        return frame;
    }

    CameraComposer* composer = nullptr;
    DeviceCamera* camera = nullptr;
    RawImage* ghost = nullptr;
    AspectRatioFitter* ghostFitter = nullptr;
    GameObject* initText = nullptr;
    Image* backdrop_ = nullptr;
};

// Walks the composer through its two states. Activate alone works without a camera and crops the
// desired size itself; once the camera has delivered a real picture, the crop of that picture
// takes over, and the ghost's ratio follows each time.
TEST_F(CameraComposerTest, TheOverlayTakesTheCropsShapeBeforeAndAfterTheCameraIsReady) {
    EXPECT_TRUE(initText->activeSelf());  // shown while the camera starts
    composer->Activate({1024, 683});
    EXPECT_FALSE(camera->gameObject().activeSelf());
    EXPECT_TRUE(composer->gameObject().activeSelf());
    // The desired size stands in for the camera's here. The crop keeps sides in steps of 16
    // pixels, so 683 goes down to 672 while 1024 is already a multiple.
    EXPECT_EQ(composer->currentOutputResolution(), (Int2{1024, 672}));
    EXPECT_FLOAT_EQ(ghostFitter->aspectRatio(), 1024.0f / 672.0f);

    composer->StartCamera({1024, 683});
    EXPECT_TRUE(camera->gameObject().activeSelf());
    // A frame without a delivered picture: the camera is open but not ready, so the text must
    // stay.
    Frame();
    EXPECT_TRUE(initText->activeSelf());
    FrameWithPicture(*camera);
    EXPECT_FALSE(initText->activeSelf());
    // Now the crop comes from the real 1280x720 picture: 720 · 1024 / 683 is about 1079.5, which
    // goes down to 1072, or 67 · 16.
    EXPECT_EQ(composer->currentOutputResolution(), (Int2{1072, 720}));
    EXPECT_FLOAT_EQ(ghostFitter->aspectRatio(), 1072.0f / 720.0f);

    const CameraFrame frame = composer->ExportCurrentFrame({1024, 683}, std::nullopt);
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.color->width(), 1072);
    // A captured picture belongs to whoever asked for it and is freed by hand. Without a
    // background there is no composite to free as well.
    frame.color.Destroy();
}

// Follows one picture through the overlay's holder: loaded for a new frame, kept when the same
// frame comes again or the overlay is cleared, replaced by the next frame and freed by Deactivate.
// A Picture handle turns false once its picture is destroyed, which is how the test sees who is
// still alive.
TEST_F(CameraComposerTest, TheSameFrameAgainOnlyChangesOpacityAndNoFrameHidesWithoutFreeing) {
    composer->Activate({640, 480});
    const auto a = StoredFrame("a.jpg", test::GradientPicture(64, 48, 1));
    // A colour that no average of the pictures would give by chance, so an unwanted tint would
    // show up below.
    backdrop_->setColor({0.2f, 0.3f, 0.4f, 1});
    // An invalid camera frame means there is no fresh capture, so the picture has to come from the
    // frame's stored file.
    composer->SetOverlayImage(a, CameraFrame::invalid(), 0.25f, false);
    const Picture shown = ghost->texture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 64);
    EXPECT_TRUE(ghost->enabled());
    EXPECT_EQ(ghost->color(), (Color{1, 1, 1, 0.25f}));
    EXPECT_FLOAT_EQ(ghostFitter->aspectRatio(), 64.0f / 48.0f);
    // The ghost shows the holder's own picture and not a copy, so freeing one takes it from the
    // other.
    EXPECT_EQ(composer->frameAllocator().image(), shown);

    // Not read again: the files may even be gone.
    std::filesystem::remove_all(AppSettings::pathToProjects() / "p");
    // Reading a stored picture that is gone would be logged, so an empty log together with the
    // unchanged texture shows that the disk was not touched.
    LogCapture log;
    composer->SetOverlayImage(a, CameraFrame::invalid(), 1, true);
    EXPECT_EQ(ghost->texture(), shown);
    EXPECT_EQ(ghost->color(), (Color{1, 1, 1, 1}));
    // The last argument was true, which tints the backdrop when a new frame is shown, but for the
    // frame already on display only the opacity changes.
    EXPECT_EQ(backdrop_->color(), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_TRUE(log.lines().empty());

    composer->SetOverlayImage(nullptr, CameraFrame::invalid(), 0.25f, false);
    EXPECT_FALSE(ghost->enabled());
    EXPECT_FALSE(ghost->texture());
    EXPECT_TRUE(shown);  // the frame holder keeps it for the next frame
    EXPECT_EQ(composer->frameAllocator().image(), shown);

    // The next frame loads into it; never two pictures alive.
    const auto b = StoredFrame("b.jpg", test::GradientPicture(32, 32, 2));
    composer->SetOverlayImage(b, CameraFrame::invalid(), 0.25f, false);
    const Picture next = ghost->texture();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->width(), 32);
    // The holder may load into the same picture or make a new one, and both are fine. Only when it
    // made a new one must the old one be dead.
    if (!(next == shown)) {
        EXPECT_FALSE(shown);
    }

    composer->Deactivate();
    // Deactivate frees the held picture, unlike clearing the overlay with a null frame, which only
    // hides it.
    EXPECT_FALSE(next);
    EXPECT_FALSE(composer->currentOverlayFrame());
    EXPECT_FALSE(composer->gameObject().activeSelf());
    EXPECT_FALSE(initText->activeSelf());
}

// A fresh capture is shown straight from memory, since its file need not exist yet. A frame with
// neither a capture nor a file leaves the ghost empty, and even then the previous picture is let
// go.
TEST_F(CameraComposerTest, ACaptureIsShownAsItIsAndAMissingStoredPictureShowsNothing) {
    composer->Activate({640, 480});
    const auto captured = std::make_shared<cvx::Frame>("p", "never-saved.jpg");
    CameraFrame frame{test::GradientPicture(48, 32, 3, false), {}, test::GradientPicture(48, 32, 4, true)};
    LogCapture log;
    composer->SetOverlayImage(captured, frame, 0.25f, false);
    // With a composite in the capture, the overlay shows that and not the raw colour picture.
    EXPECT_EQ(ghost->texture(), frame.composite);
    EXPECT_FLOAT_EQ(ghostFitter->aspectRatio(), 1.5f);
    EXPECT_FALSE(log.Contains("File not found"));

    const auto missing = std::make_shared<cvx::Frame>("p", "gone.jpg");
    composer->SetOverlayImage(missing, CameraFrame::invalid(), 0.25f, false);
    EXPECT_TRUE(log.Contains("File not found: "));
    EXPECT_FALSE(ghost->texture());
    EXPECT_FALSE(frame.composite);  // the holder let the previous picture go
    // The overlay took over only the composite it showed, so the colour picture is still the
    // test's to free.
    frame.color.Destroy();
}

TEST_F(CameraComposerTest, APreviewTintsTheBackdropUntilTheCameraDeliversAgain) {
    composer->Activate({1280, 720});
    Picture solid = CreatePicture(100, 100, PixelFormat::RGB24, false);
    for (int i = 0; i < 100 * 100; ++i) solid->pixels()[i * 3] = 128, solid->pixels()[i * 3 + 1] = 0, solid->pixels()[i * 3 + 2] = 64;
    const auto frame = std::make_shared<cvx::Frame>("p", "x.jpg");
    composer->SetOverlayImage(frame, {solid, {}, {}}, 1, true);
    // The average divides by 256, not 255: 128 / 256 is 0.5 and 64 / 256 is 0.25, so the
    // comparison can be exact.
    EXPECT_EQ(backdrop_->color(), (Color{0.5f, 0, 0.25f, 1}));
    // Without a camera (the sounds editor) the tint stays.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(backdrop_->color(), (Color{0.5f, 0, 0.25f, 1}));

    composer->StartCamera({1280, 720});
    FrameWithPicture(*camera);
    EXPECT_TRUE(camera->isRunning());
    // No further picture has been permitted since that frame, so this samples the same picture the
    // composer took its tint from and the colours match exactly.
    const Color live = camera->SampleAverageColorFromCamera();
    EXPECT_EQ(backdrop_->color(), live);
    EXPECT_GT(live.g, live.r);  // the green backdrop
}

// Picking needs the camera's true colours, so a see-through overlay and the keying step aside for
// it and return afterwards. An overlay at full opacity covers the camera picture and therefore
// stays visible.
TEST_F(CameraComposerTest, ColourPickingHidesAnOnionSkinAndTheKeyingAndBringsThemBack) {
    composer->Activate({640, 480});
    const Picture background = test::GradientPicture(16, 16, 5, false);
    struct Case {
        const char* name;
        bool withFrame;
        float alpha;
        bool keying;
        bool hiddenDuringPick;
        float alphaAfter;
    } cases[] = {
        {"onion skin, keying on", true, 0.25f, true, true, 0.25f},
        {"opaque preview, keying off", true, 1.0f, false, false, 1.0f},
        {"cleared overlay", false, 0.25f, true, true, 0.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        composer->SetupGreenscreen(c.keying ? background : Picture{});
        // A new id for each case makes the overlay take the new picture instead of treating it as
        // the frame already shown. The increment also gives the gradient on the next line its own
        // seed.
        const auto frame = std::make_shared<cvx::Frame>("p", "f" + std::to_string(n++) + ".jpg");
        const CameraFrame picture{test::GradientPicture(40, 30, n, false), {}, {}};
        composer->SetOverlayImage(frame, picture, c.alpha, false);
        // A cleared overlay is hidden but keeps its last opacity.
        if (!c.withFrame) composer->SetOverlayImage(nullptr, CameraFrame::invalid(), c.alpha, false);
        composer->PrepareForColorPicking();
        EXPECT_EQ(ghost->enabled(), !c.hiddenDuringPick);
        EXPECT_FALSE(camera->greenscreenEnabled);
        composer->RestoreAfterColorPicking();
        // The image is enabled again in every case, even for a cleared overlay. That one stays
        // unseen because its opacity comes back as 0.
        EXPECT_TRUE(ghost->enabled());
        EXPECT_FLOAT_EQ(ghost->color().a, c.alphaAfter);
        EXPECT_EQ(camera->greenscreenEnabled, c.keying);
        // The background has to survive the pick along with the flag, or keying would come back
        // with nothing to put behind the figure.
        EXPECT_EQ(camera->background, c.keying ? background : Picture{});
    }
}

TEST_F(CameraComposerTest, DisablingStopsTheCameraAndClearsTheOverlay) {
    composer->Activate({1280, 720});
    composer->StartCamera({1280, 720});
    FrameWithPicture(*camera);
    ASSERT_TRUE(camera->isConfigured());
    const auto frame = std::make_shared<cvx::Frame>("p", "x.jpg");
    const CameraFrame picture{test::GradientPicture(40, 30, 1, false), {}, {}};
    composer->SetOverlayImage(frame, picture, 0.25f, false);
    // Switches the object off directly, without calling Deactivate first, so the clean-up has to
    // hang on the component being disabled.
    composer->gameObject().SetActive(false);
    EXPECT_EQ(camera->cameraTexture(), nullptr);
    EXPECT_FALSE(initText->activeSelf());
    // The picture handed over with the capture is freed, not merely hidden.
    EXPECT_FALSE(picture.color);
    EXPECT_FALSE(ghost->enabled());
    EXPECT_FALSE(composer->currentOverlayFrame());
}

}  // namespace
}  // namespace cvx

namespace cvx {
namespace {

// Moves the onion skin from one frame to a merged stack and back to off. One frame alone is shown
// as it is, while several are drawn into a single picture that already carries their opacities.
TEST_F(CameraComposerTest, ADeeperOnionSkinIsOnePictureMergedFromTheThumbnailsOnlyWhenItChanges) {
    composer->Activate({640, 480});
    // The cache is shared by the whole process. It is emptied here so the count below is exact,
    // and again at the end so no thumbnails reach other tests.
    ThumbnailCache::Instance().CleanCache();
    std::vector<std::shared_ptr<cvx::Frame>> strip;
    for (int i = 0; i < 4; ++i) strip.push_back(StoredFrame("f" + std::to_string(i) + ".jpg", test::GradientPicture(64, 48, i + 1)));

    // Depth 1: the previous frame's own picture at 25 %, as always.
    composer->SetOnionSkin(strip, 4, 1, false);
    // Position 4 lies after the last of the four frames, so the frame before it is strip[3].
    EXPECT_EQ(composer->currentOverlayFrame(), strip[3]);
    EXPECT_EQ(ghost->color(), (Color{1, 1, 1, 0.25f}));
    EXPECT_FALSE(composer->mergedOnionSkin());

    composer->SetOnionSkin(strip, 4, 3, false);
    const Picture merged = composer->mergedOnionSkin();
    ASSERT_TRUE(merged);
    EXPECT_EQ(ghost->texture(), merged);
    EXPECT_EQ(ghost->color(), (Color{1, 1, 1, 1})) << "the opacities are in the merged picture";
    // A merged picture stands for several frames, so none of them counts as the current overlay
    // frame.
    EXPECT_FALSE(composer->currentOverlayFrame());
    EXPECT_EQ(ThumbnailCache::Instance().count(), 3u) << "made from the strip's thumbnails";
    // About the three opacities stacked: 1 - 0.75 · 0.85 · 0.91.
    EXPECT_NEAR(merged->pixels()[3] / 255.0f, 1 - (1 - 0.25f) * (1 - 0.15f) * (1 - 0.09f), 0.01f);

    // The same skin again is not merged again.
    const uint64_t version = merged->version();
    composer->SetOnionSkin(strip, 4, 3, false);
    // A picture's version moves on when it is drawn again, so an equal version means the merge was
    // skipped.
    EXPECT_EQ(composer->mergedOnionSkin()->version(), version);

    // Between frames, with the next one; then off.
    composer->SetOnionSkin(strip, 2, 1, true);
    // One frame before and one after are already two pictures, so this is merged even though the
    // depth is 1.
    ASSERT_TRUE(composer->mergedOnionSkin());
    EXPECT_EQ(ghost->texture(), composer->mergedOnionSkin());
    // Depth 0 switches the skin off altogether, even with the next frame still asked for.
    composer->SetOnionSkin(strip, 2, 0, true);
    EXPECT_FALSE(ghost->enabled());
    EXPECT_FALSE(composer->mergedOnionSkin());
    ThumbnailCache::Instance().CleanCache();
}

}  // namespace
}  // namespace cvx
