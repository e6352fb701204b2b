// The device camera on scripted studio pictures: permission, opening,
// readiness and reopening, the preview, captures and average colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "CameraRig.h"
#include "SolidBackgrounds.h"
#include "common/AllocationCounter.h"
#include "common/TempDir.h"
#include "platform/camera/CameraChoicesFile.h"
#include "platform/camera/FakeCameraControls.h"
#include "imaging/CameraCrop.h"
#include "imaging/FrameOperations.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/gpu/Graphics.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

using test::CameraRig;
using test::SolidPicture;

// Channel c of pixel (x, y) of an RGB24 or RGBA32 picture, top row first.
int At(const Picture& p, int x, int y, int c) {
    // Rows lie one after another without padding, so the index is (y · width + x) · bytes per
    // pixel + c. Channel 3 exists only in RGBA32. The casts keep the product out of int.
    const int bpp = BytesPerPixel(p->format());
    return p->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(p->width()) + static_cast<size_t>(x)) *
                           static_cast<size_t>(bpp) + static_cast<size_t>(c)];
}

// The same index for the camera's own picture, with a fixed 3 bytes per pixel because the scripted
// source delivers RGB24.
int LivePixel(const PictureData& live, int x, int y, int c) {
    return live.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(live.width()) + static_cast<size_t>(x)) * 3 +
                         static_cast<size_t>(c)];
}

// Compares the three colour channels one by one, with the tolerance itself still allowed. Alpha is
// not looked at.
bool Near(const Picture& p, int x, int y, int r, int g, int b, int tolerance) {
    return std::abs(At(p, x, y, 0) - r) <= tolerance && std::abs(At(p, x, y, 1) - g) <= tolerance &&
           std::abs(At(p, x, y, 2) - b) <= tolerance;
}

// --- Arithmetic -----------------------------------------------------------------

