// The arithmetic of cropping, sampler fixes and background stretch, the
// mask reuse rule, and composites read back into CPU pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "../common/AllocationCounter.h"
#include "../common/CameraPolling.h"
#include "../common/Pictures.h"
#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterialFactory.h"
#include "imaging/KeyingMaterials.h"
#include "platform/camera/KeyScore.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

using namespace FrameOperations;

// Checks frame sizing, cropping, keying and compositing at two levels. The arithmetic tests
// compare computed sizes and shader vectors with hand-worked numbers, setting them on throwaway
// materials where one is needed. The fixture tests run DetectAlpha, Graphics::Blit and
// GenerateCompositeImage on small pictures whose pixels are known, then compare the result byte by
// byte or count pool targets, allocations and log lines. Those paths share static state, the
// keying materials and the render texture pool, so the fixture resets both before and after each
// of its tests.
class FrameOperationsGpu : public ::testing::Test {
protected:
    void SetUp() override {
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
    void TearDown() override {
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
};

TEST(FrameOperationsArithmetic, OutputResolutionIsTheLargestCropWithSidesInSixteens) {
    struct Case {
        Int2 camera;
        float ratio;
        Int2 expected;
    };
    // One side keeps the camera's length, the other follows from the ratio, and both drop to a
    // multiple of 16. For 1280×720 at 1.5 the height stays 720 and the width is 1080, which falls
    // to 67 × 16 = 1072. The 1024×683 case guards against float error: a width recomputed as 683 ×
    // ratio could land just under 1024 and drop a whole step to 1008.
    for (const Case c : {Case{{1280, 720}, 4.0f / 3.0f, {960, 720}},
                         Case{{640, 480}, 16.0f / 9.0f, {640, 352}},  // 360 rounded down
                         Case{{1920, 1080}, 2.0f, {1920, 960}},
                         Case{{1920, 1080}, 16.0f / 9.0f, {1920, 1072}},  // equal ratio still rounds
                         Case{{1280, 720}, 1.5f, {1072, 720}},
                         Case{{1024, 683}, 1024.0f / 683.0f, {1024, 672}},
                         Case{{720, 1280}, 9.0f / 16.0f, {720, 1280}},
                         Case{{3840, 2160}, 1.0f, {2160, 2160}}}) {
        EXPECT_EQ(ComputeOutputResolution(c.camera, c.ratio), c.expected) << c.camera.ToString() << " at " << c.ratio;
    }
}

TEST(FrameOperationsArithmetic, CropRectangleIsCentred) {
    struct Case {
        Int2 desired, actual;
        Vec4 expected;
    };
    // x and y are the crop's offset, z and w its size, as fractions of the actual picture. 960 of
    // 1280 columns gives a size of 0.75 and an offset of (1 − 0.75) / 2 = 0.125; 1072 of 1080 rows
    // leaves 8 spare, 4 on each side.
    for (const Case c : {Case{{960, 720}, {1280, 720}, {0.125f, 0, 0.75f, 1}},
                         Case{{1920, 1072}, {1920, 1080}, {0, 4.0f / 1080, 1, 1072.0f / 1080}},
                         Case{{64, 64}, {64, 64}, {0, 0, 1, 1}}}) {
        const Vec4 v = GetTextureStretchVectorForShader(c.desired, c.actual);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6);
        EXPECT_NEAR(v.z, c.expected.z, 1e-6);
        EXPECT_NEAR(v.w, c.expected.w, 1e-6);
    }
}

TEST(FrameOperationsArithmetic, SamplerFixesFlipAndTurnInRadians) {
    struct Case {
        bool mirror;
        float angle;
        Vec4 expected;
    };
    // One material serves all the cases, so each call has to overwrite the fixes left by the case
    // before it.
    Material m = Material("Probe", {});
    // x and y are an offset and a scale: {1, -1} turns a coordinate v into 1 − v, while {0, 1}
    // leaves it alone. z is the angle in radians, so 270 becomes 4.712389 and -90 stays negative
    // instead of wrapping round to 270.
    for (const Case c : {Case{false, 0, {0, 1, 0, 0}}, Case{true, 0, {1, -1, 0, 0}},
                         Case{false, 90, {0, 1, 1.5707964f, 0}}, Case{true, 270, {1, -1, 4.712389f, 0}},
                         Case{false, -90, {0, 1, -1.5707964f, 0}}}) {
        const Vec4 rect{0.1f, 0.2f, 0.8f, 0.6f};
        UpdateCompositionMaterialCameraTextureSetup(m, c.mirror, c.angle, rect);
        const Vec4 v = m.GetVector(SamplerFixes);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.z, c.expected.z);
        // EXPECT_FLOAT_EQ accepts a few units of rounding error, so the unturned case gets a
        // strict comparison as well.
        if (c.angle == 0) {
            EXPECT_EQ(v.z, 0.0f);  // exactly
        }
        EXPECT_EQ(m.GetVector(CamUVRect), rect);
    }
}

