/*
 * Checks that JpegCodec turns pictures into JPEG bytes and back with small errors, and that a
 * failed decode gives no picture. The comparing tests follow one path: Gradient makes a source,
 * Encode compresses it, JpegCodec::Decode reads the bytes back, and MaxError sets the result
 * against the source. Several tests pass in a picture to decode into, which must stay the same
 * object for its other holders while its size, format and pixels change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/JpegCodec.h"

namespace cvx {
namespace {

// A smooth picture: JPEG keeps it close, so errors stay small and any
// channel swap or row mix-up shows.
Picture Gradient(int width, int height, PixelFormat format = PixelFormat::RGB24) {
    Picture p = CreatePicture(width, height, format, false);
    const int bpp = BytesPerPixel(format);
    uint8_t* px = p->pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                  static_cast<size_t>(bpp);
            // A side of one pixel would make the divisor 0, so it is held at 1 or more. For width
            // 5 the red values are 0, 63, 127, 191 and 255.
            const int r = x * 255 / std::max(1, width - 1), g = y * 255 / std::max(1, height - 1);
            o[0] = static_cast<uint8_t>(r);
            // R8 has one byte per pixel, so a write to o[1] would land in the next pixel.
            if (bpp >= 3) {
                o[1] = static_cast<uint8_t>(g);
                o[2] = static_cast<uint8_t>((r + g) / 2);
            }
            if (bpp == 4) o[3] = static_cast<uint8_t>(x * 37 + y * 11);  // alpha noise the encoder must ignore
        }
    return p;
}

std::vector<uint8_t> Encode(const Picture& p) {
    auto bytes = JpegCodec::Encode(*p, 75);
    // EXPECT does not stop the test: on failure the caller gets an empty vector and goes on.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> PixelsOf(const PictureData& p) {
    return std::vector<uint8_t>(p.pixels(), p.pixels() + p.LevelByteSize(0));
}

// Largest difference between decoded RGB and the expected R, G, B of a
// source picture (grey sources expand to R = G = B).
int MaxError(const PictureData& source, const PictureData& decoded) {
    const int bpp = BytesPerPixel(source.format());
    const size_t count = static_cast<size_t>(source.width()) * static_cast<size_t>(source.height());
    int worst = 0;
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) {
            // The decoded side is indexed with three bytes per pixel whatever the source has, so
            // it must be RGB24 and no smaller than the source.
            const int expected = source.pixels()[i * static_cast<size_t>(bpp) + (bpp == 1 ? 0 : c)];
            worst = std::max(worst, std::abs(expected - decoded.pixels()[i * 3 + c]));
        }
    return worst;
}

// Rewrites the size in the frame header (SOF0) of a baseline JPEG.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> jpeg, int width, int height) {
    // The search starts after the two-byte start marker, and i + 8 keeps the last write inside the
    // buffer. Marker, segment length and sample precision take five bytes, so the height follows
    // at offset 5 and the width at 7, high byte first: 20000 is 0x4E20 and becomes 0x4E, 0x20.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width & 0xFF);
            return jpeg;
        }
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}

TEST(JpegCodec, RoundTripStaysCloseForEveryPixelFormat) {
    const struct {
        PixelFormat format;
        int maxError;
    } cases[] = {{PixelFormat::RGB24, 12}, {PixelFormat::RGBA32, 12}, {PixelFormat::R8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PixelFormatName(c.format));
        Picture source = Gradient(97, 61, c.format);  // odd sides: partial MCUs
        Picture decoded = JpegCodec::Decode(Encode(source));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 97);
        EXPECT_EQ(decoded->height(), 61);
        EXPECT_EQ(decoded->format(), PixelFormat::RGB24);
        EXPECT_FALSE(decoded->hasMipChain());
        EXPECT_LE(MaxError(*source, *decoded), c.maxError);
    }
}

TEST(JpegCodec, NewPictureGetsAMipChainWhenAsked) {
    Picture decoded = JpegCodec::Decode(Encode(Gradient(32, 16)), {}, true);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->hasMipChain());
    // 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1 make six levels.
    EXPECT_EQ(decoded->mipCount(), 6);
}

TEST(JpegCodec, DecodesIntoTheReusedPictureAtTheFilesSize) {
    Picture reuse = CreatePicture(8, 8, PixelFormat::R8, true);
    PictureData* object = reuse.get();
    Picture other = reuse;  // another holder sees the new contents too
    std::memset(reuse->pixels(), 0, reuse->LevelByteSize(0));
    ASSERT_EQ(reuse->Level(1)[0], 0);  // a mip level built from the old pixels

    Picture source = Gradient(64, 40);
    Picture decoded = JpegCodec::Decode(Encode(source), reuse);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded == reuse);
    EXPECT_EQ(decoded.get(), object);
    EXPECT_EQ(other->width(), 64);
    EXPECT_EQ(other->height(), 40);
    EXPECT_EQ(other->format(), PixelFormat::RGB24);
    EXPECT_TRUE(other->hasMipChain());
    // The mip level built from the old pixels must not survive the new ones.
    const uint8_t* px = std::as_const(*reuse).pixels();
    const int stride = 64 * 3;
    // Level 1 holds the rounded mean of a 2x2 block, here for red: the right neighbour is 3 bytes
    // on, the row below is stride bytes on. With the source's values 0, 4, 0, 4 this is (8 + 2) /
    // 4 = 2, where a stale level would still hold 0.
    EXPECT_EQ(reuse->Level(1)[0], (px[0] + px[3] + px[stride] + px[stride + 3] + 2) / 4);
    EXPECT_LE(MaxError(*source, *decoded), 12);

    Picture smaller = Gradient(16, 24);
    ASSERT_TRUE(JpegCodec::Decode(Encode(smaller), reuse));
    EXPECT_EQ(reuse->width(), 16);
    EXPECT_EQ(reuse->height(), 24);
    EXPECT_LE(MaxError(*smaller, *reuse), 12);
}

TEST(JpegCodec, SteadyDecodingIntoOnePictureSwapsBetweenTwoBuffers) {
    const std::vector<uint8_t> jpeg = Encode(Gradient(48, 32));
    Picture reuse = CreatePicture(48, 32, PixelFormat::RGB24, false);
    ASSERT_TRUE(JpegCodec::Decode(jpeg, reuse));
    // A pointer from pixels() does not stay the picture's current data across a decode: the second
    // decode moves to another buffer and the third returns to this one.
    const uint8_t* first = reuse->pixels();
    ASSERT_TRUE(JpegCodec::Decode(jpeg, reuse));
    const uint8_t* second = reuse->pixels();
    ASSERT_TRUE(JpegCodec::Decode(jpeg, reuse));
    EXPECT_NE(first, second);
    EXPECT_EQ(reuse->pixels(), first);
}

TEST(JpegCodec, BadInputGivesNoneAndLeavesTheReusedPictureAlone) {
    const std::vector<uint8_t> valid = Encode(Gradient(40, 30));
    std::vector<uint8_t> noise(600);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
    std::vector<uint8_t> corruptBody = valid;
    // The last two bytes, where a JPEG has its end marker, are kept, so this input is broken
    // inside and not cut short like the truncated one.
    for (size_t i = corruptBody.size() / 2; i + 2 < corruptBody.size(); ++i) corruptBody[i] = 0xFF;

    // The size cases change the header alone. 12000x12000 has both sides below 16385 but 144
    // million pixels, so the limit on the area has to reject it.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;  // part of the error, where it must be ours
    } cases[] = {
        {"empty", {}, "no data"},
        {"start marker only", {0xFF, 0xD8}, ""},
        {"noise", noise, ""},
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2)), ""},
        {"corrupt entropy data", corruptBody, ""},
        {"20000x20000 header", WithHeaderSize(valid, 20000, 20000), "unsupported JPEG size 20000x20000"},
        {"one pixel too wide", WithHeaderSize(valid, 16385, 8), "unsupported JPEG size 16385x8"},
        {"over 100 megapixels", WithHeaderSize(valid, 12000, 12000), "unsupported JPEG size 12000x12000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 5x7 differs from the sizes in the inputs, so a picture resized before the failure was
        // noticed would show.
        Picture reuse = Gradient(5, 7);
        const std::vector<uint8_t> before = PixelsOf(*reuse);
        std::string error;
        EXPECT_FALSE(JpegCodec::Decode(c.bytes, reuse, false, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        ASSERT_TRUE(reuse);
        EXPECT_EQ(reuse->width(), 5);
        EXPECT_EQ(reuse->height(), 7);
        EXPECT_EQ(PixelsOf(*reuse), before);
        EXPECT_FALSE(JpegCodec::Decode(c.bytes));
    }
    // The handles survive the failures.
    EXPECT_TRUE(JpegCodec::Decode(valid));
}

TEST(JpegCodec, AcceptsTheLargestSide) {
    // Eight rows keep the pixel count low, so the side limit is tested without meeting the area
    // limit.
    Picture wide = Gradient(JpegCodec::MAX_SIDE, 8);
    Picture decoded = JpegCodec::Decode(Encode(wide));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), JpegCodec::MAX_SIDE);
}

TEST(JpegCodec, DestroyedReusePictureGetsANewOne) {
    Picture gone = CreatePicture(4, 4, PixelFormat::RGB24, false);
    gone.Destroy();
    // A destroyed handle counts as no picture to reuse: the decode succeeds with the file's width
    // of 8, not the old 4.
    Picture decoded = JpegCodec::Decode(Encode(Gradient(8, 8)), gone);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 8);
}

}  // namespace
}  // namespace cvx