TEST(DeviceCameraAverageColor, HundredSamplesSummedOverHundredAndTwoFiftySix) {
    // 1000 pixels, every tenth white: the stride of 10 visits exactly those.
    Picture striped = SolidPicture(1000, 1, 0, 0, 0);
    // Sets only the red byte, so red alone should show up in the average.
    for (int i = 0; i < 1000; i += 10) striped->pixels()[i * 3] = 255;

    // The expected value is the sum over at most 100 samples, divided by 100 and then by 256. Full
    // white gives 100 · 255 / 100 / 256 = 0.99609375, never quite 1. Ninety pixels of 200 give
    // 18000 / 100 / 256 = 0.703125, darker than their true average. No picture at all gives white.
    struct Case {
        const char* name;
        Picture picture;
        Color expected;
    } cases[] = {
        {"white 640x480", SolidPicture(640, 480, 255, 255, 255), {0.99609375f, 0.99609375f, 0.99609375f, 1}},
        // 90 pixels: every one visited, the sums still divided by 100.
        {"10x9 of 200", SolidPicture(10, 9, 200, 100, 0), {90 * 200 / 100.0f / 256, 90 * 100 / 100.0f / 256, 0, 1}},
        {"stride hits every tenth", striped, {0.99609375f, 0, 0, 1}},
        {"RGBA", SolidPicture(20, 5, 0, 128, 255, PixelFormat::RGBA32), {0, 0.5f, 0.99609375f, 1}},
        {"none", Picture{}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const Color got = DeviceCamera::SampleAverageColor(c.picture);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.name;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.name;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.name;
        EXPECT_FLOAT_EQ(got.a, 1) << c.name;
    }
}

// The crop is the largest centred area of the wanted ratio with its sides brought down to
// multiples of 16: for 3:2 on 1280x720 the width is 1080, which becomes 1072. A ratio that is not
// a positive finite number falls back to the camera's own, so nothing is cut off.
TEST(DeviceCameraCrop, UnchosenRatiosCountAsTheCamerasOwn) {
    struct Case {
        Int2 camera;
        Int2 ratio;
        Int2 expected;
    } cases[] = {
        {{1280, 720}, {3, 2}, {1072, 720}},
        {{1280, 720}, {1024, 683}, {1072, 720}},
        {{1024, 683}, {1024, 683}, {1024, 672}},
        {{1280, 720}, {0, 0}, {1280, 720}},    // NaN
        {{1280, 720}, {3, 0}, {1280, 720}},    // infinite
        {{1280, 720}, {0, 2}, {1280, 720}},    // zero
        {{1280, 720}, {-4, 3}, {1280, 720}},   // negative
        {{640, 480}, {0, 0}, {640, 480}},
        {{0, 0}, {0, 0}, {0, 0}},              // no camera, no ratio: no crop rather than undefined
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraCrop::OutputResolution(c.camera, c.ratio.ratio()), c.expected)
            << c.camera.ToString() << " " << c.ratio.ToString();
}

// --- States -------------------------------------------------------------------

class DeviceCameraStates : public CameraRig {};

// While permission is refused the camera asks again at intervals instead of giving up, and does so
// without logging, or the log would fill for as long as the user waits. The twenty frames make 2
// s, enough for several polls.
TEST_F(DeviceCameraStates, RefusedPermissionPollsSilentlyAndAGrantLaterOpensTheCamera) {
    Permissions::SetRefusedForTests(Permissions::CAMERA, true);
    DeviceCamera* camera = MakeCamera();
    LogCapture log;
    camera->StartCamera({1280, 720});
    for (int i = 0; i < 20; ++i) Frame(0.1);
    EXPECT_EQ(camera->cameraTexture(), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.lines().empty());

    Permissions::SetRefusedForTests(Permissions::CAMERA, false);
    Frame(0.1);
    Frame(0.1);
    Frame(0.1);  // the next poll, 0.25 s after the last
    ASSERT_EQ(opened.size(), 1u);
    // The text is put together by the rig's backend from the device name and the size and rate it
    // was asked for.
    EXPECT_EQ(opened[0], "Back camera 1280x720@30");
    FrameWithPicture(*camera);
    EXPECT_TRUE(camera->isConfigured());
}

// Stopping has to end the waiting routine too. The permission is granted only afterwards, and the
// second of frames that follows covers several polls, so a routine still alive would open the
// camera.
TEST_F(DeviceCameraStates, StoppingDuringThePermissionWaitKeepsTheCameraClosed) {
    Permissions::SetRefusedForTests(Permissions::CAMERA, true);
    DeviceCamera* camera = MakeCamera();
    camera->StartCamera({1280, 720});
    Frame(0.1);
    camera->StopCamera();
    Permissions::SetRefusedForTests(Permissions::CAMERA, false);
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_TRUE(opened.empty());
}

// The third field of a device says whether it faces the user. A camera facing away is preferred,
// since that is the one pointed at the scene, but one facing the user is still better than none.
TEST_F(DeviceCameraStates, TheFirstCameraNotFacingTheUserIsTakenElseTheFirstAndNoneIsLogged) {
    const CameraSource synthetic{CameraSourceKind::Synthetic, {}};
    struct Case {
        std::vector<CameraDevice> devices;
        std::optional<std::string> opens;
    } cases[] = {
        {{{"Front", synthetic, true}, {"Back A", synthetic, false}, {"Back B", synthetic, false}}, "Back A"},
        {{{"Front A", synthetic, true}, {"Front B", synthetic, true}}, "Front A"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The backend reads this list each time it is asked, so a new list counts from the next
        // start.
        devices = c.devices;
        opened.clear();
        LogCapture log;
        DeviceCamera* camera = MakeCamera();
        camera->StartCamera({640, 480});
        Frame();
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], *c.opens + " 640x480@30");
            EXPECT_FALSE(log.Contains("No camera found"));
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(camera->cameraTexture(), nullptr);
            EXPECT_EQ(log.Count("No camera found"), 1u);
            EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());
        }
        // Destroys the camera at once, so it cannot open or log anything during the next case.
        engine().DestroyImmediate(&camera->gameObject());
    }
}

