/*
 * Round-trips small generated pictures through files: the helpers build pixels in memory, encode
 * them as JPEG or PNG into a temporary directory, and the tests load them back with
 * GalleryImages::LoadImageAtPath and compare size, pixels and error text. Picking runs against a
 * scripted chooser, whose answers are queued before the pick and arrive when the picker is polled.
 * The last tests check the arithmetic underneath, FitWithin for the target size and DownscaleArea
 * for the pixel averages, on numbers that can be worked out by hand. The read permission is
 * process-wide state, so its test puts it back at the end.
 */
#include "platform/desktop/GalleryImages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDownscale.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// Left half red, right half blue: sharp enough to see where pixels went.
Picture HalvesPicture(int w, int h) {
    // The split column is w / 2 rounded down, so an odd width gives blue the extra column: at 1001
    // wide, columns 0 to 499 are red and 500 to 1000 are blue.
    Picture p = CreatePicture(w, h, PixelFormat::RGB24, false);
    uint8_t* px = p->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed with no padding, three bytes to a pixel. The factors are widened
            // before multiplying so that the offset is computed in size_t and not in int. In a
            // picture 4000 wide, pixel (1, 1) starts at byte (4000 + 1) * 3 = 12003.
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            o[0] = x < w / 2 ? 255 : 0;
            o[1] = 0;
            o[2] = x < w / 2 ? 0 : 255;
        }
    return p;
}

// Points into the picture's own memory, so the picture must outlive the result. The coordinates
// are not checked, and the step of three bytes fits RGB24 only.
const uint8_t* PixelAt(const Picture& p, int x, int y) {
    return p->pixels() + (static_cast<size_t>(y) * static_cast<size_t>(p->width()) + static_cast<size_t>(x)) * 3;
}

fs::path WriteJpeg(const test::TempDir& dir, const std::string& name, const Picture& picture) {
    // JPEG is lossy, so tests that read pixels back from these files compare against thresholds
    // and not exact values.
    const auto bytes = JpegCodec::Encode(*picture, 90);
    EXPECT_TRUE(bytes.has_value());
    const fs::path p = dir / name;
    EXPECT_TRUE(WriteFileAtomic(p, std::span<const uint8_t>(*bytes)));
    return p;
}

// Uses libpng's simplified write API. The pixels must hold w * h times the channel count of the
// format, because the row stride of 0 passed below means tightly packed rows.
fs::path WritePng(const test::TempDir& dir, const std::string& name, int w, int h, uint32_t format,
                  const std::vector<uint8_t>& pixels) {
    png_image image;
    // libpng expects the control structure to be zeroed, with the version set, before its first
    // use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores the needed size, which the next
    // call then uses for its buffer.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    // The second call stores the number of bytes really written, so the buffer is cut to that
    // before it goes to disk.
    bytes.resize(size);
    const fs::path p = dir / name;
    EXPECT_TRUE(WriteFileAtomic(p, std::span<const uint8_t>(bytes)));
    return p;
}

TEST(GalleryImageLoad, LargeJpegComesDownTo2048OnItsLongerSide) {
    test::TempDir dir;
    const fs::path file = WriteJpeg(dir, "photo.jpg", HalvesPicture(4000, 3000));

    std::string error;
    // The limit of 2048 applies to the longer side: 4000 becomes 2048, and 3000 * 2048 / 4000
    // gives 1536.
    Picture picture = GalleryImages::LoadImageAtPath(file, GalleryImages::MAX_IMPORT_SIDE, true, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 2048);
    EXPECT_EQ(picture->height(), 1536);
    EXPECT_EQ(picture->format(), PixelFormat::RGB24);
    EXPECT_TRUE(picture->hasMipChain());
    // A full chain halves 2048 down to 1: 2048 is 2 to the power of 11, which makes 11 halvings
    // plus the base level.
    EXPECT_EQ(picture->mipCount(), 12);
    // The halves stay where they were.
    for (int y : {0, 768, 1535}) {
        // Columns 512 and 1536 are the middles of the two halves, far from the edge at 1024 where
        // scaling and JPEG blur the colours. The rows are the first, a middle one and the last.
        const uint8_t* left = PixelAt(picture, 512, y);
        const uint8_t* right = PixelAt(picture, 1536, y);
        EXPECT_GT(left[0], 240);
        EXPECT_LT(left[2], 15);
        EXPECT_LT(right[0], 15);
        EXPECT_GT(right[2], 240);
    }
}

