// Camera sources as text, the webcam node probe, the capture mode choice
// and the device list, on machines with and without webcams.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/camera/CameraDevices.h"
#include "platform/camera/CaptureMode.h"
#include "platform/camera/V4l2Probe.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

TEST(CameraSource, ParsesEveryKindAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        CameraSourceKind kind;
        const char* argument;
    };
    // The text splits at the first colon, so a lavfi graph keeps its own colons. Kinds are
    // case-sensitive, those other than synthetic need an argument, and v4l2 refuses the bare name
    // video0 while folder accepts a relative path.
    const Case cases[] = {
        {"synthetic", true, CameraSourceKind::Synthetic, ""},
        {"v4l2:/dev/video2", true, CameraSourceKind::V4l2, "/dev/video2"},
        {"v4l2:/dev/v4l/by-id/usb-cam-video-index0", true, CameraSourceKind::V4l2, "/dev/v4l/by-id/usb-cam-video-index0"},
        {"lavfi:testsrc2=size=320x240:rate=30", true, CameraSourceKind::Lavfi, "testsrc2=size=320x240:rate=30"},
        {"folder:/tmp/shots", true, CameraSourceKind::Folder, "/tmp/shots"},
        {"folder:relative/dir", true, CameraSourceKind::Folder, "relative/dir"},
        {"v4l2:video0", false, {}, ""},
        {"v4l2:", false, {}, ""},
        {"lavfi:", false, {}, ""},
        {"folder:", false, {}, ""},
        {"Synthetic", false, {}, ""},
        {"/dev/video0", false, {}, ""},
        {"", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto s = ParseCameraSource(c.text, &error);
        ASSERT_EQ(s.has_value(), c.ok);
        // Refused text must come with a message. The loop moves on here because there is no source
        // to look at, which is also why those rows leave the kind as {}.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_EQ(s->argument, c.argument);
        EXPECT_EQ(s->settingText(), c.text);  // round trip
    }
}

// Two formats as a common USB webcam lists them: YUYV fast only when small,
// MJPEG fast at every size.
std::vector<V4l2Format> TypicalWebcam() {
    auto sizes = [](std::initializer_list<std::tuple<int, int, std::vector<V4l2Rate>>> list) {
        std::vector<V4l2FrameSize> out;
        for (const auto& [w, h, r] : list) out.push_back({w, h, r});
        return out;
    };
    // Rates are fractions in frames per second; 30000/1001 is about 29.97 and has to reach the
    // options text in that form, not rounded to 30.
    const V4l2Rate r30{30, 1}, r25{25, 1}, r15{15, 1}, r10{10, 1}, r5{5, 1}, ntsc{30000, 1001};
    // The trailing false, 1, 1 mark a list of separate sizes rather than a range with width and
    // height steps.
    V4l2Format yuyv{FOURCC_YUYV, "YUYV 4:2:2", sizes({{640, 480, {r30, r15}}, {1280, 720, {r10, r5}}, {1920, 1080, {r5}}}), false, 1, 1};
    V4l2Format mjpg{FOURCC_MJPEG, "Motion-JPEG",
                    sizes({{640, 480, {r30, r25, r15}}, {1280, 720, {r30, r15}}, {1920, 1080, {ntsc, r15}}}), false, 1, 1};
    return {yuyv, mjpg};
}

TEST(CaptureMode, PicksNearestSizeThenTheFormatAndRateThatKeepUp) {
    struct Case {
        int w, h, fps;
        uint32_t fourcc;
        int cw, ch;
        const char* rate;
    };
    // Distance is the width difference plus the height difference: from 1024x768 to 1280x720 it is
    // 256 + 48 = 304. Size is settled before rate, so 1280x720 at 30 does not drop to the smaller
    // size where YUYV is fast enough. At 640x480 both formats reach 30, yet a wish for 60 goes to
    // MJPEG, since YUYV is preferred just when it keeps up.
    const Case cases[] = {
        {640, 480, 30, FOURCC_YUYV, 640, 480, "30"},           // both keep up: no decoding
        {1280, 720, 30, FOURCC_MJPEG, 1280, 720, "30"},        // YUYV only reaches 10
        {1024, 768, 30, FOURCC_MJPEG, 1280, 720, "30"},        // 304 away, 640x480 is 672 away
        {1920, 1080, 30, FOURCC_MJPEG, 1920, 1080, "30000/1001"},
        {1280, 720, 8, FOURCC_YUYV, 1280, 720, "10"},          // the slowest rate that keeps up
        {640, 480, 20, FOURCC_YUYV, 640, 480, "30"},
        {640, 480, 60, FOURCC_MJPEG, 640, 480, "30"},          // nothing keeps up: the fastest
        {0, 0, 0, FOURCC_YUYV, 640, 480, "30"},                // no wish: 640x480 at 30
        {4000, 3000, 30, FOURCC_MJPEG, 1920, 1080, "30000/1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.fps));
        const auto m = ChooseCaptureMode(TypicalWebcam(), c.w, c.h, c.fps);
        ASSERT_TRUE(m);
        EXPECT_EQ(FourCCText(m->fourcc), FourCCText(c.fourcc));
        EXPECT_EQ(m->width, c.cw);
        EXPECT_EQ(m->height, c.ch);
        EXPECT_EQ(m->framerateOption(), c.rate);
        EXPECT_EQ(m->inputFormatOption(), c.fourcc == FOURCC_MJPEG ? "mjpeg" : "yuyv422");
    }
}

TEST(CaptureMode, StepwiseSizesSnapToTheGridAndUnknownFormatsAreNotChosen) {
    // With the flag true, the two entries are the smallest and largest size, and 16 and 8 are the
    // steps between them in width and height.
    V4l2Format range{FOURCC_YUYV, "YUYV", {{160, 120, {{30, 1}}}, {1280, 960, {{15, 1}}}}, true, 16, 8};
    auto m = ChooseCaptureMode({range}, 1000, 700, 30);
    ASSERT_TRUE(m);
    // (1000 - 160) / 16 is 52.5, rounded down to 52 steps. The height works the same way: (700 -
    // 120) / 8 is 72.5, and 120 + 72 * 8 = 696.
    EXPECT_EQ(m->width, 992);  // 160 + 52 * 16
    EXPECT_EQ(m->height, 696);
    EXPECT_EQ(m->framerateOption(), "30");

    // A format other than the two known ones gives no mode at all, even when its size and rate
    // match the wish exactly.
    V4l2Format grey{FourCC('G', 'R', 'E', 'Y'), "Greyscale", {{640, 480, {{30, 1}}}}, false, 1, 1};
    EXPECT_FALSE(ChooseCaptureMode({grey}, 640, 480, 30));
    EXPECT_FALSE(ChooseCaptureMode({}, 640, 480, 30));
    // A size without listed rates can still be chosen. The rate option is then empty, so no frame
    // rate is made up.
    V4l2Format noRates{FOURCC_MJPEG, "Motion-JPEG", {{800, 600, {}}}, false, 1, 1};
    m = ChooseCaptureMode({noRates}, 640, 480, 30);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->framerateOption(), "");
    EXPECT_EQ(m->videoSizeOption(), "800x600");
}