TEST(FrameOperationsArithmetic, BackgroundCoversTheOutputCroppedAboutItsCentre) {
    struct Case {
        int bw, bh;
        float output;
        Vec4 expected;
    };
    const RenderTexture mask = CreateRenderTexture(4, 4, RenderTextureFormat::R8);
    // x and y hold the share of the background that is shown along each axis. A 200×100 background
    // has ratio 2: at output 1 it shows 1/2 of its width, at output 4 it shows 2/4 of its height.
    // 1920×1080 at 1.5 gives 1.5 / 1.7778 = 0.84375.
    for (const Case c : {Case{200, 100, 1.0f, {0.5f, 1, 0, 0}},    // background wider than the output
                         Case{200, 100, 4.0f, {1, 0.5f, 0, 0}},    // narrower
                         Case{200, 100, 2.0f, {1, 1, 0, 0}},       // equal
                         Case{1920, 1080, 1.5f, {0.84375f, 1, 0, 0}}}) {
        Material m("Probe", {});
        UpdateCompositionMaterialTextures(m, mask, CreatePicture(c.bw, c.bh, PixelFormat::RGB24, false), c.output);
        EXPECT_EQ(m.GetVector(BackgroundStretch), c.expected) << c.bw << "x" << c.bh << " at " << c.output;
        // Without a background both textures are cleared and the stretch stays.
        UpdateCompositionMaterialTextures(m, {}, {}, 0.3f);
        EXPECT_FALSE(m.GetTexture(AlphaTex));
        EXPECT_FALSE(m.GetTexture(BackgroundTex));
        // The 0.3 passed with the empty textures matches no ratio in the table, so a stretch
        // updated by that call would show up here.
        EXPECT_EQ(m.GetVector(BackgroundStretch), c.expected);
    }
}

TEST_F(FrameOperationsGpu, MaskOfTheRightSizeIsReusedAnyOtherGoesBackToThePool) {
    const Picture color = test::GradientPicture(48, 32, 0, false);
    const AlphaDetectionSettings settings;
    struct Case {
        const char* name;
        int w, h;
        RenderTextureFormat format;
        bool reused;
    };
    for (const Case c : {Case{"right size", 48, 32, RenderTextureFormat::R8, true},
                         Case{"other width", 47, 32, RenderTextureFormat::R8, false},
                         Case{"other height", 48, 16, RenderTextureFormat::R8, false},
                         Case{"other format", 48, 32, RenderTextureFormat::ARGB32, false}}) {
        SCOPED_TRACE(c.name);
        RenderTexture held = RenderTexturePool::GetTemporary(c.w, c.h, c.format);
        // DetectAlpha may replace the handle it is given, so `held` keeps the first target in view
        // for the checks on what became of it.
        RenderTexture reference = held;
        DetectAlpha(color, reference, settings);
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference == held, c.reused);
        EXPECT_EQ(held->isFree(), !c.reused);  // given back
        EXPECT_EQ(reference->width(), 48);
        EXPECT_EQ(reference->height(), 32);
        EXPECT_EQ(reference->format(), RenderTextureFormat::R8);
        EXPECT_EQ(reference->filterMode(), FilterMode::Point);
        // Only `reference` is released: in the mismatched cases `held` has already gone back to
        // the pool.
        RenderTexturePool::ReleaseTemporary(reference);
    }
    RenderTexture none;
    DetectAlpha(color, none, settings);
    // An empty handle is valid input; DetectAlpha fills it with a target of its own.
    EXPECT_TRUE(none);
    // Steady state: the intermediate target comes back every time; nothing new is made.
    const size_t created = RenderTexturePool::stats().created;
    for (int i = 0; i < 3; ++i) DetectAlpha(color, none, settings);
    EXPECT_EQ(RenderTexturePool::stats().created, created);
}

