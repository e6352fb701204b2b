/*
 * Encodes small pictures and takes the PNG bytes apart again with zlib, so the writer is checked
 * against an independent reader of the format. A second test clears an offscreen surface to one
 * colour and reads it back.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/render/PngWriter.h"
#include "platform/render/RenderSurface.h"

namespace cvx {
namespace {

// PNG stores integers high byte first. Each byte is widened before its shift, since a value of 128
// or more shifted by 24 would not fit in an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The rows of a PNG that EncodePng wrote (one IDAT, no filtering).
std::vector<uint8_t> Rows(const std::vector<uint8_t>& png, size_t rawSize) {
    // Skips the 8-byte signature. Each chunk is length, type, data and checksum, so it takes 12
    // bytes plus its data.
    size_t at = 8;
    std::vector<uint8_t> idat;
    while (at + 8 <= png.size()) {
        const uint32_t len = U32(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        // The checksum covers the type and the data but not the length field.
        const uLong crc = crc32(0, png.data() + at + 4, len + 4);
        EXPECT_EQ(U32(png, at + 8 + len), crc) << type;
        if (type == "IDAT") idat.insert(idat.end(), png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + len));
        at += 12 + len;
    }
    std::vector<uint8_t> raw(rawSize);
    // Goes in as the room in the buffer and comes back as the number of bytes unpacked.
    uLongf size = rawSize;
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(size, rawSize);
    return raw;
}

TEST(PngWriter, WritesChunksThatDecodeToThePixels) {
    PictureData p(3, 2, PixelFormat::RGB24, false);
    for (int i = 0; i < 18; ++i) p.pixels()[i] = static_cast<uint8_t>(i * 10);
    auto png = EncodePng(p);
    ASSERT_TRUE(png);
    EXPECT_EQ(std::vector<uint8_t>(png->begin(), png->begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(U32(*png, 16), 3u);  // IHDR width
    EXPECT_EQ(U32(*png, 20), 2u);  // and height
    // Two rows, each a filter byte and three pixels of three bytes: 20 bytes.
    auto rows = Rows(*png, 2 * (1 + 9));
    EXPECT_EQ(rows[0], 0);  // filter byte
    EXPECT_EQ(rows[1 + 8], 80);
    EXPECT_EQ(rows[10 + 1], 90);  // second row starts after its filter byte
    // A key mask is stored as 8-bit grey.
    PictureData mask(2, 2, PixelFormat::R8, false);
    for (int i = 0; i < 4; ++i) mask.pixels()[i] = static_cast<uint8_t>(i * 80);
    auto grey = EncodePng(mask);
    ASSERT_TRUE(grey);
    // Offset 25 is 8 for the signature, 8 for the chunk header, 8 for width and height, and 1 for
    // the bit depth.
    EXPECT_EQ((*grey)[25], 0);  // IHDR colour type: grey
    // Rows are 3 bytes here, so index 5 is the last pixel, 3 * 80 = 240.
    EXPECT_EQ(Rows(*grey, 2 * (1 + 2))[5], 240);
}

TEST(RenderSurface, OffscreenFramesReadBackAsPictures) {
    auto surface = RenderSurface::CreateOffscreen(64, 32);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width(), 64);
    surface->Clear({1.0f, 0.5f, 0.0f, 1.0f});
    Picture shot = surface->ReadPixels();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 32);
    const uint8_t* px = shot->pixels() + (10 * 64 + 20) * 3;
    EXPECT_EQ(px[0], 255);
    // 0.5 * 255 is 127.5, which may round either way.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
}

}  // namespace
}  // namespace cvx
