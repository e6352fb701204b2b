// The command line as a user meets it: what a screenshot shows by default,
// the options refused and the messages and exit codes that say why.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "platform/image/ScaledImageDecoder.h"

namespace cvx {
namespace {

struct Outcome {
    int code;
    std::string out, err;
};

class CommandLine : public ::testing::Test {
protected:
    // The binary with HOME and the data directory inside the sandbox, headless.
    Outcome Clayvoxen(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
        const std::string errFile = (dir.path() / "stderr.txt").string();
        auto r = test::RunShellCommand("env HOME='" + dir.path().string() + "' XDG_DATA_HOME= " + env + " '" CLAYVOXEN_BINARY
                                       "' --data-dir '" + (dir.path() / "data").string() + "' " + args + " 2>'" +
                                       errFile + "'");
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
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture shot = DecodeImageScaled(bytes, 320, false);
    ASSERT_TRUE(shot);
    // A blank picture is the ground colour alone; the start menu has cards,
    // text and shapes.
    std::set<uint32_t> colours;
    const uint8_t* px = shot->pixels();
    for (int i = 0; i < shot->width() * shot->height(); i += 7)
        colours.insert(uint32_t(px[i * 3]) << 16 | uint32_t(px[i * 3 + 1]) << 8 | px[i * 3 + 2]);
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace cvx
