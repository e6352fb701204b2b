/*
 * Exercises decoding pictures ahead of use, with small JPEG files written to a temporary folder. A
 * request names an index and a file. Take hands over the picture for that pair and drops a request
 * that was skipped, and Recycle gives a finished picture back so that its memory serves a later
 * decode. Failures are reported in the Decoded result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/Pictures.h"
#include "common/TempDir.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDecodeAhead.h"

namespace cvx {
namespace {

// Each file gets its own width, so the width of a decoded picture tells which file it came from.
std::filesystem::path WriteJpeg(const std::filesystem::path& dir, const std::string& name, int width) {
    const auto bytes = JpegCodec::Encode(*test::GradientPicture(width, 8, width), 80);
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                 static_cast<std::streamsize>(bytes->size()));
    return path;
}

TEST(PictureDecodeAhead, HandsOutRequestedPicturesInTheirRecycledMemory) {
    test::TempDir dir;
    const auto a = WriteJpeg(dir.path(), "a.jpg", 16), b = WriteJpeg(dir.path(), "b.jpg", 24),
               c = WriteJpeg(dir.path(), "c.jpg", 32);
    PictureDecodeAhead ahead;
    ahead.Request(0, a);
    ahead.Request(1, b);
    ahead.Request(1, b);  // asked twice, decoded once
    EXPECT_EQ(ahead.pending(), 2u);
    PictureDecodeAhead::Decoded first = ahead.Take(0, a);
    ASSERT_TRUE(first.picture);
    EXPECT_EQ(first.picture->width(), 16);
    EXPECT_EQ(ahead.pending(), 1u);

    // A picture nobody shows any more is decoded into again.
    PictureData* memory = first.picture.get();
    // The address saved above is only compared further down, never followed, because the picture
    // is given away here.
    ahead.Recycle(first.picture);
    ahead.Request(2, c);
    // Taking 2 drops the request for 1, which was skipped.
    PictureDecodeAhead::Decoded third = ahead.Take(2, c);
    EXPECT_EQ(third.picture.get(), memory);
    EXPECT_EQ(third.picture->width(), 32);
    EXPECT_EQ(ahead.pending(), 0u);

    // Not requested, or requested for another file: decoded on the spot.
    EXPECT_EQ(ahead.Take(3, b).picture->width(), 24);
    // The index matches but the file does not, so Take must not hand out a, which is 16 wide.
    ahead.Request(4, a);
    EXPECT_EQ(ahead.Take(4, c).picture->width(), 32);
}

TEST(PictureDecodeAhead, AMissingOrBrokenFileSaysSo) {
    test::TempDir dir;
    PictureDecodeAhead ahead;
    ahead.Request(0, dir.path() / "gone.jpg");
    PictureDecodeAhead::Decoded gone = ahead.Take(0, dir.path() / "gone.jpg");
    EXPECT_FALSE(gone.picture);
    EXPECT_TRUE(gone.missing);
    EXPECT_EQ(gone.error, "File not found: " + (dir.path() / "gone.jpg").string());

    std::ofstream(dir.path() / "junk.jpg") << "not a picture";
    // No request came first, so Take itself reads this file; it exists, hence missing stays false.
    PictureDecodeAhead::Decoded junk = ahead.Take(1, dir.path() / "junk.jpg");
    EXPECT_FALSE(junk.picture);
    EXPECT_FALSE(junk.missing);
    EXPECT_NE(junk.error.find("Cannot decode image"), std::string::npos);
}

}  // namespace
}  // namespace cvx
