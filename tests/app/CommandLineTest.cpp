// The command line as a user meets it: what a screenshot shows by default,
// the options refused and the messages and exit codes that say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "platform/image/ScaledImageDecoder.h"

namespace cvx {
namespace {

// Keeps the two streams apart, so a test can say on which of them a message has to appear.
struct Outcome {
    int code;
    std::string out, err;
};

class CommandLine : public ::testing::Test {
protected:
    // The binary with HOME and the data directory inside the sandbox,
    // headless unless `env` (env's own arguments: -u NAME, NAME=VALUE)
    // says otherwise; `wrapper` runs before it (timeout ...).
    Outcome Clayvoxen(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                      const std::string& wrapper = "") {
        // The shell command hands back only stdout, so stderr takes a detour through a file in the
        // sandbox. Each run overwrites it, which is why it is read before returning.
        const std::string errFile = (dir.path() / "stderr.txt").string();
        // `env` comes first because the env tool takes its -u options only before the first
        // NAME=VALUE. `wrapper` stands after the assignments, so it and the binary it starts both
        // inherit them. --data-dir precedes `args`, which may begin with a command name.
        auto r = test::RunShellCommand("env " + env + " HOME='" + dir.path().string() + "' XDG_DATA_HOME= " + wrapper +
                                       " '" CLAYVOXEN_BINARY "' --data-dir '" + (dir.path() / "data").string() + "' " +
                                       args + " 2>'" + errFile + "'");
        std::ifstream in(errFile);
        return {r.code, r.out, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    }

    test::TempDir dir;
};

TEST_F(CommandLine, AScreenshotWithTheDefaultFramesShowsTheFirstScreen) {
    const auto png = dir.path() / "shot.png";
    const Outcome r = Clayvoxen("--screenshot '" + png.string() + "' --size 320x200");
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture shot = DecodeImageScaled(bytes, 320, false);
    ASSERT_TRUE(shot);
    // A blank picture is the ground colour alone; the start menu has cards,
    // text and shapes.
    std::set<uint32_t> colours;
    const uint8_t* px = shot->pixels();
    // Every seventh pixel is enough: 320 × 200 = 64000 pixels give about 9143 samples. The index
    // assumes three bytes per pixel and rows without padding.
    for (int i = 0; i < shot->width() * shot->height(); i += 7)
        colours.insert(uint32_t(px[i * 3]) << 16 | uint32_t(px[i * 3 + 1]) << 8 | px[i * 3 + 2]);
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(CommandLine, MistakesAreRefusedWithOneClearMessage) {
    // The directory exists, so the --assets-dir case is refused for what it lacks and not for a
    // bad path.
    std::filesystem::create_directories(dir.path() / "empty");
    const std::string shot = " --screenshot '" + (dir.path() / "s.png").string() + "'";
    struct Case {
        std::string args;
        int code;
        const char* says;  // on stderr, the one line before "Try ..." or alone
    };
    // `shot` begins with a space, so it can be appended to other arguments. The cases with a
    // malformed --size or --frames carry it so that the value is at fault, while "--frames 5" and
    // "--size 640x480" leave it out to provoke the complaint about the missing partner option.
    const Case cases[] = {
        {"--foo", 64, "unknown option '--foo'"},
        {"--foo list", 64, "unknown option '--foo'"},
        {"frobnicate", 64, "unknown command 'frobnicate'"},
        {shot + " --size 1280x720junk", 64, "--size needs WIDTHxHEIGHT"},
        {shot + " --size x720", 64, "--size needs WIDTHxHEIGHT"},
        {shot + " --frames 3x", 64, "--frames needs a count"},
        {"--frames 5 list", 64, "'list' does not use --frames"},
        {"--size 640x480 cameras", 64, "'cameras' does not use --size"},
        {"--camera synthetic list", 64, "'list' does not use --camera"},
        {"--frames 5", 64, "--frames goes with --screenshot"},
        {"--size 640x480", 64, "--size goes with --screenshot or --script"},
        {"--assets-dir '" + (dir.path() / "empty").string() + "'" + shot, 2, "holds no Clayvoxen assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = Clayvoxen(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A usage error, code 64, prints its message and the "Try ..." line, which makes two
        // newlines. The assets failure, code 2, prints its message alone.
        const size_t lines = static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n'));
        EXPECT_EQ(lines, c.code == 64 ? 2u : 1u) << r.err;
    }
    // Several of the cases asked for this file, and a refused run must not have written it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.png"));
}

TEST_F(CommandLine, CameraFailuresSayWhyInOneLine) {
    struct Case {
        const char* camera;
        const char* says;
    };
    // A missing device, a filter name FFmpeg does not know and an option value it cannot parse
    // fail at different points, yet each must come out as a "failed:" line naming its own cause.
    for (const Case c : {Case{"v4l2:/dev/video97", "no such device"},
                         Case{"lavfi:nosuchfilter=size=64x64", "No such filter: 'nosuchfilter'"},
                         Case{"lavfi:testsrc2=size=banana", "as image size"}}) {
        SCOPED_TRACE(c.camera);
        const Outcome r = Clayvoxen(std::string("--camera '") + c.camera + "' cameras --test --seconds 1");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(std::string("failed: ")), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // A camera that could not be opened must not be described as one that was unplugged.
        EXPECT_EQ(r.out.find("unplugged"), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("0x"), std::string::npos) << r.err;  // no raw addresses
        // The reason is expected on stdout, so stderr may hold one line at most.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(CommandLine, WithoutADisplayTheWindowAppSaysHowToRunHeadless) {
    // `timeout`: a window app that ran on invisibly would never end.
    for (const char* env : {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97",
                            "SDL_VIDEODRIVER=offscreen"}) {
        SCOPED_TRACE(env);
        const Outcome r = Clayvoxen("", std::string(env) + " SDL_AUDIODRIVER=dummy", "timeout 20");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("no display is available"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, HelpListsTheExitCodes) {
    const Outcome r = Clayvoxen("--help");
    EXPECT_EQ(r.code, 0);
    // The spaces around each number make it match as an entry of the list and not as a digit
    // inside other text.
    for (const char* code : {"Exit codes:", "  0 ", "  1 ", "  2 ", "  3 ", "  64 "})
        EXPECT_NE(r.out.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace cvx