// Covers both ways a camera can be open and still useless: it sends nothing, or it sends pictures
// too small to be real. In either case it never becomes configured and is opened anew each time
// the wait runs out.
TEST_F(DeviceCameraStates, APlaceholderSizedOrSilentCameraIsReopenedEveryFiveSeconds) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "no pictures" : "pictures 96 wide");
        opened.clear();
        script->width = 96;
        script->height = 64;
        DeviceCamera* camera = MakeCamera();
        LogCapture log;
        camera->StartCamera({1280, 720});
        // With permission already given, the camera opens inside StartCamera, before any frame has
        // run.
        ASSERT_EQ(opened.size(), 1u);
        // Frames of 0.25 s: the 20th brings the wait to exactly 5 s, and
        // only more than 5 s reopens.
        for (int i = 0; i < 20; ++i) {
            if (silent)
                Frame(0.25);
            else
                FrameWithPicture(*camera, 0.25);
        }
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_FALSE(camera->isConfigured());
        // The 21st frame brings the wait to 5.25 s, the first value over the limit.
        Frame(0.25);
        EXPECT_EQ(opened.size(), 2u);
        EXPECT_EQ(log.Count("Should try to init camera again!"), 1u);
        // The wait starts again with each reopening: 22 frames make 5.5 s, enough for one more
        // attempt but not for two.
        for (int i = 0; i < 22; ++i) Frame(0.25);
        EXPECT_EQ(opened.size(), 3u);  // indefinitely
        EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());

        // Real pictures at last.
        script->width = 1280;
        script->height = 720;
        // The source reads its size from the shared script for every picture, so the camera
        // already open delivers the new size without being opened again.
        FrameWithPicture(*camera);
        EXPECT_TRUE(camera->isConfigured());
        engine().DestroyImmediate(&camera->gameObject());
    }
}

// An exception from opening must not leave StartCamera. It is logged, no texture is kept, and the
// same five-second wait as for a silent camera leads to the next attempt.
TEST_F(DeviceCameraStates, ACameraThatFailsToOpenIsLoggedAndRetriedAfterFiveSeconds) {
    int attempts = 0;
    auto s = script;
    // Replaces the rig's backend, so the list of opened cameras stays empty and the attempts are
    // counted here. The first attempt throws and later ones succeed. The rig's destructor takes
    // the backend out again.
    DeviceCamera::SetBackendForTests(DeviceCamera::Backend{
        [this] { return devices; },
        [&attempts, s](const CameraDevice& device, int, int, int) -> std::unique_ptr<CameraTexture> {
            if (++attempts == 1) throw std::runtime_error("device busy");
            return std::make_unique<CameraTexture>(device.name,
                                                   [s] { return std::make_unique<test::ScriptedStudioSource>(s); });
        },
        {}});
    DeviceCamera* camera = MakeCamera();
    LogCapture log;
    camera->StartCamera({1280, 720});
    EXPECT_EQ(log.Count("Can't play camera: device busy"), 1u);
    EXPECT_EQ(camera->cameraTexture(), nullptr);
    // 21 · 0.25 s is 5.25 s, just over the limit, so exactly one retry fits in.
    for (int i = 0; i < 21; ++i) Frame(0.25);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(log.Count("Should try to init camera again!"), 1u);
    FrameWithPicture(*camera);
    EXPECT_TRUE(camera->isConfigured());
}

