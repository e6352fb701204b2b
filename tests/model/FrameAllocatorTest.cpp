/*
 * Checks that the allocator owns a single picture, destroying the old one on replacement or Free
 * but keeping it when the same one is set again.
 */
#include <gtest/gtest.h>

#include "model/FrameAllocator.h"

namespace cvx {
namespace {

TEST(FrameAllocator, HoldsOnePictureAndDestroysTheOneItReplaces) {
    FrameAllocator allocator;
    EXPECT_FALSE(allocator.image());
    // The test keeps its own handles to p and q, because a destroyed picture is noticed by its
    // other handles turning false.
    Picture p = CreatePicture(4, 4, PixelFormat::RGB24, false);
    Picture q = CreatePicture(4, 4, PixelFormat::RGB24, false);

    allocator.SetImage(p);
    allocator.SetImage(p);  // the same picture again: kept
    EXPECT_TRUE(p);
    EXPECT_TRUE(allocator.image() == p);

    allocator.SetImage(q);
    EXPECT_FALSE(p);
    EXPECT_TRUE(q);
    EXPECT_TRUE(allocator.image() == q);

    allocator.Free();
    EXPECT_FALSE(q);
    EXPECT_FALSE(allocator.image());
    allocator.Free();  // nothing held: harmless

    Picture r = CreatePicture(2, 2, PixelFormat::R8, false);
    allocator.SetImage(r);
    allocator.SetImage(Picture{});  // none replaces r too
    EXPECT_FALSE(r);
    EXPECT_FALSE(allocator.image());
}

}  // namespace
}  // namespace cvx
