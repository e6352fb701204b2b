// The live camera texture over each backend, driven as the frame loop drives
// it: pictures arrive on the capture thread, Update takes the newest.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "common/CameraPolling.h"
#include "common/Pictures.h"
#include "platform/camera/CameraTexture.h"
#include "platform/camera/FfmpegFrameSource.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

using test::PollUntil;
using test::SecondsOf;

// Stop must come back even from a source stuck in FFmpeg; far more than
// this means it waited for the source instead of interrupting it.
constexpr double kStopLimitSeconds = 2.0;

// The text of a Lavfi source is an FFmpeg filter graph, so a test gets pictures of known size,
// rate and content without a camera.
CameraSource Lavfi(const std::string& graph) { return {CameraSourceKind::Lavfi, graph}; }

// Owns one fresh directory for the life of a test. Declare it before the camera that reads from
// it, so that the camera is destroyed first and the files outlive the capture thread.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-camera-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string it is given, hence a
        // std::string of our own with a mutable data().
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored instead of throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A source the test hands pictures out of, one per permit: picture i is
// filled with the byte value i + 1.
struct Script {
    // Shared between the test thread, which sets the fields, and the capture thread, which reads
    // them inside Next; that is why they are atomic. The test raises permits, the source lowers it
    // by one per picture.
    std::atomic<int> permits{0};
    std::atomic<int> width{8};
    std::atomic<int> height{4};
};

// Gives the test control over when a picture arrives. Next holds the capture thread until a permit
// appears, then paints one flat picture, so the bytes of a picture tell which one it is.
class ScriptedSource final : public FrameSource {
public:
    explicit ScriptedSource(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    bool Open(std::string&) override { return true; }
    Result Next(Picture& into, std::string&) override {
        // The wait is cut into 1 ms sleeps so that a stop is noticed without a permit: SleepUntil
        // then returns false and Next leaves with Stopped.
        while (m_script->permits.load() == 0)
            if (!SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1))) return Result::Stopped;
        // Checking and lowering are two separate steps. That works because one source takes the
        // permits and the tests set new ones only after the earlier ones were used up.
        --m_script->permits;
        into->Reinitialize(m_script->width, m_script->height, PixelFormat::RGB24, false);
        // The count goes up before it is written, so the first picture holds 1 and picture number
        // 2 holds 3. As a uint8_t it would wrap to 0 at the 256th picture; the tests here stay at
        // 13 or fewer.
        std::memset(into->pixels(), ++m_count, into->LevelByteSize(0));
        return Result::Delivered;
    }

private:
    std::shared_ptr<Script> m_script;
    uint8_t m_count = 0;
};

// The lambda holds its own shared_ptr, so the script lives as long as the factory or a source
// needs it. A source made anew starts counting at 1 again.
CameraTexture ScriptedCamera(const std::shared_ptr<Script>& script) {
    return CameraTexture("scripted", [script] { return std::make_unique<ScriptedSource>(script); });
}