// Readiness comes with the first real picture, not with opening. The crop for the desired ratio is
// then worked out once, set on the fitter and reported to subscribers.
TEST_F(DeviceCameraStates, ReadyCropsToTheDesiredRatioAndReportsIt) {
    // Asks for the resolution lines checked below. The rig puts the debug settings back after the
    // test.
    DebugSettings::instance().logCamResolutions = true;
    DeviceCamera* camera = MakeCamera();
    std::vector<Int2> ready;
    camera->onCameraReady.Subscribe([&](Int2 crop) { ready.push_back(crop); });
    LogCapture log;
    camera->StartCamera({1024, 683});
    Frame();  // opened, no picture yet: the placeholder
    // Until a picture arrives the texture reports a 16x16 placeholder, which must not be taken for
    // a real camera size.
    EXPECT_EQ(camera->cameraResolution(), (Int2{16, 16}));
    EXPECT_TRUE(ready.empty());
    FrameWithPicture(*camera);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0], (Int2{1072, 720}));
    EXPECT_EQ(camera->cameraResolution(), (Int2{1280, 720}));
    EXPECT_FLOAT_EQ(camera->gameObject().GetComponent<AspectRatioFitter>()->aspectRatio(), 1072.0f / 720.0f);
    EXPECT_TRUE(log.Contains("Desired cam WxH: 1024 x 683"));
    EXPECT_TRUE(log.Contains("Real cam WxH: 1280 x 720"));
    EXPECT_TRUE(log.Contains("Cropped cam WxH: 1072 x 720"));
    EXPECT_EQ(log.Count("Angle: 0, VertMirrored: False, ScreenOr: LandscapeLeft"), 1u);
    for (int i = 0; i < 3; ++i) FrameWithPicture(*camera);
    EXPECT_EQ(ready.size(), 1u);  // once per start

    // A capture crops by the ratio it is given, not by the one the camera was started with. Both
    // happen to end at 1072x720 here.
    const CameraFrame frame = camera->ExportCurrentFrame({3, 2}, std::nullopt);
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.color->width(), 1072);
    EXPECT_EQ(frame.color->height(), 720);
    frame.color.Destroy();
}

// Each set-up of the preview logs one line with the angle, so counting these lines counts the
// set-ups. Frames in which the screen stays as it is must not add any.
TEST_F(DeviceCameraStates, TurningTheScreenSetsThePreviewUpOnceAChange) {
    DeviceCamera* camera = MakeCamera();
    LogCapture log;
    StartReady(*camera);
    EXPECT_EQ(log.Count("Angle: "), 1u);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log.Count("Angle: "), 1u);
    // Swapping the sides is what turns the screen: taller than wide counts as portrait.
    Screen::SetSize(1080, 1920);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log.Count("Angle: "), 2u);
    EXPECT_EQ(log.Count("ScreenOr: Portrait"), 1u);
    Screen::SetSize(1920, 1080);
    Frame();
    EXPECT_EQ(log.Count("Angle: "), 3u);
}

// After a stop every query must still answer without a camera: size 0x0, the average colour white
// and captures invalid.
TEST_F(DeviceCameraStates, StopClosesTheCameraAndClearsThePreview) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    FrameWithPicture(*camera);
    RawImage* output = camera->gameObject().GetComponent<RawImage>();
    EXPECT_TRUE(output->texture());
    EXPECT_TRUE(camera->isRunning());
    camera->StopCamera();
    EXPECT_EQ(camera->cameraTexture(), nullptr);
    EXPECT_FALSE(output->texture());
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(camera->cameraResolution(), (Int2{0, 0}));
    const Color white = camera->SampleAverageColorFromCamera();
    EXPECT_EQ(white, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());
    for (int i = 0; i < 10; ++i) Frame(0.5);  // no wait routine left to reopen it
    EXPECT_EQ(opened.size(), 1u);
}

// --- Preview and captures ---------------------------------------------------------

