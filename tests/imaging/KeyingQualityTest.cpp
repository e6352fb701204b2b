// The key on the synthetic studio scene against its true figure mask, the
// detection rule on flat colours, and the composite near edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterials.h"
#include "imaging/kernels/KeyColor.h"
#include "platform/camera/KeyScore.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

using namespace FrameOperations;

class Keying : public ::testing::Test {
protected:
    void SetUp() override { KeyingMaterials::Reset(); }
    void TearDown() override {
        // The mask goes back to the pool first, because Clear then empties that pool.
        TextureAllocatorRelease();
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
    void TextureAllocatorRelease() { RenderTexturePool::ReleaseTemporary(mask); }

    // Studio and Truth describe the same scene when given the same frame number and size, so their
    // results can be compared pixel by pixel.
    Picture Studio(int64_t frame, int w, int h) {
        Picture p = CreatePicture(w, h, PixelFormat::RGB24, false);
        SyntheticStudio::Render(frame, *p);
        return p;
    }
    Picture Truth(int64_t frame, int w, int h) {
        Picture m = CreatePicture(w, h, PixelFormat::R8, false);
        SyntheticStudio::RenderMask(frame, *m);
        return m;
    }

    // One handle serves successive DetectAlpha calls within a test and is released once, in
    // TearDown.
    RenderTexture mask;
};

TEST_F(Keying, SubjectMaskMatchesTheFigureAtDefaultSettings) {
    const AlphaDetectionSettings settings;
    const int w = 640, h = 360;
    for (int64_t frame : {0, 17, 45, 90, 119}) {
        DetectAlpha(Studio(frame, w, h), mask, settings);
        // The score is the area that both masks mark as figure divided by the area that either
        // marks, so 0.98 lets about 2% of the joint area differ.
        const double iou = KeyScore::MaskIntersectionOverUnion(mask->picture(), *Truth(frame, w, h));
        EXPECT_GE(iou, 0.98) << "frame " << frame;
    }
}

TEST_F(Keying, SensorNoiseDoesNotMoveTheMask) {
    // Frames a cycle apart show the figure in the same place under other noise.
    const AlphaDetectionSettings settings;
    DetectAlpha(Studio(30, 320, 180), mask, settings);
    // Held as a value and not as a reference, because the next DetectAlpha call is given the same
    // mask handle before the two results are compared.
    const PictureData first = mask->picture();
    DetectAlpha(Studio(30 + SyntheticStudio::CYCLE_FRAMES, 320, 180), mask, settings);
    size_t differing = 0;
    for (size_t i = 0; i < first.LevelByteSize(0); ++i) differing += first.pixels()[i] != mask->picture().pixels()[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(Keying, BackdropIsKeyHueWithinToleranceNotTooDarkAndNotGrey) {
    const AlphaDetectionSettings settings;  // key hue about 0.301 turns, tolerance 0.15
    struct Case {
        const char* name;
        uint8_t r, g, b;
        uint8_t expected;  // 0 backdrop, 255 subject
    };
    // Each rule decides at least one case. The two bluish greens lie about 0.13 and 0.18 turns
    // from the key hue, on either side of the tolerance. The dark green has nearly the key's hue
    // and is as saturated as the shadow, so only its brightness of 70 against the shadow's 144
    // makes it subject. The greyish one is also within the hue tolerance, but its saturation is
    // just 10/190, about 0.05.
    for (const Case c : {Case{"the key colour", 99, 200, 75, 0},
                         Case{"its shadow", 71, 144, 54, 0},
                         Case{"hue 0.40 turns, inside", 60, 200, 144, 0},
                         Case{"hue 0.47 turns, outside", 60, 200, 186, 255},
                         Case{"too dark", 30, 70, 25, 255},
                         Case{"grey with a green cast", 180, 190, 180, 255},
                         Case{"clay", 196, 112, 74, 255},
                         Case{"blue", 40, 60, 220, 255}}) {
        Picture flat = CreatePicture(16, 16, PixelFormat::RGB24, false);
        for (int i = 0; i < 256; ++i) {
            flat->pixels()[3 * i] = c.r;
            flat->pixels()[3 * i + 1] = c.g;
            flat->pixels()[3 * i + 2] = c.b;
        }
        DetectAlpha(flat, mask, settings);
        EXPECT_EQ(mask->picture().pixels()[8 * 16 + 8], c.expected) << c.name;
    }
}

TEST(KeyTest, PlaneTestsAgreeWithTheHueDistanceAwayFromTheToleranceEdge) {
    struct Case {
        Color key;
        float tolerance;
    };
    // A fixed seed makes every run test the same colours. The unsigned multiplication wraps by
    // definition, and the top eight bits of the state give a channel value from 0 to 255.
    uint32_t rng = 7;
    auto next = [&] {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<int>(rng >> 24);
    };
    // The last key is grey and has no real hue. Its tolerance of 0.6 exceeds the largest possible
    // hue distance, 0.5, so saturation alone decides there.
    for (const Case c : {Case{{0.389f, 0.784f, 0.294f, 1}, 0.05f}, Case{{0.389f, 0.784f, 0.294f, 1}, 0.15f},
                         Case{{0.389f, 0.784f, 0.294f, 1}, 0.3f}, Case{{0.2f, 0.3f, 0.9f, 1}, 0.35f},
                         Case{{0.9f, 0.1f, 0.15f, 1}, 0.1f}, Case{{0.5f, 0.5f, 0.5f, 1}, 0.6f}}) {
        // With 0 as the last argument, the expected answer below needs only the hue distance and
        // the saturation.
        const kernels::KeyTest test = kernels::MakeKeyTest(c.key, c.tolerance, 0.0f);
        const float keyHue = kernels::HueTurns(c.key.r, c.key.g, c.key.b);
        size_t wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            const int r = next(), g = next(), b = next();
            const int mx = std::max({r, g, b}), d = mx - std::min({r, g, b});
            if (d < 8) continue;  // hue is noise there
            float distance = std::fabs(kernels::HueTurns(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) - keyHue);
            // Hue is a circle, so the shorter way round counts: hues 0.95 and 0.05 differ by 0.9
            // but lie 0.1 apart.
            distance = std::min(distance, 1 - distance);
            if (std::fabs(distance - c.tolerance) < 0.01f) continue;  // the edge itself
            // Saturation d / mx is compared in 64ths without a division; a limit of 16 would mean
            // a quarter. mx cannot be 0 here, since colours with d below 8 were skipped.
            const bool saturated = d * 64 >= test.minSaturation64 * mx;
            wrong += kernels::IsBackdrop(test, r, g, b) != (distance <= c.tolerance && saturated);
        }
        EXPECT_EQ(wrong, 0u) << "tolerance " << c.tolerance;
    }
}

TEST_F(Keying, CleaningRemovesSpecksAndHolesAndSoftensEdges) {
    // Raw mask: left half subject with a one-pixel hole, a speck on the right.
    RenderTexture raw = CreateRenderTexture(32, 16, RenderTextureFormat::R8);
    uint8_t* p = raw->picture().pixels();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) p[y * 32 + x] = x < 16 ? 255 : 0;
    // The index is row * 32 + column, so the hole is at column 6 and the speck at column 26 of row
    // 8, both well away from the edge between columns 15 and 16.
    p[8 * 32 + 6] = 0;    // hole
    p[8 * 32 + 26] = 255;  // speck
    RenderTexture clean = CreateRenderTexture(32, 16, RenderTextureFormat::R8);
    Graphics::Blit(raw, clean, KeyingMaterials::AlphaPostprocess());
    const uint8_t* q = clean->picture().pixels();
    EXPECT_GE(q[8 * 32 + 6], 224);  // filled, marked for spill removal
    EXPECT_EQ(q[8 * 32 + 26], 0);
    // Columns 13 and 18 are two pixels beyond the edge columns 15 and 16. They must keep their
    // full values, which limits how far the softening may reach.
    EXPECT_EQ(q[3 * 32 + 13], 255);
    EXPECT_EQ(q[3 * 32 + 18], 0);
    // The subject's edge pixel is soft; the backdrop beside it stays backdrop.
    EXPECT_GT(q[3 * 32 + 15], 128);
    EXPECT_LT(q[3 * 32 + 15], 255);
    EXPECT_EQ(q[3 * 32 + 16], 0);
}

TEST_F(Keying, CompositeNearEdgesIsCloseToTheExactOneWithoutGreenFringe) {
    const AlphaDetectionSettings settings;
    const int w = 640, h = 352;
    // Blue-grey: neither the figure nor this is green anywhere, so any green
    // pixel in the composite is spill.
    Picture background = CreatePicture(w, h, PixelFormat::RGB24, false);
    // Red runs from 70 to 109 while green stays at 90 and blue at 170. Green is thus always below
    // blue, and no pure background pixel can be counted as fringe.
    for (int i = 0; i < w * h; ++i) {
        background->pixels()[3 * i] = static_cast<uint8_t>(70 + i % 40);
        background->pixels()[3 * i + 1] = 90;
        background->pixels()[3 * i + 2] = 170;
    }
    double worst = 0;
    for (int64_t frame : {0, 40, 80}) {
        const Picture color = Studio(frame, w, h);
        const Picture truthMask = Truth(frame, w, h);
        DetectAlpha(color, mask, settings);
        const Picture composite = GenerateCompositeImage(color, mask, background, {w, h}, {}, false);
        // Built from the same picture and background but with the true mask, so any difference
        // from the composite comes from the keying and its edge treatment.
        const Picture truth = KeyScore::TruthComposite(*color, *truthMask, *background);
        const double error = KeyScore::EdgeColourError(*composite, *truth, *truthMask, 2);
        worst = std::max(worst, error);
        size_t fringe = 0;
        for (int i = 0; i < w * h; ++i) {
            const uint8_t* c = composite->pixels() + 3 * i;
            // Green must exceed both other channels by more than 8. A background pixel of 70, 90,
            // 170 passes against red but not against blue, so it does not count.
            fringe += c[1] > c[0] + 8 && c[1] > c[2] + 8;
        }
        EXPECT_EQ(fringe, 0u) << "frame " << frame;
    }
    RecordProperty("edge_colour_error", std::to_string(worst));
    // The figure printed is the mean error of the worst of the three frames, not an average over
    // them.
    std::printf("mean colour error within 2 px of the figure's edge: %.2f of 255\n", worst);
    EXPECT_LT(worst, 25.0);
}

}  // namespace
}  // namespace cvx