// Watches the delivery counter without calling Update, so pictures can pile up unseen between two
// polls. The count is the total since Play, not the number of new pictures, and it must match
// exactly: one picture too many fails as well. After ten seconds it gives up.
void WaitDelivered(const CameraTexture& camera, int64_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (camera.stats().picturesDelivered < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(camera.stats().picturesDelivered, count);
}

TEST(CameraTexture, PlaceholderUntilTheFirstPictureAndNewPictureOnlyOnThePollThatTookIt) {
    auto script = std::make_shared<Script>();
    CameraTexture camera = ScriptedCamera(script);
    std::vector<Rgba32> pixels;
    camera.GetPixels(pixels);
    // 256 pixels are the 16 by 16 placeholder, opaque black, and they can be read before Play.
    EXPECT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels.front(), (Rgba32{0, 0, 0, 255}));

    camera.Play();
    EXPECT_TRUE(camera.isPlaying());
    // No permit has been given yet, so this Update has nothing to take and the placeholder must
    // stay, with no picture and the number at -1.
    camera.Update();
    EXPECT_FALSE(camera.didUpdateThisFrame());
    EXPECT_EQ(camera.width(), CameraTexture::PLACEHOLDER_SIDE);
    EXPECT_EQ(camera.height(), CameraTexture::PLACEHOLDER_SIDE);
    EXPECT_EQ(camera.picture(), nullptr);
    EXPECT_EQ(camera.pictureNumber(), -1);

    script->permits = 1;
    // Waiting for the delivery first makes the next Update certain to find the picture, whatever
    // the timing of the capture thread.
    WaitDelivered(camera, 1);
    camera.Update();
    EXPECT_TRUE(camera.didUpdateThisFrame());
    EXPECT_EQ(camera.state(), CameraState::Delivering);
    EXPECT_EQ(camera.width(), 8);
    EXPECT_EQ(camera.height(), 4);
    ASSERT_NE(camera.picture(), nullptr);
    EXPECT_EQ(camera.picture()->pixels()[0], 1);
    EXPECT_EQ(camera.pictureNumber(), 0);
    camera.Update();
    EXPECT_FALSE(camera.didUpdateThisFrame());
    EXPECT_EQ(camera.width(), 8);  // the picture stays

    // Two arrive between polls: the newer one is taken, the older is lost.
    script->permits = 2;
    // One picture from before plus these two makes 3.
    WaitDelivered(camera, 3);
    camera.Update();
    EXPECT_TRUE(camera.didUpdateThisFrame());
    // Byte value 3 is picture number 2. Number 1, with byte value 2, was replaced before a poll
    // could take it.
    EXPECT_EQ(camera.picture()->pixels()[0], 3);
    EXPECT_EQ(camera.pictureNumber(), 2);
    camera.Update();
    EXPECT_FALSE(camera.didUpdateThisFrame());
    const CameraStats s = camera.stats();
    // The counters add up: 3 delivered are 2 taken, numbers 0 and 2, plus 1 dropped, number 1.
    EXPECT_EQ(s.picturesDelivered, 3);
    EXPECT_EQ(s.picturesTaken, 2);
    EXPECT_EQ(s.picturesDropped, 1);
    EXPECT_GE(s.secondsToFirstPicture, 0.0);

    camera.Stop();
    EXPECT_FALSE(camera.isPlaying());
    camera.Update();
    EXPECT_FALSE(camera.didUpdateThisFrame());
    EXPECT_EQ(camera.state(), CameraState::Stopped);
    EXPECT_EQ(camera.picture()->pixels()[0], 3);  // still readable after Stop
}

TEST(CameraTexture, ReusesThreePicturesAndTheCallersPixelBuffer) {
    auto script = std::make_shared<Script>();
    CameraTexture camera = ScriptedCamera(script);
    camera.Play();
    // Collects the address of the pixel storage in each round, so the size of the set is the
    // number of different buffers seen over twelve pictures.
    std::set<const uint8_t*> buffers;
    std::vector<Rgba32> pixels;
    const Rgba32* pixelStore = nullptr;
    for (int i = 1; i <= 12; ++i) {
        script->permits = 1;
        WaitDelivered(camera, i);
        camera.Update();
        ASSERT_TRUE(camera.didUpdateThisFrame());
        buffers.insert(camera.picture()->pixels());
        camera.GetPixels(pixels);
        ASSERT_EQ(pixels.size(), 32u);
        // The source fills the three RGB24 bytes with i, and the conversion to Rgba32 has to add
        // an alpha of 255.
        EXPECT_EQ(pixels[5], (Rgba32{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 255}));
        // Remembers where the vector's storage lay after the first call. A later GetPixels that
        // reallocated for the same 8 by 4 size would show up as another address.
        if (i == 1) pixelStore = pixels.data();
        EXPECT_EQ(pixels.data(), pixelStore);
    }
    EXPECT_LE(buffers.size(), 3u);

    // A picture of another size: the buffer takes the new length.
    script->width = 4;
    // The width is set before the permit, because the source reads the size as soon as it sees
    // one. The other way round the picture could still come out 8 wide.
    script->permits = 1;
    WaitDelivered(camera, 13);
    camera.Update();
    camera.GetPixels(pixels);
    // 4 by 4 pixels, down from 32.
    EXPECT_EQ(pixels.size(), 16u);
}