// A catalogue of three built-in backgrounds of solid colours: "blue",
// "red" and "white".
class DeviceCameraCapture : public CameraRig {
protected:
    // The assets folder is redirected to a temporary one before the backgrounds are added, so the
    // provider finds the solid pictures there and not the real ones.
    DeviceCameraCapture() {
        Paths::SetAssetsDirOverride(assets.path());
        std::filesystem::create_directories(assets.path() / "bg");
        engine().BeginBuild();
        GameObject* go = engine().activeScene().CreateGameObject("GreenscreenBackgroundProvider");
        provider = go->AddComponent<GreenscreenBackgroundProvider>();
        test::AddSolidBackgrounds(*provider, assets.path());
        engine().EndBuild(go);
    }

    test::TempDir assets;
    GreenscreenBackgroundProvider* provider = nullptr;
};

// Without a background the colour picture is the end product, so it carries the mip chain itself,
// and there is neither a mask nor a composite.
TEST_F(DeviceCameraCapture, WithoutGreenscreenTheColourCarriesMipsAndNothingElse) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    for (const auto& id : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        const CameraFrame frame = camera->ExportCurrentFrame({4, 3}, id);
        ASSERT_TRUE(frame.isValid());
        // 720 · 4 / 3 is 960, already a multiple of 16, so nothing more is cut away.
        EXPECT_EQ(frame.color->width(), 960);
        EXPECT_EQ(frame.color->height(), 720);
        EXPECT_EQ(frame.color->format(), PixelFormat::RGB24);
        EXPECT_TRUE(frame.color->hasMipChain());
        EXPECT_FALSE(frame.hasAlpha());
        EXPECT_FALSE(frame.composite);
        // With no composite to offer, this falls back to the colour picture.
        EXPECT_EQ(frame.compositeOrColor(), frame.color);
        // The centre crop of the camera picture, unchanged.
        const PictureData& live = *camera->cameraTexture()->picture();
        // Two opposite corners and a point inside. The crop is centred, so its left edge lies
        // (1280 - 960) / 2 = 160 pixels into the camera picture, while the rows match one to one.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{959, 719}, std::pair{480, 300}})
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(frame.color, x, y, c), LivePixel(live, x + 160, y, c));
        frame.color.Destroy();
    }
}

// With a background the composite is what gets shown, so the mip chain moves there from the colour
// picture. Colour and composite are new for each capture, but the mask is a render texture that
// the camera keeps and reuses.
TEST_F(DeviceCameraCapture, WithGreenscreenTheColourHasNoMipsTheMaskIsSharedAndTheCompositeHasMips) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    const CameraFrame first = camera->ExportCurrentFrame({4, 3}, std::string("blue"));
    ASSERT_TRUE(first.isValid());
    EXPECT_FALSE(first.color->hasMipChain());
    ASSERT_TRUE(first.hasAlpha());
    EXPECT_EQ(first.alpha->format(), RenderTextureFormat::R8);
    EXPECT_EQ(first.alpha->width(), 960);
    ASSERT_TRUE(first.composite);
    EXPECT_TRUE(first.composite->hasMipChain());
    EXPECT_EQ(first.compositeOrColor(), first.composite);
    // Backdrop rows at the top turn blue, the figure keeps its colour.
    EXPECT_TRUE(Near(first.composite, 20, 40, 0, 0, 255, 12));
    // The raw colour at the same spot is still the studio's green. The wide tolerance allows for
    // the backdrop not being one even colour.
    EXPECT_TRUE(Near(first.color, 20, 40, 99, 200, 75, 40));

    FrameWithPicture(*camera);
    const CameraFrame second = camera->ExportCurrentFrame({4, 3}, std::string("blue"));
    // Because it is the same texture, a second capture draws over the first one's mask. Whoever
    // needs a mask must be done with it before capturing again.
    EXPECT_EQ(second.alpha, first.alpha);  // the camera's one capture mask
    // Only colour and composite are freed here: the mask belongs to the camera.
    for (const CameraFrame* f : {&first, &second}) {
        f->color.Destroy();
        f->composite.Destroy();
    }
}

