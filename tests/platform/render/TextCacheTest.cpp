/*
 * Follows one TextCache through its life: a text is drawn once per size and wrap width, returned
 * again while in use, and dropped after enough idle frames. Empty text and an unreadable font
 * yield no texture.
 */
#include <gtest/gtest.h>

#include "platform/i18n/FontLocator.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/TextCache.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

TEST(TextCache, RendersOnceAndReusesUntilIdle) {
    auto surface = RenderSurface::CreateOffscreen(64, 64);
    ASSERT_TRUE(surface);
    const auto font = FontLocator::Find(FontLocator::kFallbackFontFile);
    ASSERT_FALSE(font.empty()) << "fonts-dejavu-core is installed by scripts/install-deps";
    TextCache cache(surface->renderer());
    const TextTexture a = cache.Get("Hello", font, 24, 0);
    ASSERT_TRUE(a.texture);
    EXPECT_GT(a.width, 30);
    EXPECT_GT(a.height, 20);
    EXPECT_EQ(cache.Get("Hello", font, 24, 0).texture, a.texture);
    const TextTexture big = cache.Get("Hello", font, 48, 0);
    EXPECT_GT(big.width, a.width);
    const TextTexture wrapped = cache.Get("Hello wide world", font, 24, 80);
    EXPECT_LE(wrapped.width, 80);
    EXPECT_GT(wrapped.height, a.height);  // more than one line
    EXPECT_EQ(cache.textureCount(), 3u);
    // Twice the idle limit of 120 frames. Only the size 24 "Hello" is asked for, so the larger and
    // the wrapped texture expire and one remains.
    for (int i = 0; i < 240; ++i) {
        cache.Get("Hello", font, 24, 0);  // kept in use
        cache.EndFrame(120);
    }
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_FALSE(cache.Get("", font, 24, 0).texture);
    // The capture has to exist before the failing call to see its message.
    LogCapture log;
    EXPECT_FALSE(cache.Get("x", "/nonexistent/font.ttf", 12, 0).texture);
    EXPECT_TRUE(log.Contains("Cannot open the font"));
}

}  // namespace
}  // namespace cvx