TEST(CameraTexture, LavfiSourceDeliversItsSizeThroughTheFfmpegPath) {
    CameraTexture camera(Lavfi("testsrc2=size=320x240:rate=30"), 320, 240, 30);
    // Still the placeholder side: the requested 320 by 240 must not show before a picture has been
    // taken.
    EXPECT_EQ(camera.width(), 16);
    camera.Play();
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame(); })) << camera.lastError();
    EXPECT_EQ(camera.width(), 320);
    EXPECT_EQ(camera.height(), 240);
    EXPECT_NE(camera.description().find("320x240"), std::string::npos) << camera.description();
    const PictureData& first = *camera.picture();
    EXPECT_EQ(first.format(), PixelFormat::RGB24);
    std::set<uint32_t> colours;
    // Samples every fourth pixel of the middle row, 80 in all. Row 120 starts at byte 120 * 320 *
    // 3 = 115200, which relies on rows without padding.
    for (int x = 0; x < 320; x += 4) {
        const uint8_t* p = first.pixels() + 120 * 320 * 3 + x * 3;
        colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
    }
    EXPECT_GT(colours.size(), 4u);  // the test pattern, not a blank picture
    // Copied, because the camera reuses its pictures and a later Update may put new pixels in the
    // same storage.
    const std::vector<uint8_t> firstPixels(first.pixels(), first.pixels() + first.LevelByteSize(0));
    const int64_t firstNumber = camera.pictureNumber();

    // The pattern moves from picture to picture.
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame() && camera.pictureNumber() > firstNumber; }));
    EXPECT_NE(std::memcmp(firstPixels.data(), camera.picture()->pixels(), firstPixels.size()), 0);
    camera.Stop();
}

TEST(CameraTexture, LavfiColoursSurviveTheConversion) {
    struct Case {
        const char* graph;
        uint8_t r, g, b;
    };
    // The same kind of flat colour goes in as the filter's own output and then in three YUV
    // layouts, so that different conversions to RGB24 are run. Mixed-up channels or a wrong value
    // range would shift the colours far beyond the tolerance.
    const Case cases[] = {
        {"color=c=0x336699:size=64x48:rate=30", 0x33, 0x66, 0x99},
        {"color=c=0x336699:size=64x48:rate=30,format=yuv420p", 0x33, 0x66, 0x99},
        {"color=c=0xE0A040:size=64x48:rate=30,format=yuvj422p", 0xE0, 0xA0, 0x40},
        {"color=c=0x20C040:size=64x48:rate=30,format=yuyv422", 0x20, 0xC0, 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graph);
        CameraTexture camera(Lavfi(c.graph), 64, 48, 30);
        camera.Play();
        ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame(); })) << camera.lastError();
        // The pixel in the middle, column 32 of row 24, at byte (24 * 64 + 32) * 3 = 4704.
        const uint8_t* p = camera.picture()->pixels() + (24 * 64 + 32) * 3;
        // A difference of 3 leaves room for rounding on the way to YUV and back.
        EXPECT_NEAR(p[0], c.r, 3);
        EXPECT_NEAR(p[1], c.g, 3);
        EXPECT_NEAR(p[2], c.b, 3);
    }
}

