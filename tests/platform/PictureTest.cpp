/*
 * Checks that picture handles share one object, including its destruction, and that smaller mip
 * levels follow the pixels.
 */
#include <gtest/gtest.h>

#include "platform/image/Picture.h"

namespace cvx {

TEST(SharedHandle, DestroyIsSeenByEveryHolder) {
    Picture a = CreatePicture(4, 4, PixelFormat::RGB24, false);
    Picture b = a;
    EXPECT_TRUE(b);
    a.Destroy();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(b.get(), nullptr);
    // A destroyed handle equals one that never held a picture.
    EXPECT_TRUE(b == Picture{});
}

TEST(Picture, MipLevelsAreBoxFilteredAndRebuiltAfterWrites) {
    Picture p = CreatePicture(4, 2, PixelFormat::R8, true);
    EXPECT_EQ(p->mipCount(), 3);  // 4x2, 2x1, 1x1
    uint8_t values[] = {0, 4, 8, 12, 4, 8, 12, 16};
    std::copy(std::begin(values), std::end(values), p->pixels());
    const uint8_t* l1 = p->Level(1);
    EXPECT_EQ(l1[0], 4);   // (0+4+4+8+2)/4
    EXPECT_EQ(l1[1], 12);  // (8+12+12+16+2)/4
    // The 1x1 level averages the two values above it: (4 + 12) / 2 = 8.
    EXPECT_EQ(p->Level(2)[0], 8);
    // Writing through pixels() marks the levels as stale, so Level(1) is fetched again.
    p->pixels()[0] = 255;
    EXPECT_EQ(p->Level(1)[0], 68);  // stale level rebuilt: (255+4+4+8+2)/4
    EXPECT_EQ(p->Level(3), nullptr);
    EXPECT_NE(p->Level(3, true), nullptr);  // clamped to the smallest level
}

}  // namespace cvx
