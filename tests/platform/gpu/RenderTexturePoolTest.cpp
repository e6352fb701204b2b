// The pool hands the same target back for the same size and format, and
// read-back converts channels, clips and leaves mip levels to be rebuilt.
#include <gtest/gtest.h>

#include <set>

#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

// The pool and the active target are reached through static calls, so what one test leaves there
// would be seen by the next. Clearing on both sides lets a test expect an exact number of free
// targets.
class RenderTexturePoolTest : public ::testing::Test {
protected:
    void SetUp() override { RenderTexturePool::Clear(); }
    void TearDown() override {
        Graphics::SetActiveRenderTarget({});
        RenderTexturePool::Clear();
    }
};

TEST_F(RenderTexturePoolTest, ReusesAGivenBackTargetOfTheSameSizeAndFormatOnly) {
    RenderTexture a = RenderTexturePool::GetTemporary(64, 32, RenderTextureFormat::R8);
    a->setFilterMode(FilterMode::Bilinear);
    RenderTexturePool::ReleaseTemporary(a);
    RenderTexture again = RenderTexturePool::GetTemporary(64, 32, RenderTextureFormat::R8);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->filterMode(), FilterMode::Point);  // settings start over
    // Given back again so that the target is free during the next two requests: only its format or
    // its size can keep the pool from handing it out.
    RenderTexturePool::ReleaseTemporary(again);

    EXPECT_NE(RenderTexturePool::GetTemporary(64, 32, RenderTextureFormat::ARGB32), a);  // format differs
    EXPECT_NE(RenderTexturePool::GetTemporary(64, 31, RenderTextureFormat::R8), a);      // size differs
    const auto s = RenderTexturePool::stats();
    EXPECT_EQ(s.created, 3u);
    EXPECT_EQ(s.reused, 1u);
}

TEST_F(RenderTexturePoolTest, TargetsInUseAreNeverHandedOutTwiceAndDoubleReleaseIsIgnored) {
    RenderTexture a = RenderTexturePool::GetTemporary(8, 8, RenderTextureFormat::R8);
    RenderTexture b = RenderTexturePool::GetTemporary(8, 8, RenderTextureFormat::R8);
    EXPECT_NE(a, b);
    RenderTexturePool::ReleaseTemporary(a);
    RenderTexturePool::ReleaseTemporary(a);
    RenderTexturePool::ReleaseTemporary({});
    RenderTexturePool::ReleaseTemporary(CreateRenderTexture(8, 8, RenderTextureFormat::R8));  // not pooled
    // Only the first release of a counts. The second one, the empty handle and the target made
    // outside the pool add nothing, and b is still in use.
    EXPECT_EQ(RenderTexturePool::stats().free, 1u);
    EXPECT_EQ(RenderTexturePool::GetTemporary(8, 8, RenderTextureFormat::R8), a);
    // Had the double release listed a twice, this request would get it again.
    EXPECT_NE(RenderTexturePool::GetTemporary(8, 8, RenderTextureFormat::R8), a);
}

TEST_F(RenderTexturePoolTest, KeepsAtMostMaxFreeTargetsAndFreesTheOldest) {
    std::vector<RenderTexture> taken;
    for (int i = 0; i < static_cast<int>(RenderTexturePool::MAX_FREE) + 2; ++i)
        taken.push_back(RenderTexturePool::GetTemporary(4 + i, 4, RenderTextureFormat::R8));
    // Releases run in index order, so the two beyond MAX_FREE push out targets 0 and 1.
    for (auto& t : taken) RenderTexturePool::ReleaseTemporary(t);
    EXPECT_EQ(RenderTexturePool::stats().free, RenderTexturePool::MAX_FREE);
    EXPECT_FALSE(taken[0]);  // destroyed: every holder reads none
    EXPECT_FALSE(taken[1]);
    EXPECT_TRUE(taken[2]);
}

