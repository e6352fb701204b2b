/*
 * Checks which addresses may go to the desktop's opener, how a refusal or a failed launch reaches
 * the log, and how file addresses of a local site turn into pages. Tests on the fixture swap the
 * shared launcher for one that records argument lists, so no program starts. The launch test keeps
 * the real launcher and points PATH at a temporary directory holding a small script. The filter
 * and page tests call static functions directly and need neither.
 */
#include "platform/desktop/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds a pointer to this fixture, so it must not stay installed after the test
        // ends.
        UrlOpener::SetLauncherForTests([this](const Args& argv, std::string* error) {
            launched.push_back(argv);
            // The caller may pass no error string. The text set here comes back in the log line
            // that LaunchFailureIsReported looks for.
            if (!launchSucceeds && error) *error = "launch failed (test)";
            return launchSucceeds;
        });
    }
    // If the recorder stayed in place, a later test would call into a destroyed fixture, and the
    // launch test would not reach the real launcher.
    void TearDown() override { UrlOpener::SetLauncherForTests(nullptr); }

    std::vector<Args> launched;
    bool launchSucceeds = true;
};

TEST(UrlFilter, AllowsOnlyWebMailAndFileAddresses) {
    struct Case {
        std::string url;
        bool allowed;
        std::string why;
    };
    const Case cases[] = {
        {"https://clayvoxen.example/tutorials", true, ""},
        {"http://clayvoxen.example", true, ""},
        {"HTTPS://Clayvoxen.example/?q=a&b=c#x", true, ""},
        {"mailto:support@clayvoxen.example?subject=Hello%20there", true, ""},
        {"file:///home/ann/Videos/Clayvoxen/film.mp4", true, ""},
        {"market://details?id=com.clayvoxen", false, "scheme not allowed: market"},
        {"javascript:alert(1)", false, "scheme not allowed: javascript"},
        {"ftp://files.example/x", false, "scheme not allowed: ftp"},
        {"--help", false, "no scheme"},
        {"-x:y", false, "no scheme"},
        {"/etc/passwd", false, "no scheme"},
        {"clayvoxen.example/page", false, "no scheme"},
        {":foo", false, "no scheme"},
        {"", false, "empty address"},
        {"https:", false, "https address without a host"},
        {"https:///path", false, "https address without a host"},
        {"https:clayvoxen.example", false, "https address without a host"},
        {"mailto:", false, "mailto without an address"},
        {"file:relative/path", false, "file address without an absolute path"},
        {"https://a.example/x y", false, "the address holds spaces or control characters"},
        {"https://a.example/\n--help", false, "the address holds spaces or control characters"},
        {std::string("https://a.example/\0x", 20), false, "the address holds spaces or control characters"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(UrlOpener::IsAllowed(c.url, &why), c.allowed) << c.url;
        EXPECT_EQ(why, c.why) << c.url;
    }
}

TEST_F(UrlOpenerTest, OpensAllowedAddressesWithXdgOpenAsOneArgument) {
    // Holds shell syntax on purpose: if a shell saw the address, $(id) and the backquotes would be
    // expanded and the semicolon would end the command.
    const std::string url = "https://clayvoxen.example/a?x=$(id)&y=`id`;z";
    EXPECT_TRUE(UrlOpener::OpenURL(url));
    EXPECT_TRUE(UrlOpener::OpenURL("mailto:support@clayvoxen.example"));
    // Must stop the test on failure, since the next lines index into the list.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (Args{"xdg-open", url}));
    EXPECT_EQ(launched[1], (Args{"xdg-open", "mailto:support@clayvoxen.example"}));
}

TEST_F(UrlOpenerTest, RefusedAddressesAreLoggedAndNeverLaunched) {
    LogCapture log;
    EXPECT_FALSE(UrlOpener::OpenURL("market://details?id=com.clayvoxen"));
    EXPECT_FALSE(UrlOpener::OpenURL("https://a.example/\n--evil"));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains("OpenURL refused \"market://details?id=com.clayvoxen\": scheme not allowed: market"));
    // The newline is logged as a question mark, so an address cannot start a log line of its own.
    EXPECT_TRUE(log.Contains("OpenURL refused \"https://a.example/?--evil\"")) << "control characters stay out of the log";
}

TEST_F(UrlOpenerTest, LaunchFailureIsReported) {
    launchSucceeds = false;
    LogCapture log;
    EXPECT_FALSE(UrlOpener::OpenURL("https://clayvoxen.example"));
    // The recorder stores the arguments before it returns false, so one entry means one attempt
    // and no retry.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_TRUE(log.Contains("OpenURL cannot open \"https://clayvoxen.example\": launch failed (test)"));
}

// The real launcher, with a stand-in xdg-open on $PATH.
TEST(UrlOpenerLaunch, StartsXdgOpenWithoutWaitingOrReportsItMissing) {
    test::TempDir dir;
    test::ScopedEnv env;
    // PATH names only this directory, so an xdg-open installed on the machine is not found. This
    // is also why the script below calls mv by its full path.
    env.Set("PATH", (dir / "bin").string());
    fs::create_directories(dir / "bin");
    LogCapture log;
    EXPECT_FALSE(UrlOpener::OpenURL("https://clayvoxen.example"));
    EXPECT_TRUE(log.Contains("xdg-open not found"));

    const fs::path out = dir / "opened";
    // Writes to a ".part" file and then renames it, so that once "opened" exists it is complete.
    // "$*" joins all arguments, so an extra one would show in the comparison.
    dir.WriteProgram("bin/xdg-open", "printf '%s' \"$*\" > \"" + out.string() + ".part\"\n/bin/mv \"" + out.string() +
                                         ".part\" \"" + out.string() + "\"\n");
    EXPECT_TRUE(UrlOpener::OpenURL("https://clayvoxen.example/x?a=1"));
    // OpenURL returns without waiting for the program, so the test polls for its output. After ten
    // seconds it gives up and the comparison below fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(test::TempDir::Read(out), "https://clayvoxen.example/x?a=1");
}

TEST(LocalPages, ResolveLikeAStaticSiteAndEncodeBlanks) {
    test::TempDir dir;
    // The blank in the directory name is what makes FileUrl encode; a raw space would be refused
    // by IsAllowed.
    const fs::path site = dir.path() / "my site";
    fs::create_directories(site / "community");
    fs::create_directories(site / "pages");
    std::ofstream(site / "index.html") << "<p>guide</p>";
    std::ofstream(site / "community" / "index.html") << "<p>community</p>";
    std::ofstream(site / "pages" / "policy.html") << "<p>policy</p>";
    const std::string root = UrlOpener::FileUrl(site);
    EXPECT_EQ(root.find(' '), std::string::npos);
    EXPECT_TRUE(UrlOpener::IsAllowed(root));
    // A directory resolves to its index.html, and a name without an extension to the .html file
    // beside it. A fragment is no part of the file name, so it has to be set aside for the lookup
    // and put back: "policy#top" becomes "policy.html#top".
    const struct {
        std::string url, page;
    } cases[] = {
        {root, root + "/index.html"},
        {root + "/community/", root + "/community/index.html"},
        {root + "/pages/policy", root + "/pages/policy.html"},
        {root + "/pages/policy#top", root + "/pages/policy.html#top"},
        {root + "/pages/missing", root + "/pages/missing"},  // nothing to find: unchanged
        {"https://example.org/community/", "https://example.org/community/"},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::ResolveLocalPage(c.url), c.page) << c.url;
}

}  // namespace
}  // namespace cvx
