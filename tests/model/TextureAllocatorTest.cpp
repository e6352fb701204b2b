/*
 * Checks that render targets are taken from and returned to a shared pool, and that borrowed
 * pictures are kept for reuse by size and format.
 */
#include "model/TextureAllocator.h"

#include <gtest/gtest.h>

#include "../platform/engine/EngineFixture.h"
#include "platform/gpu/RenderTexturePool.h"

namespace cvx {
namespace {

class TextureAllocatorTest : public test::EngineTest {};

TEST_F(TextureAllocatorTest, RenderTargetsComeFromThePoolWithTheFilterAskedForAndClampedEdges) {
    // Starts from an empty pool, so textures left by other tests cannot be handed out here.
    RenderTexturePool::Clear();
    RenderTexture rt = TextureAllocator::AllocateRenderTarget(32, 16, RenderTextureFormat::ARGB32, FilterMode::Bilinear);
    EXPECT_EQ(rt->filterMode(), FilterMode::Bilinear);
    EXPECT_EQ(rt->wrapMode(), TextureWrapMode::Clamp);
    TextureAllocator::Release(rt);
    TextureAllocator::Release({});
    // The released texture comes back although another filter is asked for, so the filter does not
    // decide which texture is reused.
    EXPECT_EQ(TextureAllocator::AllocateRenderTarget(32, 16, RenderTextureFormat::ARGB32, FilterMode::Point), rt);
    RenderTexturePool::Clear();
}

TEST_F(TextureAllocatorTest, BorrowedPicturesAreKeptPerSizeAndFormat) {
    TextureAllocator& allocator = TextureAllocator::instance();
    Picture a = allocator.BorrowUntilNextCall(16, 8, PixelFormat::RGB24);
    EXPECT_FALSE(a->hasMipChain());
    EXPECT_EQ(allocator.BorrowUntilNextCall(16, 8, PixelFormat::RGB24), a);
    EXPECT_NE(allocator.BorrowUntilNextCall(16, 8, PixelFormat::R8), a);
    // 8 by 16 has as many pixels as 16 by 8 but needs a picture of its own.
    EXPECT_NE(allocator.BorrowUntilNextCall(8, 16, PixelFormat::RGB24), a);
    EXPECT_EQ(allocator.BorrowUntilNextCall(8, 16, PixelFormat::R8)->format(), PixelFormat::R8);
}

}  // namespace
}  // namespace cvx