// A project may name a background whose file has since been deleted. The capture still succeeds
// with mid-grey behind the figure, and two captures with the same id log the problem only once.
TEST_F(DeviceCameraCapture, ABackgroundIdThatNoLongerResolvesGivesGreyOnceLogged) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        const CameraFrame frame = camera->ExportCurrentFrame({4, 3}, std::string("deleted-custom.jpg"));
        ASSERT_TRUE(frame.isValid());
        ASSERT_TRUE(frame.composite);
        EXPECT_TRUE(Near(frame.composite, 20, 40, 128, 128, 128, 2));
        frame.color.Destroy();
        frame.composite.Destroy();
    }
    EXPECT_EQ(log.Count("Background not found, keyed area shown in grey: deleted-custom.jpg"), 1u);
}

// Goes through the states in which a capture has to be refused: no camera, only the placeholder, a
// crop that comes out too small, and a camera whose picture shrinks later.
TEST_F(DeviceCameraCapture, NoPictureBeforeSetUpFromThePlaceholderOrBelowSixteenPixels) {
    DeviceCamera* camera = MakeCamera();
    EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());  // no camera
    camera->StartCamera({1280, 720});
    Frame();
    ASSERT_NE(camera->cameraTexture(), nullptr);
    EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());  // the 16×16 placeholder
    FrameWithPicture(*camera);
    ASSERT_TRUE(camera->isConfigured());
    // A crop under 16 pixels high: 1280 × 12.8 rounds to nothing.
    EXPECT_FALSE(camera->ExportCurrentFrame({100, 1}, std::nullopt).isValid());
    // A camera fallen back to a tiny picture after set-up.
    script->width = 96;
    script->height = 64;
    // The size has to be checked at each capture: this camera was configured with a good picture
    // and went small only afterwards.
    FrameWithPicture(*camera);
    EXPECT_FALSE(camera->ExportCurrentFrame({4, 3}, std::nullopt).isValid());
}

// Ratios of 0/0, 5/0 and a negative one must neither fail nor give an empty picture; they capture
// all of 1280x720.
TEST_F(DeviceCameraCapture, AnUnchosenRatioCapturesTheWholeCameraPicture) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    for (const Int2 ratio : {Int2{0, 0}, Int2{5, 0}, Int2{-3, 2}}) {
        const CameraFrame frame = camera->ExportCurrentFrame(ratio, std::nullopt);
        ASSERT_TRUE(frame.isValid()) << ratio.ToString();
        EXPECT_EQ(frame.color->width(), 1280);
        EXPECT_EQ(frame.color->height(), 720);
        frame.color.Destroy();
    }
}

// The preview and the capture are drawn separately, so this holds them against each other: equal
// byte for byte without keying, and within a small tolerance with it.
TEST_F(DeviceCameraCapture, ThePreviewShowsWhatACaptureSavesKeyedOnlyWithAGreenscreen) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera, {4, 3});
    RawImage* output = camera->gameObject().GetComponent<RawImage>();
    FrameWithPicture(*camera);
    const Picture preview = output->texture();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 960);
    EXPECT_EQ(preview->height(), 720);
    const CameraFrame plain = camera->ExportCurrentFrame({4, 3}, std::nullopt);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{959, 719}, std::pair{500, 400}})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(At(preview, x, y, c), At(plain.color, x, y, c));
    plain.color.Destroy();

    // The preview keys with the picture set here, while a capture looks its background up by id.
    // Both have to be given the same background for the two to agree.
    camera->background = provider->GetOrLoadBackgroundTexture(std::string("blue"));
    camera->greenscreenEnabled = true;
    FrameWithPicture(*camera);
    // The preview draws into one lasting picture, so the handle taken earlier shows the keyed
    // image too.
    EXPECT_EQ(output->texture(), preview);  // the same picture, drawn again
    const CameraFrame keyed = camera->ExportCurrentFrame({4, 3}, std::string("blue"));
    EXPECT_TRUE(Near(preview, 20, 40, 0, 0, 255, 12));
    // Compares with the preview's own pixel instead of pure blue, allowing 4 steps per channel for
    // the two separate passes.
    EXPECT_TRUE(Near(keyed.composite, 20, 40, At(preview, 20, 40, 0), At(preview, 20, 40, 1), At(preview, 20, 40, 2), 4));
    keyed.color.Destroy();
    keyed.composite.Destroy();

    // No new camera picture, no new preview.
    const uint64_t version = preview->version();
    // This frame runs without a new permit, so the camera still has the old picture and drawing it
    // again would be wasted work.
    Frame();
    EXPECT_EQ(preview->version(), version);
}