TEST(CameraTexture, SyntheticSceneDeliversTheDrawingOfItsFrameNumber) {
    CameraTexture camera(CameraSource{}, 160, 120, 60);
    camera.Play();
    Picture expected = CreatePicture(160, 120, PixelFormat::RGB24, false);
    int64_t last = -1;
    // Polls may skip pictures, so a round asks for a higher number than the last, not for the next
    // one. The expected drawing is then rendered from the number that was really taken.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame() && camera.pictureNumber() > last; }));
        last = camera.pictureNumber();
        ASSERT_EQ(camera.width(), 160);
        ASSERT_EQ(camera.height(), 120);
        SyntheticStudio::Render(last, *expected);
        EXPECT_EQ(std::memcmp(expected->pixels(), camera.picture()->pixels(), expected->LevelByteSize(0)), 0)
            << "picture " << last;
    }
}

TEST(CameraTexture, SurvivesItsSourceEnding) {
    LogCapture log;
    CameraTexture camera(Lavfi("testsrc2=size=64x48:rate=30:d=0.5"), 64, 48, 30);
    camera.Play();
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.state() == CameraState::Ended; })) << camera.lastError();
    EXPECT_EQ(camera.stats().picturesDelivered, 15);  // 0.5 s at 30 fps
    EXPECT_TRUE(log.Contains("no more pictures"));
    // After the end, Update finds nothing new, but the last picture stays in place.
    for (int i = 0; i < 5; ++i) {
        camera.Update();
        EXPECT_FALSE(camera.didUpdateThisFrame());
    }
    // The end of the source is not a Stop: the camera counts as playing until Stop is called.
    EXPECT_TRUE(camera.isPlaying());
    EXPECT_EQ(camera.width(), 64);
    EXPECT_LT(SecondsOf([&] { camera.Stop(); }), kStopLimitSeconds);
    EXPECT_EQ(camera.width(), 64);

    // Played again, it starts over.
    camera.Play();
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame(); }));
    // The first run delivered numbers 0 to 14; the numbering begins again instead of going on from
    // 15.
    EXPECT_EQ(camera.pictureNumber(), 0);
}

TEST(CameraTexture, StopReturnsWhileFfmpegIsBlocked) {
    // A file FFmpeg follows as it grows never ends: reads wait for more
    // bytes, like a camera that stopped sending. Empty, FFmpeg waits while
    // opening; with a picture in it, while reading the next one.
    std::vector<uint8_t> jpeg = *JpegCodec::Encode(*test::GradientPicture(32, 24), 80);
    for (bool stuckInRead : {false, true}) {
        SCOPED_TRACE(stuckInRead ? "reading" : "opening");
        TempDir dir;
        const auto file = dir.path() / "stream.mjpeg";
        // An empty span writes an empty file, on which FFmpeg stays in its opening phase.
        ASSERT_TRUE(WriteFileAtomic(file, stuckInRead ? std::span<const uint8_t>(jpeg) : std::span<const uint8_t>()));
        CameraTexture camera("followed file", [file] {
            return std::make_unique<FfmpegFrameSource>(FfmpegInput{"mjpeg", file.string(), {{"follow", "1"}}});
        });
        camera.Play();
        // A description appears once the source has been opened, so from here on the capture
        // thread is past opening and inside a read.
        if (stuckInRead) {
            ASSERT_TRUE(PollUntil(camera, [&] { return !camera.description().empty(); })) << camera.lastError();
        }
        // Gives the capture thread time to get into the blocking call; stopping earlier might not
        // meet it there.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        camera.Update();
        // Opening is expected in both rounds, because even with one JPEG in the file no picture
        // has been delivered yet.
        EXPECT_EQ(camera.state(), CameraState::Opening) << camera.lastError();
        EXPECT_LT(SecondsOf([&] { camera.Stop(); }), kStopLimitSeconds);
        EXPECT_EQ(camera.state(), CameraState::Stopped);
    }
}

