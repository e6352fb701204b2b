// The `cameras` command as a user runs it when the app says it sees no
// camera.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "common/ShellCommand.h"

namespace cvx {
namespace {

// stdout and stderr together.
test::CommandResult RunClayvoxen(const std::string& args) {
    // The binary's path is put in single quotes so that spaces in it survive the shell. `args` is
    // pasted in as it stands, so a caller must quote any value the shell would split or expand.
    return test::RunShellCommand("'" CLAYVOXEN_BINARY "' " + args + " 2>&1");
}

bool MachineHasVideoNodes() {
    // With an error_code, a /dev that cannot be opened gives an empty iteration instead of an
    // exception, and the machine then counts as having no nodes.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec))
        if (e.path().filename().string().starts_with("video")) return true;
    return false;
}

TEST(CamerasCommand, ListingOnAMachineWithoutWebcamsSaysSo) {
    // Skipped and not failed on a machine with nodes, since what is listed there depends on the
    // hardware.
    if (MachineHasVideoNodes()) GTEST_SKIP() << "this machine has /dev/video* nodes";
    const auto r = RunClayvoxen("cameras");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no camera device found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the app uses: synthetic"), std::string::npos) << r.out;

    // Here --camera stands before the command, while the tests below put it after; both positions
    // have to work.
    const auto chosen = RunClayvoxen("--camera lavfi:testsrc2 cameras");
    EXPECT_NE(chosen.out.find("the app uses: lavfi:testsrc2"), std::string::npos) << chosen.out;
}

TEST(CamerasCommand, TestReportsTheRateTheCameraDelivers) {
    const auto r = RunClayvoxen("cameras --test --camera synthetic --seconds 1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("testing synthetic"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("first picture after"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"((\d+) pictures in ([\d.]+) s: ([\d.]+) pictures per second)")))
        << r.out;
    // Group 1 is the count, group 2 the seconds and group 3 the rate. The ASSERT above stops the
    // test before stoi or stod could throw on an empty match.
    const int pictures = std::stoi(m[1]);
    const double rate = std::stod(m[3]);
    EXPECT_GE(pictures, 2);
    // One second at 30 per second gives about 30 pictures, so 32 leaves room for two more. The
    // lower bound of 2 tolerates a slow machine.
    EXPECT_LE(pictures, 32);  // paced at the requested 30 per second
    EXPECT_GT(rate, 0.0);
    EXPECT_LT(rate, 33.0);
    EXPECT_NE(r.out.find("stopped in"), std::string::npos);
}

TEST(CamerasCommand, TestOfASourceThatEndsOrCannotOpen) {
    // The source lasts 0.3 s at 30 per second, which makes 0.3 × 30 = 9 pictures. It runs out long
    // before the 5 s are over, and that still counts as success.
    auto r = RunClayvoxen("cameras --test --camera 'lavfi:testsrc2=size=64x48:rate=30:d=0.3' --seconds 5");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("9 pictures"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the source ended"), std::string::npos) << r.out;

    r = RunClayvoxen("cameras --test --camera folder:/nonexistent/clayvoxen --seconds 5");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("failed: not a folder"), std::string::npos) << r.out;

    r = RunClayvoxen("cameras --test --camera v4l2:/dev/clayvoxen-no-such-video --seconds 5");
    // A source that never opens exits with 1, unlike the one above that opened and then ended.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no such device"), std::string::npos) << r.out;
}

TEST(CamerasCommand, UsageErrors) {
    // The list mixes unknown options, --seconds without --test, values missing or out of range,
    // and camera names that are malformed. A well-formed name whose device is absent is a failure
    // with code 1, as tested above, and not a usage error.
    for (const char* args : {"cameras --bogus", "cameras --seconds 1", "cameras --test --seconds 0",
                             "cameras --test --seconds", "cameras --test --size 12", "cameras --test --fps 0",
                             "--camera bogus cameras", "--camera v4l2:video0 cameras", "cameras --test --camera"}) {
        const auto r = RunClayvoxen(args);
        EXPECT_EQ(r.code, 64) << args << "\n" << r.out;
    }
    const auto help = RunClayvoxen("--help");
    EXPECT_NE(help.out.find("cameras --test"), std::string::npos);
    EXPECT_NE(help.out.find("--camera CAMERA"), std::string::npos);
}

}  // namespace
}  // namespace cvx
