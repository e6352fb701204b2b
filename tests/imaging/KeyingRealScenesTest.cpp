// The key on the realistic scenes (soft mattes, hair, shadows, spill,
// uneven light, a blue cloth, JPEG), measured against their true alpha,
// for captures and for the live preview alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Pictures.h"
#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterialFactory.h"
#include "imaging/KeyingMaterials.h"
#include "platform/camera/KeyScenes.h"
#include "platform/camera/KeyScore.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

using namespace FrameOperations;

constexpr int W = 640, H = 360;

const std::vector<KeyScenes::Scene>& Scenes() {
    static const std::vector<KeyScenes::Scene> scenes = KeyScenes::RenderAll(W, H);
    return scenes;
}

AlphaDetectionSettings SettingsFor(const KeyScenes::Scene& scene, float tolerance = 0.15f) {
    AlphaDetectionSettings s;
    s.greenscreenColor = scene.keyColor;
    s.hueTolerance = tolerance;
    return s;
}

class RealScenes : public ::testing::Test {
protected:
    void SetUp() override { KeyingMaterials::Reset(); }
    void TearDown() override {
        RenderTexturePool::ReleaseTemporary(mask);
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
    RenderTexture mask;
};

TEST_F(RealScenes, MaskAgreesWithTheTruthKeepsHairAndKeysShadowsOut) {
    for (const KeyScenes::Scene& scene : Scenes()) {
        DetectAlpha(scene.color, mask, SettingsFor(scene));
        const PictureData& m = mask->picture();
        const double iou = KeyScore::MaskIntersectionOverUnion(m, *scene.alpha);
        const double hair = KeyScore::HairKept(m, *scene.hair);
        const double shadow = KeyScore::ShadowKeyed(m, *scene.shadow, *scene.alpha);
        std::printf("%s: IoU %.4f, hair kept %.3f, shadow keyed %.3f\n", scene.name.c_str(), iou, hair, shadow);
        EXPECT_GE(iou, 0.88) << scene.name;
        EXPECT_GE(hair, 0.70) << scene.name;
        EXPECT_GE(shadow, 0.97) << scene.name;
    }
}

TEST_F(RealScenes, AnEdgePixelTakesTheShareOfTheSubjectItHolds) {
    // Orange on the left, the cloth on the right, and between them columns
    // holding three quarters, half and a quarter of the orange: a steep band
    // alone would count all three as subject and ring the figure with cloth.
    const uint8_t key[3] = {92, 192, 80}, orange[3] = {230, 120, 40};
    Picture p = test::SolidPicture(64, 16, key[0], key[1], key[2]);
    const double shares[] = {0.75, 0.5, 0.25};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 34; ++x) {
            const double s = x < 31 ? 1.0 : shares[x - 31];
            for (int c = 0; c < 3; ++c)
                p->pixels()[(y * 64 + x) * 3 + c] = static_cast<uint8_t>(std::lround(s * orange[c] + (1 - s) * key[c]));
        }
    AlphaDetectionSettings s;
    s.greenscreenColor = {key[0] / 255.0f, key[1] / 255.0f, key[2] / 255.0f, 1};
    DetectAlpha(p, mask, s);
    const uint8_t* row = mask->picture().pixels() + 8 * 64;
    EXPECT_EQ(row[28], 255);
    EXPECT_GE(row[31], 128);
    EXPECT_GT(row[32], 64);
    EXPECT_LT(row[32], 250);
    EXPECT_LT(row[33], 128);
    EXPECT_EQ(row[40], 0);
}