// The camera only borrows its background: the provider's cache owns it and may destroy it at any
// time. The camera therefore has to look at each frame whether the handle is still alive and
// otherwise show the plain picture, although keying stays switched on.
TEST_F(DeviceCameraCapture, ABackgroundEvictedFromTheCacheLeavesThePlainPicture) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera, {4, 3});
    camera->background = provider->GetOrLoadBackgroundTexture(std::string("blue"));
    camera->greenscreenEnabled = true;
    FrameWithPicture(*camera);
    const Picture preview = camera->gameObject().GetComponent<RawImage>()->texture();
    ASSERT_TRUE(Near(preview, 20, 40, 0, 0, 255, 12));

    // Re-keying other frames loads two other backgrounds: the cache evicts
    // the one the camera shows and destroys it.
    provider->GetOrLoadBackgroundTexture(std::string("red"));
    provider->GetOrLoadBackgroundTexture(std::string("white"));
    ASSERT_FALSE(camera->background);
    FrameWithPicture(*camera);
    const PictureData& live = *camera->cameraTexture()->picture();
    // The preview pixel equals the camera's own, 160 columns further right because of the centred
    // 4:3 crop.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(At(preview, 20, 40, c), LivePixel(live, 20 + 160, 40, c));
}

// Keying runs for every camera picture, so after a few warm-up frames it must get by with the
// memory and render textures it already has.
TEST_F(DeviceCameraCapture, LiveKeyingAllocatesNothingOnceWarm) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera, {4, 3});
    camera->background = provider->GetOrLoadBackgroundTexture(std::string("blue"));
    camera->greenscreenEnabled = true;
    for (int i = 0; i < 3; ++i) FrameWithPicture(*camera);
    const RenderTexturePool::Stats before = RenderTexturePool::stats();
    // Count only what the render notification does: the frame loop
    // around it is not the camera's. The passes run on the worker pool.
    std::optional<test::AllocationCounter> counter;
    size_t allocations = 0;
    // The counter lives only from the layout stage to the render stage of the same frame, which
    // leaves out the rig's waiting and the delivery of pictures.
    const auto start = engine().AddHook(FrameStage::Layout, [&] { counter.emplace(); });
    const auto stop = engine().AddHook(FrameStage::Render, [&] {
        allocations += counter ? counter->count() : 0;
        counter.reset();
    });
    const uint64_t version = camera->gameObject().GetComponent<RawImage>()->texture()->version();
    // On a machine busy with other work a worker may let go of its job late
    // and the next pass takes a fresh one: a preview that allocates every
    // frame fails all three tries, a late worker only one.
    size_t fewest = SIZE_MAX;
    // Each try adds up three frames, and the first try without an allocation ends the loop.
    for (int attempt = 0; attempt < 3 && fewest > 0; ++attempt) {
        allocations = 0;
        for (int i = 0; i < 3; ++i) FrameWithPicture(*camera);
        fewest = std::min(fewest, allocations);
    }
    // Both hooks refer to local variables of this test and have to go before it returns, since the
    // engine outlives them.
    engine().RemoveHook(start);
    engine().RemoveHook(stop);
    EXPECT_EQ(fewest, 0u);
    // No new render texture was made either: every pass got its target back from the pool.
    EXPECT_EQ(RenderTexturePool::stats().created, before.created);
    // Guards against an empty success: the preview really was drawn again while nothing was
    // allocated.
    EXPECT_GT(camera->gameObject().GetComponent<RawImage>()->texture()->version(), version);
}

}  // namespace
}  // namespace cvx