// Points the node probe at an empty temporary folder instead of the machine's own devices, so the
// tests decide what it finds. The device folder and the chosen source are process-wide, which is
// why the destructor resets both before it removes the folder.
class CameraDeviceList : public ::testing::Test {
protected:
    CameraDeviceList() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-dev-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs a mutable
        // string of its own.
        dir = ::mkdtemp(tmpl.data());
        SetV4l2DeviceDirForTests(dir);
    }
    ~CameraDeviceList() override {
        SetV4l2DeviceDirForTests({});
        CameraSetting::SetSource(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(CameraDeviceList, WithoutWebcamsTheStudioSceneIsTheCamera) {
    EXPECT_TRUE(ProbeV4l2Nodes().empty());
    const auto devices = CameraDevices::List();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].source.kind, CameraSourceKind::Synthetic);
    EXPECT_EQ(devices[0].name, "Synthetic studio");
    EXPECT_FALSE(devices[0].isFrontFacing);
    EXPECT_TRUE(CameraDevices::AccessGranted());
}

TEST_F(CameraDeviceList, NodesThatAreNoWebcamsAreSkippedWithTheReasonInNumberOrder) {
    // Just the names made of video and a number count as nodes, which leaves out video, videoX and
    // radio0. Text order would put video10 before video2.
    for (const char* name : {"video10", "video2", "video", "videoX", "radio0"})
        ASSERT_TRUE(WriteFileAtomic(dir / name, std::string_view("not a device")));
    // A directory with a matching name must be reported with a reason as well, not silently passed
    // over.
    std::filesystem::create_directory(dir / "video3");
    const auto nodes = ProbeV4l2Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].path.filename(), "video2");
    EXPECT_EQ(nodes[1].path.filename(), "video3");
    EXPECT_EQ(nodes[2].path.filename(), "video10");
    for (const auto& n : nodes) {
        EXPECT_FALSE(n.usable);
        // These entries are the wrong kind of file, not locked ones, so they must not make camera
        // access look refused.
        EXPECT_FALSE(n.accessDenied);
        EXPECT_FALSE(n.skipReason.empty());
    }
    EXPECT_NE(nodes[0].skipReason.find("not a V4L2 device"), std::string::npos) << nodes[0].skipReason;
    EXPECT_EQ(CameraDevices::List().front().source.kind, CameraSourceKind::Synthetic);
    EXPECT_TRUE(CameraDevices::AccessGranted());
}

TEST_F(CameraDeviceList, TheChosenSourceComesFirst) {
    CameraSetting::SetSource(CameraSource{CameraSourceKind::Lavfi, "testsrc2"});
    auto devices = CameraDevices::List();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].source.settingText(), "lavfi:testsrc2");
    EXPECT_EQ(devices[0].name, "Test source testsrc2");

    // No such node exists in the folder, yet an explicit choice is listed anyway, with its path
    // standing in for the name.
    CameraSetting::SetSource(CameraSource{CameraSourceKind::V4l2, (dir / "video7").string()});
    devices = CameraDevices::List();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].source.kind, CameraSourceKind::V4l2);
    EXPECT_EQ(devices[0].name, (dir / "video7").string());  // it cannot be asked for its name
    EXPECT_TRUE(CameraDevices::AccessGranted());
}

// Runs without the fixture, so it probes whatever this machine has. It can therefore check just
// what holds everywhere: a node is usable or says why not, and the list has at least one entry.
TEST(CameraDeviceListOnThisMachine, ProbingTheRealNodesNeverFails) {
    for (const auto& n : ProbeV4l2Nodes()) EXPECT_TRUE(n.usable || !n.skipReason.empty()) << n.path;
    EXPECT_FALSE(CameraDevices::List().empty());
}

TEST(V4l2Probe, FourCCText) {
    EXPECT_EQ(FourCCText(FOURCC_MJPEG), "MJPG");
    EXPECT_EQ(FourCCText(FOURCC_YUYV), "YUYV");
    // Padding spaces at the end are dropped, and a byte that cannot be printed shows as a question
    // mark, which keeps log lines readable.
    EXPECT_EQ(FourCCText(FourCC('Y', '8', ' ', ' ')), "Y8");
    EXPECT_EQ(FourCCText(FourCC('\x01', 'A', 'B', 'C')), "?ABC");
}

}  // namespace
}  // namespace cvx