TEST(GalleryImageLoad, KeepsTheAspectAndSmallPicturesAsTheyAre) {
    test::TempDir dir;
    struct Case {
        std::string name;
        int width, height, maxSide;
        int expectedWidth, expectedHeight;
    };
    // The shorter side follows the longer one: 600 * 300 / 1800 = 100, and 333 * 250 / 1001 =
    // 83.2, which gives 83. The last two rows show that a picture below or exactly at the limit
    // keeps its size and is not enlarged.
    const Case cases[] = {
        {"portrait.jpg", 600, 1800, 300, 100, 300},
        {"odd.jpg", 1001, 333, 250, 250, 83},
        {"fits.jpg", 320, 200, 2048, 320, 200},
        {"exact.jpg", 256, 64, 256, 256, 64},
    };
    for (const Case& c : cases) {
        const fs::path file = WriteJpeg(dir, c.name, HalvesPicture(c.width, c.height));
        std::string error;
        Picture picture = GalleryImages::LoadImageAtPath(file, c.maxSide, false, &error);
        ASSERT_TRUE(picture) << c.name << ": " << error;
        EXPECT_EQ(picture->width(), c.expectedWidth) << c.name;
        EXPECT_EQ(picture->height(), c.expectedHeight) << c.name;
        EXPECT_FALSE(picture->hasMipChain());
    }
}

TEST(GalleryImageLoad, ReadsPngScaledAndOverBlack) {
    test::TempDir dir;
    // 4x2 opaque RGB: columns 0-1 white, 2-3 grey 100.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back(x < 2 ? 255 : 100);
    const fs::path opaque = WritePng(dir, "a.png", 4, 2, PNG_FORMAT_RGB, rgb);

    // A limit of 8 is above the width of 4, so no scaling takes place and the bytes must match
    // exactly.
    Picture same = GalleryImages::LoadImageAtPath(opaque, 8);
    ASSERT_TRUE(same);
    ASSERT_EQ(same->width(), 4);
    EXPECT_EQ(std::vector<uint8_t>(same->pixels(), same->pixels() + rgb.size()), rgb) << "PNG is lossless";

    // 4x2 with a limit of 2 becomes 2x1, so each output pixel averages a 2x2 block. The colour
    // change at column 2 falls on a block edge, which is why 255 and 100 come out unmixed.
    Picture halved = GalleryImages::LoadImageAtPath(opaque, 2);
    ASSERT_TRUE(halved);
    ASSERT_EQ(halved->width(), 2);
    ASSERT_EQ(halved->height(), 1);
    EXPECT_EQ(PixelAt(halved, 0, 0)[0], 255);
    EXPECT_EQ(PixelAt(halved, 1, 0)[0], 100);

    // Fully transparent red becomes black; opaque green stays.
    const std::vector<uint8_t> rgba{255, 0, 0, 0, 0, 255, 0, 255};
    // The result has three bytes per pixel although the file has four, hence six bytes for two
    // pixels.
    Picture keyed = GalleryImages::LoadImageAtPath(WritePng(dir, "alpha.png", 2, 1, PNG_FORMAT_RGBA, rgba), 8);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(std::vector<uint8_t>(keyed->pixels(), keyed->pixels() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 255, 0}));
}

TEST(GalleryImageLoad, FailsCleanlyOnWhatIsNoPicture) {
    test::TempDir dir;
    const fs::path good = WriteJpeg(dir, "good.jpg", HalvesPicture(64, 64));
    const std::string bytes = test::TempDir::Read(good);
    const fs::path png = WritePng(dir, "good.png", 1, 1, PNG_FORMAT_RGB, {1, 2, 3});
    const std::string pngBytes = test::TempDir::Read(png);
    fs::create_directories(dir / "folder.jpg");

    // The names all look loadable, so the content has to decide. Cutting 20 bytes off the PNG
    // removes more than its closing 12-byte IEND chunk and so damages the chunk before it as well.
    const fs::path cases[] = {
        dir / "missing.jpg",
        dir / "folder.jpg",
        dir.Write("empty.jpg", ""),
        dir.Write("text.jpg", "just some text"),
        dir.Write("truncated.jpg", bytes.substr(0, bytes.size() / 2)),
        dir.Write("header-only.jpg", bytes.substr(0, 4)),
        dir.Write("truncated.png", pngBytes.substr(0, pngBytes.size() - 20)),
        dir.Write("gif.jpg", "GIF89a\x01\x00\x01\x00"),
    };
    for (const fs::path& file : cases) {
        std::string error;
        EXPECT_FALSE(GalleryImages::LoadImageAtPath(file, 2048, true, &error)) << file;
        // Every failure must also fill in the error text, not just return an empty picture.
        EXPECT_FALSE(error.empty()) << file;
    }
}