TEST_F(FrameOperationsGpu, ARunningPreviewAllocatesNothingOnceWarm) {
    Graphics::SetPassThreadLimit(1);  // the counter sees this thread only
    const Picture camera = test::GradientPicture(160, 96, 0, false);
    const Picture background = test::GradientPicture(64, 64, 1, false);
    Material preview = CreateCameraPreviewMaterial();
    RenderTexture mask, screen = CreateRenderTexture(160, 96, RenderTextureFormat::ARGB32);
    const AlphaDetectionSettings settings;
    auto frame = [&] {
        DetectAlpha(camera, mask, settings);
        UpdateCompositionMaterialTextures(preview, mask, background, 160.0f / 96.0f);
        Graphics::Blit(camera, screen, preview);
    };
    // The warm-up frames let the mask, the pooled targets and other lazily made storage come into
    // being before anything is counted.
    frame();
    frame();
    size_t allocations;
    {
        test::AllocationCounter counter;
        frame();
        // Read inside the block, so the counter is gone before the assertion below can allocate
        // anything itself.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // The limit is static and the fixture does not reset it. A failed EXPECT does not leave the
    // test, so this line runs even when the count is wrong.
    Graphics::SetPassThreadLimit(0);
    RenderTexturePool::ReleaseTemporary(mask);
}

TEST_F(FrameOperationsGpu, WithoutMaskTheCompositeIsExactlyTheCentredCrop) {
    const Picture color = test::GradientPicture(40, 30, 1, false);
    const Picture out = GenerateCompositeImage(color, {}, {}, {32, 16}, {}, true);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->hasMipChain());
    EXPECT_EQ(out->format(), PixelFormat::RGB24);
    // Cutting 32×16 out of 40×30 leaves 8 columns and 14 rows, so the crop starts at x = 4, y = 7.
    // The match must be exact, which rules out any blending between neighbouring pixels.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out->pixels()[(y * 32 + x) * 3 + c], color->pixels()[((y + 7) * 40 + x + 4) * 3 + c])
                    << x << "," << y;
    // Level 1 is current: the box average of the new pixels.
    const uint8_t* level1 = out->Level(1);
    const uint8_t* p = out->pixels();
    // The four terms are the red bytes of the top left 2×2 block, a row being 32 × 3 bytes long.
    // Adding 2 before dividing by 4 rounds to nearest.
    EXPECT_EQ(level1[0], (p[0] + p[3] + p[32 * 3] + p[33 * 3] + 2) / 4);
}

TEST_F(FrameOperationsGpu, CompositeReusesAPictureOfTheRightSizeWithItsOwnMipSetting) {
    const Picture color = test::GradientPicture(32, 32, 2, false);
    Picture reuse = CreatePicture(32, 16, PixelFormat::RGB24, false);
    const RenderTexture active = CreateRenderTexture(4, 4, RenderTextureFormat::R8);
    // A small R8 target unlike the composite's own size, made active so that a missing restore
    // would be noticed.
    Graphics::SetActiveRenderTarget(active);
    // The last argument asks for mips but applies only to a newly made picture; the reused one
    // keeps its setting, as checked below.
    EXPECT_EQ(GenerateCompositeImage(color, {}, {}, {32, 16}, reuse, true), reuse);
    EXPECT_EQ(Graphics::activeRenderTarget(), active);  // restored after the read-back
    Graphics::SetActiveRenderTarget({});
    EXPECT_FALSE(reuse->hasMipChain());
    // 16×16 does not fit the 32×16 picture, so a new one is made and here the mip argument does
    // count.
    const Picture other = GenerateCompositeImage(color, {}, {}, {16, 16}, reuse, false);
    EXPECT_NE(other, reuse);
    EXPECT_FALSE(other->hasMipChain());
    EXPECT_EQ(other->width(), 16);
}

TEST_F(FrameOperationsGpu, TheLiveCameraIsCroppedLikeAPicture) {
    CameraTexture camera("synthetic", [] { return std::make_unique<SyntheticFrameSource>(320, 240, 30); });
    camera.Play();
    // The composite, the pixel comparison and the true mask must all concern the same camera
    // picture, so the test does no further polling after this wait.
    ASSERT_TRUE(test::PollUntil(camera, [&] { return camera.picture() != nullptr; }));
    const Int2 resolution = ComputeOutputResolution({camera.width(), camera.height()}, 16.0f / 9.0f);
    ASSERT_EQ(resolution, Int2(320, 176));
    const Picture out = GenerateCompositeImage(Texture(camera), {}, {}, resolution, {}, false);
    const PictureData& frame = *camera.picture();
    // 320 / (16/9) = 180 rows round down to 176, and (240 − 176) / 2 = 32 is the first row kept.
    // Green is compared on a sparse grid.
    for (int y = 0; y < 176; y += 7)
        for (int x = 0; x < 320; x += 5)
            ASSERT_EQ(out->pixels()[(y * 320 + x) * 3 + 1], frame.pixels()[((y + 32) * 320 + x) * 3 + 1]);
    // The preview's mask: the whole camera picture, in its own axes.
    RenderTexture mask;
    DetectAlpha(Texture(camera), mask, AlphaDetectionSettings{});
    ASSERT_EQ(mask->width(), 320);
    ASSERT_EQ(mask->height(), 240);
    Picture truth = CreatePicture(320, 240, PixelFormat::R8, false);
    SyntheticStudio::RenderMask(camera.pictureNumber(), *truth);
    // Overlap divided by union: up to 2% of the combined area may differ, which leaves room for
    // pixels along the figure's edge.
    EXPECT_GE(KeyScore::MaskIntersectionOverUnion(mask->picture(), *truth), 0.98);
    RenderTexturePool::ReleaseTemporary(mask);
    camera.Stop();
}

