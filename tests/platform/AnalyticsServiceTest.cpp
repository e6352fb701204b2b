/*
 * Checks how analytics events are appended to a file as lines of JSON, and what happens when
 * writing goes wrong: a blocked directory, invalid text, a file that is replaced while open, or a
 * write cut short. The service is shared by the whole process, so the fixture resets it before and
 * after each test and points the data directory at a temporary one. Recording has to be switched
 * on with SetEnabled before an event leaves anything on disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/TempDir.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

class AnalyticsServiceTest : public ::testing::Test {
protected:
    AnalyticsServiceTest() {
        service().Reset();
        Paths::SetDataDirOverride(dir.path());
    }
    ~AnalyticsServiceTest() override {
        // Runs while `dir` still exists, since members are destroyed after this body.
        service().Reset();
        Paths::ClearOverrides();
    }
    static AnalyticsService& service() { return AnalyticsService::Shared(); }
    // A missing file reads as empty text, so tests that care about the difference ask the file
    // system.
    static std::string Text() { return ReadFileText(AnalyticsService::filePath()).value_or(""); }

    test::TempDir dir;
};

TEST_F(AnalyticsServiceTest, AnUnwritableDataDirectoryIsLoggedOnceAndNeverFatal) {
    // A file stands where the data directory should be (root may write
    // anywhere, so a permission bit would prove nothing).
    const auto blocked = dir.Write("blocked", "not a directory");
    Paths::SetDataDirOverride(blocked);
    LogCapture log;
    service().SetEnabled(true);
    service().InitializeOnStartup(true);
    EXPECT_EQ(log.Count("Analytics events are not recorded"), 1u);  // already at launch
    service().SendCustomEvent("menuOpened", {{"projectCount", 2}});
    service().SendCustomEvent("newProjectClicked");
    // The two events fail for the reason already reported, so they add no further warning.
    EXPECT_EQ(log.Count("Analytics events are not recorded"), 1u);
    EXPECT_EQ(log.lines().back().level, LogLevel::Warning);

    // Once the directory is usable, events are recorded again, and a
    // later failure is reported afresh.
    Paths::SetDataDirOverride(dir.path() / "usable");
    // The "usable" directory does not exist yet and has to be created for this event. The success
    // also arms the warning again, which is why the next failure brings the count to 2.
    service().SendCustomEvent("tutorialsClicked");
    EXPECT_NE(Text().find("\"event\":\"tutorialsClicked\""), std::string::npos);
    Paths::SetDataDirOverride(blocked);
    service().SendCustomEvent("communityClicked");
    EXPECT_EQ(log.Count("Analytics events are not recorded"), 2u);
}

TEST_F(AnalyticsServiceTest, TextThatIsNotUtf8StillGivesAWellFormedLine) {
    service().SetEnabled(true);
    // The bytes FF and FE never occur in valid UTF-8, and the JSON library by default throws when
    // asked to write such text.
    service().SendCustomEvent("tutorialShown", {{"tutorialId", std::string("bad \xff\xfe key")}});
    const std::string text = Text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const auto line = nlohmann::json::parse(text);
    EXPECT_EQ(line["event"], "tutorialShown");
    EXPECT_TRUE(line["parameters"]["tutorialId"].is_string());
}

TEST_F(AnalyticsServiceTest, AFileRemovedOrReplacedWhileOpenIsFollowed) {
    service().SetEnabled(true);
    service().SendCustomEvent("first");
    // On POSIX systems an open file can still be written after its name is removed, so without a
    // check the next event would vanish with the old file.
    std::filesystem::remove(AnalyticsService::filePath());
    service().SendCustomEvent("second");
    EXPECT_EQ(Text().find("\"first\""), std::string::npos);
    EXPECT_NE(Text().find("\"second\""), std::string::npos);

    // Another file moved into its place (as a log rotation does).
    const auto fresh = dir.Write("fresh", "");
    std::filesystem::rename(fresh, AnalyticsService::filePath());
    service().SendCustomEvent("third");
    // The file moved into place was empty, so "second" must be gone and "third" must have gone to
    // the new file.
    EXPECT_EQ(Text().find("\"second\""), std::string::npos);
    EXPECT_NE(Text().find("\"third\""), std::string::npos);
}

TEST_F(AnalyticsServiceTest, AWriteCutShortLeavesNoTornLine) {
    service().SetEnabled(true);
    service().SendCustomEvent("whole");
    const std::string before = Text();
    ASSERT_FALSE(before.empty());

    // Let the file grow by a few bytes only: the next line is cut short.
    struct sigaction ignore {}, old {};
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // Room for 10 more bytes, fewer than the event's line needs. The hard limit stays as it was,
    // so the soft one can be raised again afterwards.
    tight.rlim_cur = before.size() + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    LogCapture log;
    service().SendCustomEvent("cut", {{"frameCount", 12}, {"soundCount", 3}});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_EQ(log.Count("Analytics events are not recorded"), 1u);
    // Whatever part of the line fitted must have been removed again.
    EXPECT_EQ(Text(), before);
    service().SendCustomEvent("after");
    const std::string text = Text();
    ASSERT_GT(text.size(), before.size());
    // Parses from the old end of the file, where a leftover fragment in front of the new line
    // would make the JSON invalid.
    EXPECT_NO_THROW(nlohmann::json::parse(text.substr(before.size())));
}

TEST_F(AnalyticsServiceTest, SwitchedOffOrNeverInitialisedCreatesNoFile) {
    service().InitializeOnStartup(true);  // not switched on: nothing opened
    service().SendCustomEvent("menuOpened");
    EXPECT_FALSE(std::filesystem::exists(AnalyticsService::filePath()));
    service().SetEnabled(true);
    service().InitializeOnStartup(true);
    EXPECT_TRUE(std::filesystem::exists(AnalyticsService::filePath()));
    // Starting up while switched on creates the file but writes no event into it.
    EXPECT_EQ(Text(), "");
}

}  // namespace
}  // namespace cvx
