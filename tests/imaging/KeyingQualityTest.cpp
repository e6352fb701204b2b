// The key on the synthetic studio scene against its true figure mask, the
// detection rule on flat colours, the clean-up, and the composite near
// edges. The realistic scenes have their own tests (KeyingRealScenesTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "imaging/FrameOperations.h"
#include "imaging/KeyingMaterials.h"
#include "platform/camera/KeyScore.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

using namespace FrameOperations;

// Starts each test with fresh keying materials. The mask lives in the fixture because DetectAlpha
// fills an empty handle on the first call and is given the same one again on later calls, so tests
// also cover its reuse.
class Keying : public ::testing::Test {
protected:
    void SetUp() override { KeyingMaterials::Reset(); }
    void TearDown() override {
        // The mask goes back before the pool is cleared; released afterwards, it would end up in
        // the pool left to the next test. The cleaning test never fills the mask, so this also
        // runs with an empty handle.
        TextureAllocatorRelease();
        KeyingMaterials::Reset();
        RenderTexturePool::Clear();
    }
    // Gives back the fixture's mask and nothing else, whatever its name suggests.
    void TextureAllocatorRelease() { RenderTexturePool::ReleaseTemporary(mask); }

    Picture Studio(int64_t frame, int w, int h) {
        Picture p = CreatePicture(w, h, PixelFormat::RGB24, false);
        SyntheticStudio::Render(frame, *p);
        return p;
    }
    // For the same frame number and size this is the figure's true mask for the picture from
    // Studio, so the two can be compared pixel by pixel.
    Picture Truth(int64_t frame, int w, int h) {
        Picture m = CreatePicture(w, h, PixelFormat::R8, false);
        SyntheticStudio::RenderMask(frame, *m);
        return m;
    }

    RenderTexture mask;
};

TEST_F(Keying, SubjectMaskMatchesTheFigureAtDefaultSettings) {
    const AlphaDetectionSettings settings;
    const int w = 640, h = 360;
    for (int64_t frame : {0, 17, 45, 90, 119}) {
        DetectAlpha(Studio(frame, w, h), mask, settings);
        const double iou = KeyScore::MaskIntersectionOverUnion(mask->picture(), *Truth(frame, w, h));
        EXPECT_GE(iou, 0.98) << "frame " << frame;
    }
}

TEST_F(Keying, SensorNoiseDoesNotMoveTheMask) {
    // Frames a cycle apart show the figure in the same place under other
    // noise: soft edge values may move a little, the subject may not.
    const AlphaDetectionSettings settings;
    DetectAlpha(Studio(30, 320, 180), mask, settings);
    // A copy, not a reference: the next DetectAlpha writes into the same mask, and a reference
    // would compare the second result with itself.
    const PictureData first = mask->picture();
    DetectAlpha(Studio(30 + SyntheticStudio::CYCLE_FRAMES, 320, 180), mask, settings);
    size_t flipped = 0;
    // Counts pixels that change sides at 128. A soft value going from 100 to 120 is let pass, one
    // going from 120 to 130 is counted.
    for (size_t i = 0; i < first.LevelByteSize(0); ++i)
        flipped += (first.pixels()[i] >= 128) != (mask->picture().pixels()[i] >= 128);
    // Out of 320 * 180 = 57600 pixels.
    EXPECT_LE(flipped, 8u);
}

TEST_F(Keying, BackdropIsTheKeysChromaAtAnyBrightnessAboveTheFloorAndNothingElse) {
    struct Case {
        const char* name;
        uint8_t r, g, b;
        uint8_t tolerance100;  // hundredths
        bool backdrop;
    };
    // The shadows and the brighter green are the key colour scaled: 71, 144, 54 is about 0.72 of
    // 99, 200, 75, and 120, 240, 92 about 1.2 of it. Only the brightness differs, so they must key
    // even at a small tolerance. At about 0.11 the colour is too dark to be judged and stays
    // subject.
    for (const Case c : {Case{"the key colour", 99, 200, 75, 5, true},
                         Case{"its soft shadow", 71, 144, 54, 5, true},
                         Case{"its deep shadow", 35, 70, 27, 15, true},
                         Case{"brighter than the key", 120, 240, 92, 5, true},
                         Case{"below the shadow floor", 10, 22, 8, 15, false},
                         Case{"a slightly bluer green, at the default", 88, 200, 90, 15, true},
                         Case{"teal, even at the top of the range", 60, 200, 186, 35, false},
                         Case{"grey with a green cast, at the top", 180, 190, 180, 35, false},
                         Case{"dark grey, at the top", 50, 52, 50, 35, false},
                         Case{"clay, at the top", 196, 112, 74, 35, false},
                         Case{"skin, at the top", 226, 170, 136, 35, false},
                         Case{"blue, at the top", 40, 60, 220, 35, false}}) {
        AlphaDetectionSettings settings;
        settings.hueTolerance = c.tolerance100 / 100.0f;
        Picture flat = CreatePicture(16, 16, PixelFormat::RGB24, false);
        for (int i = 0; i < 256; ++i) {
            flat->pixels()[3 * i] = c.r;
            flat->pixels()[3 * i + 1] = c.g;
            flat->pixels()[3 * i + 2] = c.b;
        }
        DetectAlpha(flat, mask, settings);
        // The middle pixel has flat colour all around it, so the picture's border plays no part.
        // Exactly 0 or 255 is asked for; a half-transparent result fails.
        EXPECT_EQ(mask->picture().pixels()[8 * 16 + 8], c.backdrop ? 0 : 255) << c.name;
    }
}