TEST_F(RealScenes, AWideMotionBlurTakesTheShareOfTheSubjectItHolds) {
    // A red bar smeared sideways over the cloth: 100-pixel ramps up to a
    // plateau of 86 % (the bar never covers a pixel fully), so no pixel of
    // the pure red lies anywhere near the ramps' middle.
    const uint8_t key[3] = {92, 192, 80}, red[3] = {205, 40, 35};
    constexpr int PW = 256, PH = 96;
    Picture p = test::SolidPicture(PW, PH, key[0], key[1], key[2]);
    auto share = [](int x) {
        const double at = x + 0.5;
        return 0.86 * std::clamp(std::min(at - 30, 250 - at) / 100, 0.0, 1.0);
    };
    for (int y = 24; y < 72; ++y)
        for (int x = 0; x < PW; ++x)
            for (int c = 0; c < 3; ++c)
                p->pixels()[(y * PW + x) * 3 + c] = static_cast<uint8_t>(std::lround(share(x) * red[c] + (1 - share(x)) * key[c]));
    AlphaDetectionSettings s;
    s.greenscreenColor = {key[0] / 255.0f, key[1] / 255.0f, key[2] / 255.0f, 1};
    DetectAlpha(p, mask, s);
    const uint8_t* row = mask->picture().pixels() + 48 * PW;
    int wrongSide = 0;
    for (int x = 30; x < 250; ++x) wrongSide += (row[x] >= 128) != (share(x) >= 0.5);
    EXPECT_LE(wrongSide, 16);  // of 220: each ramp crosses half within 8 pixels of where it should
    EXPECT_EQ(row[10], 0);
    EXPECT_GE(row[140], 200);
}

TEST_F(RealScenes, AThinThreadOfTheClothsBrightnessStaysWhole) {
    // Two pixels of orange as bright as the cloth: the luma shows no strand,
    // so nothing may pull the thread's alpha down towards it.
    const uint8_t key[3] = {92, 192, 80};
    Picture p = test::SolidPicture(64, 16, key[0], key[1], key[2]);
    for (int x = 0; x < 64; ++x)
        for (int y : {7, 8}) {
            uint8_t* px = p->pixels() + (y * 64 + x) * 3;
            px[0] = 220, px[1] = 130, px[2] = 40;
        }
    AlphaDetectionSettings s;
    s.greenscreenColor = {key[0] / 255.0f, key[1] / 255.0f, key[2] / 255.0f, 1};
    DetectAlpha(p, mask, s);
    for (int y : {7, 8}) EXPECT_GE(mask->picture().pixels()[y * 64 + 30], 250) << y;
    EXPECT_EQ(mask->picture().pixels()[2 * 64 + 30], 0);
}

TEST_F(RealScenes, ShadowsStayKeyedAndSubjectColoursStayAcrossTheToleranceRange) {
    for (const KeyScenes::Scene& scene : Scenes()) {
        for (float t = AlphaDetectionSettings::MIN_TOLERANCE; t <= AlphaDetectionSettings::MAX_TOLERANCE + 1e-4f; t += 0.05f) {
            DetectAlpha(scene.color, mask, SettingsFor(scene, t));
            const PictureData& m = mask->picture();
            EXPECT_GE(KeyScore::ShadowKeyed(m, *scene.shadow, *scene.alpha), 0.9) << scene.name << " at " << t;
            for (const KeyScenes::Swatch& s : scene.swatches)
                EXPECT_GE(KeyScore::MeanAlpha(m, s.x0, s.y0, s.x1, s.y1), 0.99) << scene.name << ": " << s.name << " at " << t;
            EXPECT_GE(KeyScore::MaskIntersectionOverUnion(m, *scene.alpha), 0.8) << scene.name << " at " << t;
        }
    }
}