TEST(CameraTexture, FolderSourceLoopsOverItsPicturesInNameOrder) {
    LogCapture log;
    TempDir dir;
    // Each picture gets its own width, which later tells from the camera's size alone which file
    // is being shown.
    auto write = [&](const char* name, int width) {
        auto bytes = JpegCodec::Encode(*test::GradientPicture(width, 16), 85);
        ASSERT_TRUE(WriteFileAtomic(dir.path() / name, *bytes));
    };
    // Written out of name order, so that a source going by creation order would be caught. The
    // upper-case extension of the third must be accepted too.
    write("b.jpg", 48);
    write("a.jpg", 32);
    write("c.JPEG", 64);
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "broken.jpg", std::string_view("not a picture")));
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "notes.txt", std::string_view("hello")));

    CameraTexture camera(CameraSource{CameraSourceKind::Folder, dir.path().string()}, 640, 480, 120);
    camera.Play();
    std::vector<int> widths;
    int64_t last = -1;
    // Seven pictures in a row are two full rounds of the three readable files and one more, so the
    // step from the last file back to the first is seen at least twice.
    while (widths.size() < 7) {
        ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame() && camera.pictureNumber() > last; }))
            << camera.lastError();
        if (camera.pictureNumber() != last + 1) {  // a slow poll skipped one: start counting afresh
            widths.clear();
        }
        last = camera.pictureNumber();
        widths.push_back(camera.width());
    }
    // a, b, broken (passed over), c, and round again; which one comes first
    // depends on where counting started.
    std::vector<int> cycle = {32, 48, 64};
    // Finds where in the cycle the count began. If the first width is 48, start is 1, and the
    // entry at i = 2 must be cycle[(1 + 2) % 3], which is 32.
    const auto start = std::find(cycle.begin(), cycle.end(), widths[0]);
    ASSERT_NE(start, cycle.end());
    for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(widths[i], cycle[(static_cast<size_t>(start - cycle.begin()) + i) % 3]) << i;
    camera.Stop();
    EXPECT_EQ(log.Count("broken.jpg"), 1u);  // reported once, not on every round
}

TEST(CameraTexture, SourcesThatCannotOpenFailWithoutBlocking) {
    TempDir dir;
    // Serves two cases: a path that exists but is no video device, and a folder that holds no
    // JPEG.
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "video0", std::string_view("a plain file")));
    struct Case {
        CameraSource source;
        const char* reason;
    };
    const Case cases[] = {
        {{CameraSourceKind::V4l2, "/dev/clayvoxen-no-such-video9"}, "no such device"},
        {{CameraSourceKind::V4l2, (dir.path() / "video0").string()}, "not a V4L2 device"},
        {{CameraSourceKind::Lavfi, "nosuchfilter=size=64x48"}, "cannot open"},
        {{CameraSourceKind::Folder, (dir.path() / "missing").string()}, "not a folder"},
        {{CameraSourceKind::Folder, dir.path().string()}, "no JPEG pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.settingText());
        // A new capture per case, so that a reason logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        CameraTexture camera(c.source, 640, 480, 30);
        camera.Play();
        ASSERT_TRUE(PollUntil(camera, [&] { return camera.state() == CameraState::Failed; }));
        EXPECT_NE(camera.lastError().find(c.reason), std::string::npos) << camera.lastError();
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_EQ(camera.width(), CameraTexture::PLACEHOLDER_SIDE);
        EXPECT_FALSE(camera.didUpdateThisFrame());
        camera.Stop();
    }
}

TEST(CameraTexture, PlayStopCyclesAndDestructionWhilePlaying) {
    for (int i = 0; i < 5; ++i) {
        CameraTexture camera(CameraSource{}, 64, 48, 30);
        camera.Play();
        camera.Play();  // harmless while playing
        // Odd rounds wait for a picture and stop twice, to show that a second Stop does no harm.
        // Even rounds leave the scope right after Play, when the capture thread may still be
        // starting.
        if (i % 2) {
            ASSERT_TRUE(PollUntil(camera, [&] { return camera.didUpdateThisFrame(); }));
            camera.Stop();
            camera.Stop();
        }
        // otherwise the destructor stops it
    }
}

}  // namespace
}  // namespace cvx