TEST_F(Keying, CleaningRemovesSpecksAndHolesButKeepsStrandsAndSoftValues) {
    // Raw mask: left half subject with a one-pixel hole; on the right a
    // speck, a one-pixel strand from top to bottom and a soft edge ramp.
    RenderTexture raw = CreateRenderTexture(48, 16, RenderTextureFormat::R8);
    uint8_t* p = raw->picture().pixels();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) p[y * 48 + x] = x < 16 ? 255 : 0;
    // The details are written over the finished halves, so they have to come after the fill.
    p[8 * 48 + 6] = 0;     // hole
    p[8 * 48 + 26] = 255;  // speck
    // At 140 the strand is weaker than the speck at 255 and must still survive: what counts is
    // that it continues, not how strong it is.
    for (int y = 0; y < 16; ++y) p[y * 48 + 34] = 140;  // strand
    for (int y = 0; y < 16; ++y) p[y * 48 + 16] = 100;  // soft edge pixel
    RenderTexture clean = CreateRenderTexture(48, 16, RenderTextureFormat::R8);
    Graphics::Blit(raw, clean, KeyingMaterials::AlphaPostprocess());
    const uint8_t* q = clean->picture().pixels();
    EXPECT_GE(q[8 * 48 + 6], 224);  // filled, marked for spill removal
    EXPECT_EQ(q[8 * 48 + 26], 0);
    EXPECT_EQ(q[8 * 48 + 34], 140);
    EXPECT_EQ(q[3 * 48 + 16], 100);
    // Two control pixels away from the details: inside the subject and in the open background the
    // values must stay as they were.
    EXPECT_EQ(q[3 * 48 + 13], 255);
    EXPECT_EQ(q[3 * 48 + 20], 0);
}

TEST_F(Keying, CompositeNearEdgesIsCloseToTheExactOneWithoutGreenFringe) {
    const AlphaDetectionSettings settings;
    const int w = 640, h = 352;
    // Blue-grey: neither the figure nor this is green anywhere, so any green
    // pixel in the composite is spill.
    Picture background = CreatePicture(w, h, PixelFormat::RGB24, false);
    for (int i = 0; i < w * h; ++i) {
        // Red runs from 70 to 109 while green stays at 90 and blue at 170. Green never exceeds
        // blue, so the background itself cannot count as fringe below.
        background->pixels()[3 * i] = static_cast<uint8_t>(70 + i % 40);
        background->pixels()[3 * i + 1] = 90;
        background->pixels()[3 * i + 2] = 170;
    }
    double worst = 0;
    for (int64_t frame : {0, 40, 80}) {
        const Picture color = Studio(frame, w, h);
        const Picture truthMask = Truth(frame, w, h);
        DetectAlpha(color, mask, settings);
        // The output has the size of the input, so one index means the same place in the
        // composite, the truth and the mask.
        const Picture composite = GenerateCompositeImage(color, mask, background, {w, h}, {}, false);
        const Picture truth = KeyScore::TruthComposite(*color, *truthMask, *background);
        const double error = KeyScore::EdgeColourError(*composite, *truth, *truthMask, 2);
        worst = std::max(worst, error);
        size_t fringe = 0;
        for (int i = 0; i < w * h; ++i) {
            const uint8_t* c = composite->pixels() + 3 * i;
            // Green must lead both other channels by more than 8: (90, 120, 100) counts, (90, 120,
            // 115) does not.
            fringe += c[1] > c[0] + 8 && c[1] > c[2] + 8;
        }
        EXPECT_EQ(fringe, 0u) << "frame " << frame;
    }
    RecordProperty("edge_colour_error", std::to_string(worst));
    std::printf("mean colour error within 2 px of the figure's edge: %.2f of 255\n", worst);
    // The limit applies to the worst of the three frames, so a good frame cannot make up for a bad
    // one.
    EXPECT_LT(worst, 25.0);
}

}  // namespace
}  // namespace cvx