// A mask whose left half is subject and right half backdrop, drawn by hand.
RenderTexture HalfMask(int w, int h) {
    // Made outside the pool, so callers do not release it there. With an odd width the integer
    // division gives the extra column to the backdrop.
    RenderTexture mask = CreateRenderTexture(w, h, RenderTextureFormat::R8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask->picture().pixels()[y * w + x] = x < w / 2 ? 255 : 0;
    return mask;
}

TEST_F(FrameOperationsGpu, MaskPutsTheBackgroundWhereItSaysBackdrop) {
    const Picture color = test::SolidPicture(32, 16, 200, 100, 50);
    const Picture out = GenerateCompositeImage(color, HalfMask(32, 16), test::SolidPicture(64, 64, 10, 20, 240), {32, 16}, {}, false);
    const uint8_t* p = out->pixels();
    // Columns 3 and 28 lie well away from the seam at column 16, so the check does not depend on
    // how the mask's edge is treated. Solid pictures also keep crop and stretch out of the result.
    EXPECT_EQ(p[(5 * 32 + 3) * 3], 200);    // subject stays exactly
    EXPECT_EQ(p[(5 * 32 + 3) * 3 + 1], 100);
    EXPECT_EQ(p[(5 * 32 + 28) * 3 + 2], 240);  // backdrop shows the background
    EXPECT_EQ(p[(5 * 32 + 28) * 3], 10);
}

TEST_F(FrameOperationsGpu, MaskWithoutBackgroundShowsGreyAndSaysSoOnce) {
    // Has to exist before the first composite, as the message is expected only on one of the two
    // passes while the grey appears on both.
    LogCapture log;
    const Picture color = test::SolidPicture(32, 16, 200, 100, 50);
    for (int i = 0; i < 2; ++i) {
        const Picture out = GenerateCompositeImage(color, HalfMask(32, 16), {}, {32, 16}, {}, false);
        EXPECT_EQ(out->pixels()[(5 * 32 + 28) * 3], 128);
        EXPECT_EQ(out->pixels()[(5 * 32 + 3) * 3], 200);
    }
    EXPECT_EQ(log.Count("without a background picture"), 1u);
}

TEST_F(FrameOperationsGpu, TurnedAndMirroredSourcesAreSampledThroughTheFixes) {
    // A 4×2 picture whose pixels carry their index in red.
    Picture color = CreatePicture(4, 2, PixelFormat::RGB24, false);
    // Each corner is distinct, so the value at (0, 0) names the transform: 0 for none, 30 for a
    // left-right flip, 40 for upside down, 70 for half a turn.
    for (int i = 0; i < 8; ++i) color->pixels()[3 * i] = static_cast<uint8_t>(10 * i);
    Material& m = KeyingMaterials::FrameComposition();
    RenderTexture target = CreateRenderTexture(4, 2, RenderTextureFormat::ARGB32);
    auto redAt = [&](int x, int y) { return target->picture().pixels()[(y * 4 + x) * 4]; };
    // With neither mask nor background the camera picture alone reaches the target.
    UpdateCompositionMaterialTextures(m, {}, {}, 2);

    UpdateCompositionMaterialCameraTextureSetup(m, true, 0, {0, 0, 1, 1});  // upside down
    Graphics::Blit(color, target, m);
    // (0, 0) reads row 1, column 0, which is index 4; (3, 1) reads row 0, column 3, index 3.
    EXPECT_EQ(redAt(0, 0), 40);
    EXPECT_EQ(redAt(3, 1), 30);

    UpdateCompositionMaterialCameraTextureSetup(m, false, 180, {0, 0, 1, 1});  // half a turn
    Graphics::Blit(color, target, m);
    // Half a turn about the centre swaps opposite corners: (0, 0) reads index 7 and (3, 1) reads
    // index 0.
    EXPECT_EQ(redAt(0, 0), 70);
    EXPECT_EQ(redAt(3, 1), 0);
}

}  // namespace
}  // namespace cvx