namespace cvx {
namespace {

// Follows the camera's settings through one opening. They are untouched until the first photo,
// then held where they stand so that all photos of a film match, and put back when the camera
// closes.
TEST_F(DeviceCameraCapture, TheFirstCaptureHoldsTheCameraSettingsAndClosingPutsThemBack) {
    using Id = test::FakeCameraControls::Id;
    auto fakePtr = std::make_shared<test::FakeCameraControls>();
    test::FakeCameraControls& fake = *fakePtr;
    int opens = 0;
    makeControls = [&](const CameraDevice&) -> std::unique_ptr<CameraControls> {
        ++opens;
        return std::make_unique<test::FakeCameraControlsView>(fakePtr);
    };
    // The user keeps focus automatic on this camera.
    CameraChoicesFile choices(CameraChoicesFile::DefaultPath());
    // Automatic with no value of its own. The choice is saved before the camera starts, since the
    // camera reads it from the file and not from this object.
    choices.SetChoice(fake.identity(), CameraControlRole::AutoFocus, {true, std::nullopt});
    ASSERT_TRUE(choices.Save());

    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    EXPECT_EQ(opens, 1);
    EXPECT_NE(camera->cameraControls(), nullptr);
    EXPECT_TRUE(fake.log.empty()) << "settings are left alone until the first photo";
    fake.SetValue(Id::Exposure, 420);  // where the automatic exposure has got to
    CameraFrame first = camera->ExportCurrentFrame({16, 9}, std::nullopt);
    ASSERT_TRUE(first.isValid());
    first.color.Destroy();
    ASSERT_NE(camera->cameraControlLock(), nullptr);
    // The first capture took the lock: exposure went to manual at the 420 it had reached and white
    // balance went to manual too, while focus stays automatic because the saved choice says so.
    EXPECT_TRUE(camera->cameraControlLock()->locked());
    EXPECT_EQ(fake.value(Id::AutoExposure), 1);
    EXPECT_EQ(fake.value(Id::Exposure), 420);
    EXPECT_EQ(fake.value(Id::AutoWhiteBalance), 0);
    EXPECT_EQ(fake.value(Id::AutoFocus), 1);

    CameraFrame second = camera->ExportCurrentFrame({16, 9}, std::nullopt);
    second.color.Destroy();
    EXPECT_EQ(opens, 1);
    // The second capture adds nothing to the log. Writing the settings again for each photo could
    // shift the picture in the middle of a film.
    EXPECT_EQ(fake.log.size(), 2u) << "locked once per opening: exposure and white balance switched to manual";

    camera->StopCamera();
    // The camera drops its view on closing, but the fake is also held by the test, so the restored
    // values can still be read.
    EXPECT_EQ(camera->cameraControls(), nullptr);
    EXPECT_EQ(fake.value(Id::AutoExposure), 3);
    EXPECT_EQ(fake.value(Id::AutoWhiteBalance), 1);
}

// Having no controls is a normal case: the photo is taken all the same, and no lock is made
// because there is nothing to hold.
TEST_F(DeviceCameraCapture, ACameraWithoutSettingsCapturesAsBefore) {
    DeviceCamera* camera = MakeCamera();
    StartReady(*camera);
    CameraFrame frame = camera->ExportCurrentFrame({16, 9}, std::nullopt);
    ASSERT_TRUE(frame.isValid());
    frame.color.Destroy();
    EXPECT_EQ(camera->cameraControls(), nullptr);
    EXPECT_EQ(camera->cameraControlLock(), nullptr);
}

}  // namespace
}  // namespace cvx
