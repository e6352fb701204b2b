/*
 * Checks saving, loading and thumbnailing of pictures, and the sprite made over one. Tests that
 * touch the disk run in a fixture with a directory of their own, made before and removed after
 * each test; the thumbnail and sprite tests stay in memory. Gradient supplies smooth input that
 * survives lossy JPEG closely, while seeded Noise supplies input for byte-exact comparisons
 * through PixelsOf and LevelOf. A LogCapture is declared before the call whose messages a test
 * then looks up.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/FrameOperations.h"
#include "model/SpriteExtensions.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

class FrameOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random suffix keeps test processes running side by side out of one directory;
        // otherwise the remove_all in TearDown of one could delete the files of another.
        m_dir = fs::temp_directory_path() / ("cvx-frameops-" + std::to_string(seed()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

Picture Noise(int width, int height, PixelFormat format, bool mipChain, unsigned seed = 1) {
    Picture p = CreatePicture(width, height, format, mipChain);
    // The generator starts over at the seed on each call, so pictures of equal size and format
    // begin with the same bytes even when one has a longer buffer.
    std::mt19937 rng(seed);
    for (uint8_t& b : p->buffer()) b = static_cast<uint8_t>(rng());
    return p;
}

// Red grows left to right, green top to bottom, blue is fixed. Both edges must be at least 2,
// since width - 1 and height - 1 are divisors. At width 120, x = 60 gives 60 * 255 / 119 = 128.
Picture Gradient(int width, int height) {
    Picture p = CreatePicture(width, height, PixelFormat::RGB24, false);
    uint8_t* px = p->pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, px += 3) {
            px[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            px[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            px[2] = 90;
        }
    return p;
}

std::vector<uint8_t> PixelsOf(const PictureData& p) {
    return std::vector<uint8_t>(p.pixels(), p.pixels() + p.LevelByteSize(0));
}

std::vector<uint8_t> LevelOf(PictureData& p, int level) {
    const uint8_t* px = p.Level(level, true);
    return std::vector<uint8_t>(px, px + p.LevelByteSize(level));
}

bool LoggedError(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text == text) return true;
    return false;
}

TEST_F(FrameOperationsTest, SavedPictureLoadsBackWithAMipChain) {
    const fs::path path = m_dir / "frame.jpg";
    Picture source = Gradient(120, 90);
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(source, path));
    Picture loaded = FrameOperations::LoadTextureFromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 120);
    EXPECT_EQ(loaded->height(), 90);
    EXPECT_EQ(loaded->format(), PixelFormat::RGB24);
    EXPECT_TRUE(loaded->hasMipChain());
    const std::vector<uint8_t> a = PixelsOf(*source), b = PixelsOf(*loaded);
    int worst = 0;
    // JPEG is lossy, so equality would fail here. The bytes are promoted to int before the
    // subtraction, so 3 - 10 is -7 and abs gives 7 instead of a wrapped value.
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    EXPECT_LE(worst, 12);

    // Loading again into that picture reuses the object.
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(Gradient(64, 32), path));
    Picture again = FrameOperations::LoadTextureFromFile(path, loaded);
    EXPECT_TRUE(again == loaded);
    EXPECT_EQ(loaded->width(), 64);
    EXPECT_EQ(loaded->height(), 32);
}

TEST_F(FrameOperationsTest, SavingIntoAMissingDirectoryWritesNothing) {
    const fs::path path = m_dir / "missing" / "frame.jpg";
    LogCapture log;
    EXPECT_FALSE(FrameOperations::SaveTextureToFile(Gradient(8, 8), path));
    EXPECT_TRUE(LoggedError(log, "Trying to save image in a non-existing directory: " + path.string() +
                                     ". Will not save!"));
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(FrameOperationsTest, FailedWriteKeepsTheOldFile) {
    const fs::path path = m_dir / "frame.jpg";
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(Gradient(16, 16), path));
    const auto before = ReadFileBytes(path);
    ASSERT_TRUE(before);

    // A file size limit makes the write fail even for root.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    // Only the soft limit drops. The hard limit stays as it was, so the old value can be set again
    // without privileges.
    tiny.rlim_cur = 64;
    // Exceeding the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets the
    // write return an error, so this must come before the limit is lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    LogCapture log;
    const bool saved_ok = FrameOperations::SaveTextureToFile(Gradient(200, 200), path);
    // Restored before the checks run, so that nothing else the test process writes, such as a
    // report, hits the 64-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(log.Contains("Cannot save image " + path.string()));
    EXPECT_EQ(ReadFileBytes(path), before);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir)) ++files;
    EXPECT_EQ(files, 1u);  // no temporary left behind
}

TEST_F(FrameOperationsTest, LoadingAMissingFileGivesNone) {
    const fs::path path = m_dir / "nothing.jpg";
    LogCapture log;
    Picture toReplace = Gradient(4, 4);
    EXPECT_FALSE(FrameOperations::LoadTextureFromFile(path, toReplace));
    EXPECT_TRUE(LoggedError(log, "File not found: " + path.string()));
    EXPECT_EQ(toReplace->width(), 4);
}

TEST_F(FrameOperationsTest, CorruptFileGivesNoneAndLeavesThePictureToReplace) {
    const fs::path path = m_dir / "corrupt.jpg";
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(Gradient(64, 64), path));
    auto bytes = ReadFileBytes(path).value();
    // Keeping the first third leaves a file that can be opened and read but whose image data ends
    // early, so the failure comes from decoding and not from a missing file.
    bytes.resize(bytes.size() / 3);
    ASSERT_TRUE(WriteFileAtomic(path, bytes));

    Picture toReplace = Noise(6, 5, PixelFormat::RGB24, true);
    const std::vector<uint8_t> before = PixelsOf(*toReplace);
    LogCapture log;
    EXPECT_FALSE(FrameOperations::LoadTextureFromFile(path, toReplace));
    EXPECT_TRUE(log.Contains("Cannot decode image " + path.string()));
    EXPECT_EQ(toReplace->width(), 6);
    EXPECT_EQ(toReplace->height(), 5);
    EXPECT_EQ(PixelsOf(*toReplace), before);
    // One damaged file must not spoil the decoder for the files after it.
    const fs::path good = m_dir / "good.jpg";
    ASSERT_TRUE(FrameOperations::SaveTextureToFile(Gradient(64, 64), good));
    Picture loaded = FrameOperations::LoadTextureFromFile(good);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 64);
}

TEST(GenerateThumbnail, HalvesUntilThePixelCountFits) {
    // Both edges halve, down to at least 1, until the pixel count is at most maxEdge squared; an
    // edge alone may exceed maxEdge, as in 1280x720 giving 320x180 (57600 of 65536). The expected
    // sizes follow a count that is quartered per step, not recounted from the rounded edges:
    // 4096x3 at 16 goes 12288, 3072, 768, 192, so three steps and 512x1, although 512 is above
    // 256.
    const struct {
        int width, height, maxEdge, thumbWidth, thumbHeight;
    } cases[] = {
        {1024, 768, 256, 256, 192},  {1920, 1080, 256, 240, 135}, {3840, 2160, 256, 240, 135},
        {640, 480, 256, 160, 120},   {1280, 720, 256, 320, 180},  {256, 256, 256, 256, 256},
        {257, 256, 256, 128, 128},   {70000, 1, 256, 35000, 1},   {4096, 3, 16, 512, 1},
        {5, 3, 1, 1, 1},             {4, 4, 0, 1, 1},
        // Edges whose square passes 32 bits: the count is 64-bit.
        {46341, 1, 46341, 46341, 1}, {100000, 2, 65536, 100000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.maxEdge));
        Picture source = CreatePicture(c.width, c.height, PixelFormat::RGB24, true);
        Picture thumb = FrameOperations::GenerateThumbnail(source, c.maxEdge);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->width(), c.thumbWidth);
        EXPECT_EQ(thumb->height(), c.thumbHeight);
        EXPECT_FALSE(thumb->hasMipChain());
    }
}

TEST(GenerateThumbnail, CopiesTheMipLevelInTheSourceFormat) {
    for (PixelFormat format : {PixelFormat::RGB24, PixelFormat::RGBA32, PixelFormat::R8}) {
        SCOPED_TRACE(PixelFormatName(format));
        Picture source = Noise(1024, 768, format, true);
        Picture thumb = FrameOperations::GenerateThumbnail(source, 256);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->format(), format);
        EXPECT_EQ(PixelsOf(*thumb), LevelOf(*source, 2));
    }
}

TEST(GenerateThumbnail, PictureWithoutMipChainBuildsTheLevelItNeeds) {
    // Equal seeds give both pictures the same full-size pixels, so the chained one serves as the
    // reference for the level the plain one must build. The plain one must not gain a chain from
    // that.
    Picture chained = Noise(640, 480, PixelFormat::RGB24, true, 7);
    Picture plain = Noise(640, 480, PixelFormat::RGB24, false, 7);
    Picture thumb = FrameOperations::GenerateThumbnail(plain, 256);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), 160);
    EXPECT_EQ(PixelsOf(*thumb), LevelOf(*chained, 2));
    EXPECT_FALSE(plain->hasMipChain());
}

TEST(GenerateThumbnail, SmallPictureGivesAnIndependentCopy) {
    Picture source = Noise(200, 150, PixelFormat::RGB24, false);
    Picture thumb = FrameOperations::GenerateThumbnail(source, 256);
    ASSERT_TRUE(thumb);
    EXPECT_FALSE(thumb == source);
    EXPECT_EQ(PixelsOf(*thumb), PixelsOf(*source));
    // XOR with 0xFF changes the byte whatever its value, so a shared pixel buffer would show as
    // equal vectors.
    thumb->pixels()[0] ^= 0xFF;
    EXPECT_NE(PixelsOf(*thumb), PixelsOf(*source));
}

TEST(GenerateThumbnail, DestroyedSourceGivesNone) {
    Picture source = CreatePicture(4, 4, PixelFormat::RGB24, false);
    source.Destroy();
    LogCapture log;
    EXPECT_FALSE(FrameOperations::GenerateThumbnail(source, 256));
}

TEST(SpriteExtensions, SpriteCoversTheWholePicture) {
    Picture picture = CreatePicture(320, 180, PixelFormat::RGB24, false);
    Sprite sprite = SpriteExtensions::CreateSpriteQuickly(picture);
    ASSERT_TRUE(sprite);
    // The sprite refers to the given picture itself; a copy would not compare equal.
    EXPECT_TRUE(sprite->texture == picture);
    EXPECT_EQ(sprite->rectX, 0);
    EXPECT_EQ(sprite->rectY, 0);
    EXPECT_EQ(sprite->rectWidth, 320);
    EXPECT_EQ(sprite->rectHeight, 180);
    EXPECT_EQ(sprite->pivotX, 0);
    EXPECT_EQ(sprite->pivotY, 0);
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
}

}  // namespace
}  // namespace cvx
