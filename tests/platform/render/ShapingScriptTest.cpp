#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/i18n/FontLocator.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/ShapingScript.h"
#include "platform/render/TextCache.h"

namespace cvx {
namespace {

TEST(ShapingScript, NamesTheFirstIndicScriptOfTheText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GIF के रूप में", "Deva"},  // Latin first, Devanagari decides
        {"தமிழ்", "Taml"},
        {"Hello", "Zzzz"},
        {"日本語とカナ", "Zzzz"},  // needs no complex shaping
        {"", "Zzzz"},
        {"\xE0\xA4", "Zzzz"},      // cut off inside a Devanagari letter
        {"a\xFF\xE0\xA4\x95", "Zzzz"},  // broken before the letter
    };
    for (const auto& [text, tag] : cases) EXPECT_EQ(ShapingScript(text), tag) << text;
}

// Shaped, the conjunct "kssa" is one glyph no wider than "ka"; unshaped it
// is "ka", a visible virama and "ssa" side by side.
TEST(ShapingScript, TextCacheJoinsDevanagariConjuncts) {
    auto surface = RenderSurface::CreateOffscreen(64, 64);
    ASSERT_TRUE(surface);
    const auto font = FontLocator::Find("Lohit-Devanagari.ttf");
    ASSERT_FALSE(font.empty()) << "fonts-lohit-deva is installed by scripts/install-deps";
    TextCache cache(surface->renderer());
    const TextTexture ka = cache.Get("क", font, 32, 0);
    const TextTexture kssa = cache.Get("क्ष", font, 32, 0);
    ASSERT_TRUE(ka.texture && kssa.texture);
    EXPECT_LE(kssa.width, ka.width);
    // The font's script follows each text: Latin after Devanagari draws as in a fresh cache.
    TextCache fresh(surface->renderer());
    EXPECT_EQ(cache.Get("GIF ok", font, 32, 0).width, fresh.Get("GIF ok", font, 32, 0).width);
}

}  // namespace
}  // namespace cvx