// Makes a target 4 wide and 2 high whose pixel i, counted row by row, holds red 10 * i, green 100
// + i, blue 200 and alpha 7. Pixel 5, the second of the second row, is 50, 105, 200.
RenderTexture Rgba2x2() {
    RenderTexture t = CreateRenderTexture(4, 2, RenderTextureFormat::ARGB32);
    uint8_t* p = t->picture().pixels();
    for (int i = 0; i < 8; ++i) {
        p[4 * i] = static_cast<uint8_t>(10 * i);
        p[4 * i + 1] = static_cast<uint8_t>(100 + i);
        p[4 * i + 2] = 200;
        p[4 * i + 3] = 7;
    }
    return t;
}

TEST_F(RenderTexturePoolTest, ReadPixelsDropsAlphaAndRebuildsMipsOnUse) {
    Picture into = CreatePicture(4, 2, PixelFormat::RGB24, true);
    // Zeroed so that a level 1 kept from before the read-back would show 0 instead of the averages
    // expected at the end.
    std::fill_n(into->pixels(), into->LevelByteSize(0), uint8_t{0});
    (void)into->Level(1);  // a level built from the old pixels
    EXPECT_FALSE(Graphics::ReadPixels(*into, 0, 0, 4, 2, 0, 0));  // no active target

    Graphics::SetActiveRenderTarget(Rgba2x2());
    ASSERT_TRUE(Graphics::ReadPixels(*into, 0, 0, 4, 2, 0, 0));
    into->Apply();
    const uint8_t* p = into->pixels();
    EXPECT_EQ(p[3 * 5], 50);
    EXPECT_EQ(p[3 * 5 + 1], 105);
    EXPECT_EQ(p[3 * 5 + 2], 200);
    // Level 1 (2×1) averages 2×2 blocks of the new pixels: red of pixels 0, 1, 4, 5.
    const uint8_t* level1 = into->Level(1);
    // The added 2 rounds to nearest: 102 / 4 gives 25 here, and 182 / 4 gives 45 for the next
    // pixel, three bytes on.
    EXPECT_EQ(level1[0], (0 + 10 + 40 + 50 + 2) / 4);
    EXPECT_EQ(level1[3], (20 + 30 + 60 + 70 + 2) / 4);
}

TEST_F(RenderTexturePoolTest, ReadPixelsClipsTheAreaAndConvertsChannels) {
    Graphics::SetActiveRenderTarget(Rgba2x2());
    struct Case {
        PixelFormat format;
        int x, y, w, h, dx, dy;
        int checkIndex;  // a destination pixel
        int expectFirstChannel;
    };
    // Clipping must not shift what remains: with x = -1, source pixel 0 lands on destination pixel
    // 1. With the corner at (2, 1) it lands on pixel 1 * 4 + 2 = 6.
    for (const Case c : {Case{PixelFormat::R8, 1, 0, 3, 2, 0, 0, 1, 20},    // red of source pixel 2
                         Case{PixelFormat::RGBA32, 0, 1, 4, 1, 0, 0, 0, 40},  // second row
                         Case{PixelFormat::RGB24, -1, 0, 4, 1, 0, 0, 1, 0},   // area starts left of the target
                         Case{PixelFormat::RGB24, 0, 0, 4, 2, 2, 1, 6, 0}}) {  // only one corner fits
        Picture into = CreatePicture(4, 2, c.format, false);
        // Two cases expect 0, the red of source pixel 0, so the picture starts at 9 to tell a
        // written pixel from an untouched one.
        std::fill_n(into->pixels(), into->LevelByteSize(0), uint8_t{9});
        ASSERT_TRUE(Graphics::ReadPixels(*into, c.x, c.y, c.w, c.h, c.dx, c.dy));
        EXPECT_EQ(into->pixels()[c.checkIndex * BytesPerPixel(c.format)], c.expectFirstChannel)
            << PixelFormatName(c.format) << " " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace cvx
