/*
 * Writes GIFs with the encoder into temporary directories and reads them back with giflib, so that
 * the checks rest on an independent decoder. Helpers build flat or gradient pictures, decode a
 * file into its saved frames, and look pixels up through each frame's own palette to measure the
 * colour error. The encoder tests follow its cycle of open, add frames, finish or abandon, and
 * also check what remains in the directory after each outcome. One test lowers the process's file
 * size limit to force write errors, and the last checks the thread bound against the OpenMP
 * runtime itself.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gif/GifEncoder.h"
#include "platform/gif/OpenMpThreadLimit.h"
#include "platform/image/Picture.h"
#include "platform/os/Files.h"

#include <dlfcn.h>

namespace cvx {

namespace fs = std::filesystem;

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Owns a directory that is removed with its contents when the test's scope ends. If it cannot be
// created the path stays empty.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "cvx-gif-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so it needs a writable string, and
        // that string then holds the real name.
        if (::mkdtemp(tmpl.data())) m_path = tmpl;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    // The names come in whatever order the directory gives them, so the tests compare them only
    // when one name or none is expected.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_path)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

// Fills a picture with one colour. The format needs at least three bytes per pixel, with red,
// green and blue first.
PictureData Flat(int w, int h, Rgb c, PixelFormat format = PixelFormat::RGB24) {
    PictureData p(w, h, format, false);
    const int bpp = BytesPerPixel(format);
    uint8_t* px = p.pixels();
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
        px[i * static_cast<size_t>(bpp) + 0] = c.r;
        px[i * static_cast<size_t>(bpp) + 1] = c.g;
        px[i * static_cast<size_t>(bpp) + 2] = c.b;
        // Alpha alternates between 128 and 0, so an encoder that blended by it or made pixels
        // transparent would be noticed in the decoded frame.
        if (bpp == 4) px[i * 4 + 3] = static_cast<uint8_t>(i % 2 ? 0 : 128);  // must not matter
    }
    return p;
}

// Smooth colours that differ along both axes, so a wrong row stride or a
// palette that does not belong to the indices shows up as large errors.
PictureData Gradient(int w, int h, int seed) {
    PictureData p(w, h, PixelFormat::RGB24, false);
    uint8_t* px = p.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            // Red runs from 0 at the left edge to 255 at the right, and green does the same from
            // top to bottom. The max with 1 avoids a division by zero for a picture one pixel wide
            // or high.
            o[0] = static_cast<uint8_t>(255 * x / std::max(1, w - 1));
            o[1] = static_cast<uint8_t>(255 * y / std::max(1, h - 1));
            // The seed shifts blue so that frames differ. For seed 2 at 20x61 it runs from 140 to
            // 140 + 19 + 60 = 219, so it does not wrap there.
            o[2] = static_cast<uint8_t>((seed * 70 + x + y) % 256);
        }
    return p;
}

// Lets unique_ptr release a GIF through giflib, which also frees the decoded frames. The close
// error is dropped, as the file was only read.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using DecodedGif = std::unique_ptr<GifFileType, GifCloser>;

// Opens and fully decodes a GIF. On failure it records a test failure and returns null;
// ADD_FAILURE does not end the test, so callers have to assert the result before using it.
DecodedGif ReadGif(const fs::path& path) {
    int error = 0;
    DecodedGif gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
        return gif;
    }
    // DGifSlurp reads the whole file and fills SavedImages, which the checks below index directly.
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
        gif.reset();
    }
    return gif;
}

// The colour of a decoded pixel through the frame's own colour table.
Rgb PixelOf(const SavedImage& image, int x, int y) {
    const ColorMapObject* map = image.ImageDesc.ColorMap;
    // The raster is packed to the frame's own width, which may be smaller than the screen's.
    const GifByteType index = image.RasterBits[y * image.ImageDesc.Width + x];
    EXPECT_NE(map, nullptr);
    EXPECT_LT(index, map->ColorCount);
    const GifColorType c = map->Colors[index];
    return {c.Red, c.Green, c.Blue};
}

// Largest difference of any channel between the decoded frame and the source.
int MaxError(const SavedImage& image, const PictureData& source) {
    // The step follows the source format, but only the first three bytes are compared, so alpha
    // does not count as an error.
    const int bpp = BytesPerPixel(source.format());
    int worst = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const Rgb got = PixelOf(image, x, y);
            const uint8_t* want =
                source.pixels() + (static_cast<size_t>(y) * static_cast<size_t>(source.width()) +
                                   static_cast<size_t>(x)) * static_cast<size_t>(bpp);
            worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                              std::abs(got.b - want[2])});
        }
    return worst;
}

// The repeat counts of every looping extension in the file.
std::vector<int> LoopCounts(const GifFileType& gif) {
    std::vector<int> counts;
    // Looks for a pair of blocks: the 11-byte application name, then a continuation holding 1 and
    // the repeat count with its low byte first. Bytes 1, 5, 1 would give 5 + 256 = 261; bytes 1,
    // 0, 0 give 0, which means to loop forever. A name in the last block has no partner, so the
    // loop stops one short.
    auto scan = [&](const ExtensionBlock* blocks, int n) {
        for (int i = 0; i + 1 < n; ++i)
            if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
                std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 &&
                blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[i + 1].ByteCount == 3 &&
                blocks[i + 1].Bytes[0] == 1)
                counts.push_back(blocks[i + 1].Bytes[1] | (blocks[i + 1].Bytes[2] << 8));
    };
    // giflib attaches extensions to the image that follows them and keeps those after the last
    // image on the file itself, so both places are scanned.
    for (int i = 0; i < gif.ImageCount; ++i)
        scan(gif.SavedImages[i].ExtensionBlocks, gif.SavedImages[i].ExtensionBlockCount);
    scan(gif.ExtensionBlocks, gif.ExtensionBlockCount);
    return counts;
}

std::string FileHead(const fs::path& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    // The string starts as n zero bytes. If the file is shorter, the rest stays zero and a
    // comparison with the expected header fails.
    std::string head(n, '\0');
    in.read(head.data(), static_cast<std::streamsize>(n));
    return head;
}

}  // namespace

TEST(GifEncoder, WritesLoopingFramesWithTheirDelaysAndColours) {
    TempDir dir;
    const fs::path path = dir.path() / "flat.gif";
    const std::vector<PictureData> frames = {
        Flat(64, 48, {200, 30, 40}),
        Flat(64, 48, {20, 180, 60}),
        Flat(64, 48, {40, 50, 220}, PixelFormat::RGBA32),
    };
    // GIF delays count hundredths of a second, so these are 0.2, 0.07 and 1 second.
    const int delays[] = {20, 7, 100};

    GifEncoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    for (size_t i = 0; i < frames.size(); ++i) {
        GifResult r = encoder.AddFrame(frames[i], delays[i]);
        ASSERT_TRUE(r) << r.error();
    }
    GifResult done = encoder.Finish();
    ASSERT_TRUE(done) << done.error();
    EXPECT_FALSE(encoder.isOpen());
    // The frames go to a temporary in the same directory, which Finish moves to the target name.
    // Nothing else may remain.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"flat.gif"});  // no temporary left
    EXPECT_EQ(FileHead(path, 6), "GIF89a");

    DecodedGif gif = ReadGif(path);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 64);
    EXPECT_EQ(gif->SHeight, 48);
    ASSERT_EQ(gif->ImageCount, 3);
    // Exactly one looping extension is expected, and its count of 0 means endless.
    EXPECT_EQ(LoopCounts(*gif), std::vector<int>{0});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SavedImage& image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.Width, 64);
        EXPECT_EQ(image.ImageDesc.Height, 48);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, delays[i]);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);  // alpha ignored
        // A flat frame needs a single palette entry, so only a tiny rounding error is allowed.
        EXPECT_LE(MaxError(image, frames[static_cast<size_t>(i)]), 2);
    }
}

TEST(GifEncoder, FramesOfDifferentSizesShareTheLargestScreen) {
    TempDir dir;
    const fs::path path = dir.path() / "sizes.gif";
    // The greatest width, 97, and the greatest height, 61, come from different frames. Taking the
    // size of the first, last or largest frame would therefore not pass.
    const std::vector<PictureData> frames = {Gradient(40, 30, 0), Gradient(97, 20, 1), Gradient(20, 61, 2)};

    GifEncoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    for (const PictureData& frame : frames) ASSERT_TRUE(encoder.AddFrame(frame, 10));
    EXPECT_EQ(encoder.screenWidth(), 97);
    EXPECT_EQ(encoder.screenHeight(), 61);
    ASSERT_TRUE(encoder.Finish());

    DecodedGif gif = ReadGif(path);
    ASSERT_TRUE(gif);
    // The screen size stands at the start of a GIF, but is settled only when the last frame has
    // been added. The decoded header must hold the final values.
    EXPECT_EQ(gif->SWidth, 97);
    EXPECT_EQ(gif->SHeight, 61);
    ASSERT_EQ(gif->ImageCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SavedImage& image = gif->SavedImages[i];
        const PictureData& source = frames[static_cast<size_t>(i)];
        EXPECT_EQ(image.ImageDesc.Left, 0);
        EXPECT_EQ(image.ImageDesc.Top, 0);
        EXPECT_EQ(image.ImageDesc.Width, source.width());
        EXPECT_EQ(image.ImageDesc.Height, source.height());
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        // Each frame's area is cleared before the next is drawn. Otherwise the 97-wide second
        // frame would still show beside the 20-wide third one.
        EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
        // 256 colours for a smooth gradient: every pixel near its source.
        EXPECT_LE(MaxError(image, source), 40);
    }
}

// The palette is learnt from a sample of the pixels: one-pixel lines of
// colours found nowhere else, on odd rows and columns, must still get them.
TEST(GifEncoder, ThinLinesKeepTheirColours) {
    TempDir dir;
    const fs::path path = dir.path() / "lines.gif";
    const int w = 96, h = 64, row = 33, column = 47;
    PictureData picture(w, h, PixelFormat::RGB24, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* o = picture.pixels() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            // The background has no red and both lines have full red, so neither line can borrow a
            // nearby background colour. The other channels stay within a byte: green reaches 2 *
            // 95 + 63 = 253 and blue falls to 255 - 3 * 63 = 66.
            Rgb c{0, static_cast<uint8_t>(2 * x + y), static_cast<uint8_t>(255 - 3 * y)};
            if (y == row) c = {255, 0, 255};
            // The column is painted after the row, so the crossing pixel is orange. The row check
            // below has to skip it.
            if (x == column) c = {255, 160, 0};
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
        }

    GifEncoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    ASSERT_TRUE(encoder.AddFrame(picture, 10));
    ASSERT_TRUE(encoder.Finish());
    DecodedGif gif = ReadGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 1);
    int worst = 0;
    for (int x = 0; x < w; ++x) {
        if (x == column) continue;
        const Rgb got = PixelOf(gif->SavedImages[0], x, row);
        // The wanted values are 255, 0 and 255, the ends of the range, so these differences cannot
        // be negative. The column's green of 160 can be missed either way and needs abs.
        worst = std::max({worst, 255 - got.r, static_cast<int>(got.g), 255 - got.b});
    }
    for (int y = 0; y < h; ++y) {
        if (y == row) continue;
        const Rgb got = PixelOf(gif->SavedImages[0], column, y);
        worst = std::max({worst, 255 - got.r, std::abs(got.g - 160), static_cast<int>(got.b)});
    }
    EXPECT_LE(worst, 24);
}

TEST(GifEncoder, RefusesBadFramesAndKeepsTheGifUsable) {
    TempDir dir;
    const fs::path path = dir.path() / "bad.gif";
    PictureData shrunk = Flat(8, 8, {1, 2, 3});
    // The picture still claims to be 8x8 but has no bytes behind it, so the encoder must compare
    // the size with the buffer before reading.
    shrunk.buffer().clear();
    struct Case {
        const char* name;
        PictureData picture;
        int delay;
        const char* message;
    };
    // GIF stores delays and dimensions in 16 bits, so 65536 is the first value that does not fit.
    // Each message fragment shows that the frame was refused for the intended reason.
    const Case cases[] = {
        {"single channel", PictureData(8, 8, PixelFormat::R8, false), 10, "RGB24 or RGBA32, not R8"},
        {"no pixels", shrunk, 10, "fewer pixels"},
        {"negative delay", Flat(8, 8, {1, 2, 3}), -1, "delay"},
        {"delay too long", Flat(8, 8, {1, 2, 3}), 65536, "delay"},
        {"too wide", PictureData(65536, 1, PixelFormat::RGB24, false), 10, "65535 pixels"},
    };

    GifEncoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifResult r = encoder.AddFrame(c.picture, c.delay);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
        EXPECT_TRUE(encoder.isOpen());
    }
    EXPECT_EQ(encoder.frameCount(), 0);
    // The refused frames must not have been counted or have set the screen size. The delay of
    // 65535 shows that the upper limit itself is allowed.
    ASSERT_TRUE(encoder.AddFrame(Flat(8, 8, {90, 90, 90}), 65535));
    ASSERT_TRUE(encoder.Finish());

    DecodedGif gif = ReadGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 1);
    GraphicsControlBlock control{};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 65535);
}

TEST(GifEncoder, CallsOutOfOrderAreErrors) {
    TempDir dir;
    GifEncoder encoder;
    EXPECT_FALSE(encoder.AddFrame(Flat(4, 4, {0, 0, 0}), 10));
    EXPECT_FALSE(encoder.Finish());
    ASSERT_TRUE(encoder.Open(dir.path() / "a.gif"));
    // The refused second Open must leave the first GIF as it was: the next calls still add to
    // a.gif and finish it.
    GifResult again = encoder.Open(dir.path() / "b.gif");
    EXPECT_FALSE(again);
    EXPECT_NE(again.error().find("already open"), std::string::npos);
    ASSERT_TRUE(encoder.AddFrame(Flat(4, 4, {0, 0, 0}), 10));
    ASSERT_TRUE(encoder.Finish());
    // A successful Finish leaves the encoder closed, so finishing or adding again is refused just
    // as before the first Open.
    EXPECT_FALSE(encoder.Finish());
    EXPECT_FALSE(encoder.AddFrame(Flat(4, 4, {0, 0, 0}), 10));
    // The encoder can write another GIF afterwards.
    ASSERT_TRUE(encoder.Open(dir.path() / "b.gif"));
    ASSERT_TRUE(encoder.AddFrame(Flat(4, 4, {0, 0, 0}), 10));
    ASSERT_TRUE(encoder.Finish());
    EXPECT_TRUE(fs::exists(dir.path() / "a.gif"));
    EXPECT_TRUE(fs::exists(dir.path() / "b.gif"));
}

TEST(GifEncoder, AFailedOrAbandonedGifLeavesNoFile) {
    TempDir dir;
    const fs::path path = dir.path() / "out.gif";

    {  // destroyed while open
        // Each case has its own scope so that the encoder's destructor has run before the next one
        // looks at the directory.
        GifEncoder encoder;
        ASSERT_TRUE(encoder.Open(path));
        ASSERT_TRUE(encoder.AddFrame(Flat(16, 16, {5, 6, 7}), 10));
        EXPECT_EQ(dir.entries().size(), 1u);  // the temporary
    }
    EXPECT_TRUE(dir.entries().empty());

    {  // abandoned
        GifEncoder encoder;
        ASSERT_TRUE(encoder.Open(path));
        ASSERT_TRUE(encoder.AddFrame(Flat(16, 16, {5, 6, 7}), 10));
        encoder.Abandon();
        EXPECT_FALSE(encoder.isOpen());
        EXPECT_TRUE(dir.entries().empty());
    }

    {  // finished without frames
        GifEncoder encoder;
        ASSERT_TRUE(encoder.Open(path));
        // Finish fails, yet it still closes the attempt and removes the temporary while the
        // encoder is alive.
        GifResult r = encoder.Finish();
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find("no frames"), std::string::npos) << r.error();
        EXPECT_TRUE(dir.entries().empty());
    }

    {  // a directory that does not exist
        GifEncoder encoder;
        // The temporary is made beside the target, so a missing directory shows up at Open and not
        // after all the frames are encoded.
        GifResult r = encoder.Open(dir.path() / "missing" / "out.gif");
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find("temporary file"), std::string::npos) << r.error();
        EXPECT_FALSE(encoder.isOpen());
    }

    {  // the target cannot be replaced: it is a directory
        // A file cannot be renamed over a directory. Open does not notice this; the error comes
        // from Finish, which must remove its temporary and leave the directory alone.
        fs::create_directory(path);
        GifEncoder encoder;
        ASSERT_TRUE(encoder.Open(path));
        ASSERT_TRUE(encoder.AddFrame(Flat(16, 16, {5, 6, 7}), 10));
        GifResult r = encoder.Finish();
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find("move it into place"), std::string::npos) << r.error();
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.gif"});
        EXPECT_TRUE(fs::is_directory(path));
        fs::remove(path);
    }
}

TEST(GifEncoder, AnEarlierFileSurvivesAnAbandonedGif) {
    TempDir dir;
    const fs::path path = dir.path() / "out.gif";
    ASSERT_TRUE(WriteFileAtomic(path, std::string_view("old")));
    {
        GifEncoder encoder;
        ASSERT_TRUE(encoder.Open(path));
        ASSERT_TRUE(encoder.AddFrame(Flat(16, 16, {5, 6, 7}), 10));
    }
    // The target is replaced only by a successful Finish, so the old content is still complete.
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.gif"});
}

// A full disk, imitated by a file size limit: the write fails and nothing
// is left behind.
TEST(GifEncoder, AWriteFailureLeavesNoFile) {
    TempDir dir;
    const fs::path path = dir.path() / "big.gif";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ kills the process when a write passes the limit. Ignored, the write
    // returns an error that the encoder can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise it again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // These outlive the encoder's scope, so the results can be checked after its destructor has
    // run. Both start as Ok: the loop needs that for its first pass.
    GifResult added = GifResult::Ok(), finished = GifResult::Ok();
    {
        GifEncoder encoder;
        GifResult opened = encoder.Open(path);
        if (opened) {
            // Noise compresses badly: far beyond the limit.
            PictureData noise(256, 256, PixelFormat::RGB24, false);
            // A fixed seed gives the same noise on every run. The top byte is used because the low
            // bits of such a generator repeat after short periods.
            uint32_t state = 12345;
            for (uint8_t& v : noise.buffer()) {
                state = state * 1664525u + 1013904223u;
                v = static_cast<uint8_t>(state >> 24);
            }
            // Adding stops at the first error, but Finish is called in any case and must then fail
            // as well. Each frame has 65536 pixels of noise against a limit of 4096 bytes.
            for (int i = 0; i < 4 && added; ++i) added = encoder.AddFrame(noise, 10);
            finished = encoder.Finish();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit goes back first and the handler second, so no write can meet the low limit
        // with the killing default in force. Both come before the assertion, which would leave the
        // function and pass the changes on to later tests.
        std::signal(SIGXFSZ, previousHandler);
        ASSERT_TRUE(opened) << opened.error();
    }
    EXPECT_FALSE(added && finished);
    EXPECT_FALSE(finished);
    EXPECT_NE(finished.error().find("GIF"), std::string::npos) << finished.error();
    EXPECT_TRUE(dir.entries().empty());
}

// The bound must reach the OpenMP runtime the quantiser runs on.
TEST(OpenMpThreadLimit, BoundsAndRestoresTheThreadsOfThisThread) {
    ASSERT_TRUE(OpenMpThreadLimit::available());
    using GetThreads = int (*)();
    // Looks the function up among the libraries already loaded in the process, so the value comes
    // from the runtime in use there. A null result means that no OpenMP runtime is loaded.
    auto get = reinterpret_cast<GetThreads>(::dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    ASSERT_NE(get, nullptr);
    const int before = get();
    {
        // The bound holds for the lifetime of this object, and its destructor must bring back the
        // earlier value, whatever it was.
        OpenMpThreadLimit limit(1);
        EXPECT_EQ(get(), 1);
    }
    EXPECT_EQ(get(), before);
}

}  // namespace cvx