TEST(GalleryImagePick, OffersLoadableTypesFromThePicturesDirectory) {
    test::TempDir dir;
    test::ScopedEnv env;
    fs::create_directories(dir / "Pictures");
    env.Set("XDG_PICTURES_DIR", (dir / "Pictures").string());
    FilePicker picker(nullptr);
    ScriptedFileChooser& chooser = picker.UseScriptedChooser();
    const fs::path photo = WriteJpeg(dir, "Pictures/p.jpg", HalvesPicture(8, 8));
    chooser.QueueChosen(photo);

    std::vector<FilePickResult> results;
    // The return value is only the permission. The picked file reaches the callback during Poll,
    // so results is checked after that.
    EXPECT_EQ(GalleryImages::PickImage(picker, "", "image/*", [&](const FilePickResult& r) { results.push_back(r); }),
              FilePickerPermission::Granted);
    picker.Poll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].path, photo);
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].fileTypes, GalleryImages::LoadableImageTypes());
    EXPECT_EQ(chooser.requests()[0].startDirectory, dir / "Pictures");

    chooser.QueueCancelled();
    GalleryImages::PickImage(picker, "Background", "image/png", [&](const FilePickResult& r) { results.push_back(r); });
    picker.Poll();
    EXPECT_EQ(chooser.requests()[1].fileTypes, std::vector<std::string>{"image/png"});
    EXPECT_EQ(chooser.requests()[1].title, "Background");
}

// The override has three states: false refuses, true grants and nullopt removes it. It outlasts
// the test unless removed, so the nullopt call must stay last; the checks are EXPECT ones, so a
// failed one does not skip it.
TEST(GalleryReadPermission, IsGrantedUnlessATestRefusesIt) {
    EXPECT_TRUE(GalleryImages::HasReadPermission());
    GalleryImages::SetReadPermissionForTests(false);
    EXPECT_FALSE(GalleryImages::HasReadPermission());
    EXPECT_FALSE(GalleryImages::RequestReadPermission());
    GalleryImages::SetReadPermissionForTests(true);
    EXPECT_TRUE(GalleryImages::RequestReadPermission());
    GalleryImages::SetReadPermissionForTests(std::nullopt);
    EXPECT_TRUE(GalleryImages::HasReadPermission());
}

TEST(FitWithin, BoundsTheLongerSide) {
    struct Case {
        int w, h, max;
        PixelSize expected;
    };
    // 10000x1 would scale to a height of 0.2, so a side is held at 1 at least. 3x2 within 2 gives
    // 2 * 2 / 3 = 1.33, which becomes 1.
    const Case cases[] = {
        {4000, 3000, 2048, {2048, 1536}}, {3000, 4000, 2048, {1536, 2048}}, {2048, 2048, 2048, {2048, 2048}},
        {5000, 5000, 2048, {2048, 2048}}, {100, 50, 2048, {100, 50}},       {10000, 1, 2048, {2048, 1}},
        {1001, 333, 250, {250, 83}},      {3, 2, 2, {2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitWithin(c.w, c.h, c.max), c.expected) << c.w << "x" << c.h;
}

TEST(DownscaleArea, AveragesTheCoveredAreaExactly) {
    struct Case {
        std::vector<uint8_t> src;
        int sw, sh;
        int dw, dh;
        std::vector<uint8_t> expected;
    };
    // Partly covered pixels count by their share. For 3 to 2 the first output is (30 + 0.5 * 90) /
    // 1.5 = 50 and the second (0.5 * 90 + 150) / 1.5 = 130. For 5 to 2 they are (0 + 0 + 50) / 2.5
    // = 20 and (50 + 200 + 200) / 2.5 = 180. Halves round up, so (200 + 255) / 2 = 227.5 becomes
    // 228.
    const Case cases[] = {
        // Halving: pairs averaged.
        {{0, 100, 200, 255}, 4, 1, 2, 1, {50, 228}},
        // 3 -> 2: each output covers one and a half pixels.
        {{30, 90, 150}, 3, 1, 2, 1, {50, 130}},
        // 2x2 -> 1x1 over both axes.
        {{10, 20, 30, 40}, 2, 2, 1, 1, {25}},
        // Same size: unchanged.
        {{7, 8, 9}, 3, 1, 3, 1, {7, 8, 9}},
        // 5 -> 2 vertically: 2.5 rows each.
        {{0, 0, 100, 200, 200}, 1, 5, 1, 2, {20, 180}},
    };
    for (const Case& c : cases) {
        // DownscaleArea gets a bare pointer for its output, so the buffer must already hold dw *
        // dh * channels bytes.
        std::vector<uint8_t> out(c.expected.size());
        DownscaleArea(c.src.data(), c.sw, c.sh, 1, out.data(), c.dw, c.dh);
        EXPECT_EQ(out, c.expected);
    }
    // Channels stay apart.
    const uint8_t rgb[] = {255, 0, 10, 0, 255, 30};
    uint8_t one[3];
    // Red is (255 + 0) / 2 = 127.5, rounded to 128, green likewise, and blue is (10 + 30) / 2 =
    // 20. Mixed-up channels would give other numbers.
    DownscaleArea(rgb, 2, 1, 3, one, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(one, one + 3), (std::vector<uint8_t>{128, 128, 20}));
}

}  // namespace
}  // namespace cvx