TEST_F(RealScenes, TheWhiteBallStaysAndLosesItsGreenCastInTheComposite) {
    const KeyScenes::Scene& scene = Scenes().front();
    DetectAlpha(scene.color, mask, SettingsFor(scene));
    const Picture background = test::SolidPicture(W, H, 90, 60, 160);
    const Picture composite = GenerateCompositeImage(scene.color, mask, background, {W, H}, {}, false);
    double castBefore = 0, castAfter = 0, alpha = 0;
    size_t n = 0;
    for (int i = 0; i < W * H; ++i) {
        if (!scene.whiteBall->pixels()[i]) continue;
        auto cast = [&](const uint8_t* p) { return std::max(0, p[1] - std::max(p[0], p[2])); };
        castBefore += cast(scene.color->pixels() + 3 * i);
        castAfter += cast(composite->pixels() + 3 * i);
        alpha += mask->picture().pixels()[i] / 255.0;
        ++n;
    }
    ASSERT_GT(n, 100u);
    EXPECT_GE(alpha / static_cast<double>(n), 0.99);
    EXPECT_GE(castBefore / static_cast<double>(n), 8.0);  // the scene has a cast to take out
    EXPECT_LE(castAfter / static_cast<double>(n), 1.0);
}

TEST_F(RealScenes, NoKeyColourFringeAroundTheSubjectOnEitherCloth) {
    // A background of neither key's hue: a pixel in it that leans towards
    // the key is spill.
    const Picture background = test::SolidPicture(W, H, 150, 120, 110);
    for (const KeyScenes::Scene& scene : Scenes()) {
        DetectAlpha(scene.color, mask, SettingsFor(scene));
        const Picture composite = GenerateCompositeImage(scene.color, mask, background, {W, H}, {}, false);
        const int kd = scene.keyColor.b > scene.keyColor.g ? 2 : 1;
        size_t fringe = 0, edge = 0;
        for (int i = 0; i < W * H; ++i) {
            const uint8_t t = scene.alpha->pixels()[i];
            if (t == 0 || t == 255 || scene.hair->pixels()[i]) continue;
            ++edge;
            const uint8_t* c = composite->pixels() + 3 * i;
            fringe += c[kd] > c[(kd + 1) % 3] + 12 && c[kd] > c[(kd + 2) % 3] + 12;
        }
        EXPECT_LE(static_cast<double>(fringe), 0.02 * static_cast<double>(edge)) << scene.name;
    }
}

TEST_F(RealScenes, ThePreviewShowsWhatACaptureSaves) {
    // A 4:3 crop of the picture: the preview keys the whole camera picture
    // and crops in its material; a capture crops first and keys the crop.
    const KeyScenes::Scene& scene = Scenes().front();
    const AlphaDetectionSettings settings = SettingsFor(scene);
    const Picture background = test::SolidPicture(64, 48, 90, 60, 160);
    const Int2 crop = ComputeOutputResolution({W, H}, 4.0f / 3.0f);
    Material preview = CreateCameraPreviewMaterial();
    UpdateCompositionMaterialCameraTextureSetup(preview, false, 0, GetTextureStretchVectorForShader(crop, {W, H}));
    DetectAlpha(scene.color, mask, settings);
    UpdateCompositionMaterialTextures(preview, mask, background, crop.ratio());
    RenderTexture shown = RenderTexturePool::GetTemporary(crop.x, crop.y, RenderTextureFormat::ARGB32);
    Graphics::Blit(scene.color, shown, preview);

    const Picture color = GenerateCompositeImage(scene.color, {}, {}, crop, {}, false);
    RenderTexture captureMask;
    DetectAlpha(color, captureMask, settings);
    const Picture composite = GenerateCompositeImage(color, captureMask, background, crop, {}, false);
    // Away from the crop's border (where the capture's key has less
    // picture to look at), every pixel is the same.
    size_t differing = 0;
    for (int y = 4; y < crop.y - 4; ++y)
        for (int x = 4; x < crop.x - 4; ++x)
            for (int c = 0; c < 3; ++c)
                differing += shown->picture().pixels()[(static_cast<size_t>(y) * static_cast<size_t>(crop.x) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] !=
                             composite->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(crop.x) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)];
    EXPECT_EQ(differing, 0u);
    RenderTexturePool::ReleaseTemporary(shown);
    RenderTexturePool::ReleaseTemporary(captureMask);
}

}  // namespace
}  // namespace cvx
