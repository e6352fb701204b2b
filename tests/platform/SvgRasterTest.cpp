/*
 * Draws small SVG documents into RGBA pictures and checks single pixels whose colour follows from
 * the geometry. The tests go from the rasteriser and its colour conversion through failing input
 * to the cache, which keeps pictures by file and size and draws again when one has been destroyed.
 * The last test runs the rasteriser over the icons in the assets directory. Failures are expected
 * as an empty picture with an error text, or from the cache as one log line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/TempDir.h"
#include "platform/image/SvgIconCache.h"
#include "platform/image/SvgRaster.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

// An 8x4 document: the left half opaque red, the right half green at half
// opacity.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4" width="8" height="4">)"
    R"(<rect x="0" y="0" width="4" height="4" fill="#ff0000"/>)"
    R"(<rect x="4" y="0" width="4" height="4" fill="#00ff00" fill-opacity="0.5"/></svg>)";

// A view without a copy. Given kHalves, it points into a temporary string that lives until the end
// of the full expression, which is long enough for the call it is passed to but not for keeping
// the span.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Rows are packed with four bytes per pixel: in a picture 16 wide, (2, 4) starts at byte (4 * 16 +
// 2) * 4 = 264. The coordinates are not checked, so they must lie inside the picture.
std::array<int, 4> Pixel(const Picture& p, int x, int y) {
    const uint8_t* px = p->pixels() + (static_cast<size_t>(y) * static_cast<size_t>(p->width()) + static_cast<size_t>(x)) * 4;
    return {px[0], px[1], px[2], px[3]};
}

TEST(SvgRaster, DrawsStraightRgbaAtTheRequestedSizeFittedAndCentred) {
    std::string error;
    Picture p = SvgRaster::Rasterise(Bytes(kHalves), 16, 8, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->width(), 16);
    EXPECT_EQ(p->height(), 8);
    EXPECT_EQ(p->format(), PixelFormat::RGBA32);
    EXPECT_EQ(Pixel(p, 2, 4), (std::array<int, 4>{255, 0, 0, 255}));
    // Half-transparent green keeps its full colour: the premultiplication is undone.
    const auto green = Pixel(p, 12, 4);
    EXPECT_EQ(green[0], 0);
    EXPECT_EQ(green[1], 255);
    EXPECT_EQ(green[2], 0);
    // Half opacity is 127.5 of 255, so either neighbour is accepted.
    EXPECT_NEAR(green[3], 128, 1);

    // A square picture: the 2:1 document fills the middle rows only.
    Picture square = SvgRaster::Rasterise(Bytes(kHalves), 16, 16);
    ASSERT_TRUE(square);
    EXPECT_EQ(Pixel(square, 2, 1), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(square, 2, 8), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(square, 12, 14), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(SvgRaster, UnpremultipliesCairoWords) {
    struct Case {
        uint32_t argb;
        std::array<uint8_t, 4> rgba;
    };
    // Each word holds alpha, red, green and blue from the highest byte down, with colours already
    // multiplied by alpha. The result is channel * 255 / alpha, rounded: green 0x20 at alpha 0x80
    // is 63.75, hence 64.
    const Case cases[] = {
        {0x00000000u, {0, 0, 0, 0}},
        {0x00FFFFFFu, {0, 0, 0, 0}},       // no alpha: no colour either
        {0xFF102030u, {0x10, 0x20, 0x30, 0xFF}},
        {0x80402000u, {128, 64, 0, 0x80}},  // 0x40 * 255 / 128 = 127.5 rounds up
        {0x01010101u, {255, 255, 255, 1}},
        {0x10FF0000u, {255, 0, 0, 0x10}},   // channel above alpha clamps
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> out{};
        SvgRaster::UnpremultiplyArgb32(&c.argb, out.data(), 1);
        EXPECT_EQ(out, c.rgba) << std::hex << c.argb;
    }
}

TEST(SvgRaster, BadInputIsAnErrorNotACrash) {
    test::TempDir dir;
    const auto broken = dir.Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    const auto notSvg = dir.Write("not.svg", "\x89PNG\r\n\x1a\n garbage");
    const auto empty = dir.Write("empty.svg", "");
    const auto good = dir.Write("good.svg", kHalves);
    // The last entry is the directory itself, a path that exists but cannot be read as a file.
    for (const auto& path : {dir / "missing.svg", broken, notSvg, empty, dir.path()}) {
        std::string error;
        EXPECT_FALSE(SvgRaster::RasteriseFile(path, 8, 8, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    // The file is a good one, so only the size can be at fault, and the error text has to say so.
    for (const auto& [w, h] : {std::pair{0, 8}, {8, -1}, {SvgRaster::MAX_SIDE + 1, 8}}) {
        std::string error;
        EXPECT_FALSE(SvgRaster::RasteriseFile(good, w, h, &error));
        EXPECT_NE(error.find("size"), std::string::npos) << error;
    }
    EXPECT_TRUE(SvgRaster::RasteriseFile(good, 8, 4));
}

TEST(SvgRaster, CacheKeepsOnePicturePerSizeRedrawsDestroyedOnesAndLogsFailuresOnce) {
    test::TempDir dir;
    const auto icon = dir.Write("icon.svg", kHalves);
    SvgIconCache cache;
    Picture a = cache.Get(icon, 16, 8);
    ASSERT_TRUE(a);
    // The same file and size must give the same picture, not a second drawing of equal content.
    EXPECT_EQ(cache.Get(icon, 16, 8), a);
    Picture b = cache.Get(icon, 32);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b == a);
    EXPECT_EQ(b->width(), 32);

    // Destroys the picture the cache handed out. The next request for that size must notice this
    // and draw anew, which the pixel check confirms.
    a.Destroy();
    Picture again = cache.Get(icon, 16, 8);
    ASSERT_TRUE(again);
    EXPECT_EQ(Pixel(again, 2, 4), (std::array<int, 4>{255, 0, 0, 255}));

    LogCapture log;
    EXPECT_FALSE(cache.Get(dir / "gone.svg", 24));
    EXPECT_FALSE(cache.Get(dir / "gone.svg", 24));
    // Two failed requests leave one line, so an icon asked for again and again does not fill the
    // log.
    EXPECT_EQ(log.Count("gone.svg"), 1u);
}

// Every shipped icon draws at the sizes the UI uses, shows something, and
// is one colour (white) so that the UI can tint it.
TEST(SvgRaster, ShippedIconsDrawInOneTintableColour) {
    const auto dir = Paths::AssetsDir() / "icons";
    // Asserted first because the directory iterator below throws for a missing directory.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int icons = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        ++icons;
        for (int size : {24, 96}) {
            std::string error;
            Picture p = SvgRaster::RasteriseFile(entry.path(), size, size, &error);
            ASSERT_TRUE(p) << error;
            int opaque = 0, offColour = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const auto px = Pixel(p, x, y);
                    // Fully transparent pixels are all zero and would otherwise look like a wrong
                    // colour.
                    if (px[3] == 0) continue;
                    if (px[3] > 200) ++opaque;
                    // Edge pixels of low alpha carry rounding error after unpremultiplying.
                    if (px[3] >= 32 && (px[0] < 250 || px[1] < 250 || px[2] < 250)) ++offColour;
                }
            // More than about 2 % of the area must be nearly opaque: over 11 pixels at size 24 and
            // over 184 at size 96. This catches icons that parse but draw nothing.
            EXPECT_GT(opaque, size * size / 50) << entry.path().filename() << " at " << size;
            EXPECT_EQ(offColour, 0) << entry.path().filename() << " at " << size;
        }
    }
    // Keeps the loop from passing on an empty or half-filled directory.
    EXPECT_GE(icons, 39);
}

}  // namespace
}  // namespace cvx
