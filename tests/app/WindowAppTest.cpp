// The window app on a real X display (Xvfb): it opens, runs its frames and
// leaves by the normal quit path when the desktop asks it to close.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "platform/os/ChildProcess.h"

extern char** environ;

namespace cvx {
namespace {

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& extraEnv) {
    // The extra settings replace inherited ones of the same name.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& x : extraEnv) replaced = replaced || x.rfind(name, 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    std::vector<char*> a, v;
    for (auto& s : argv) a.push_back(s.data());
    for (auto& s : env) v.push_back(s.data());
    a.push_back(nullptr);
    v.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), v.data()) != 0) return -1;
    return pid;
}

// A started program whose end is noticed once and remembered.
struct Child {
    pid_t pid = -1;
    int status = -1;  // the exit status (128 + signal when killed), -1 while running

    // The status, or -1 when it did not end within `seconds`.
    int WaitFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            int raw = 0;
            if (status < 0 && ::waitpid(pid, &raw, WNOHANG) == pid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            if (status >= 0) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }
};

TEST(WindowApp, RunsOnAnXDisplayAndQuitsCleanlyWhenAskedToClose) {
    if (FindExecutable("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
    test::TempDir dir;
    // A display number of its own, so parallel tests never share one.
    const int display = 100 + static_cast<int>(::getpid() % 400);
    const pid_t server = Spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
    ASSERT_GT(server, 0);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 250 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const std::filesystem::path data = dir / "data";
    // Leaks inside the system's display libraries are theirs, not ours.
    Child app{Spawn({CLAYVOXEN_BINARY, "--data-dir", data.string()},
                    {"DISPLAY=:" + std::to_string(display), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                     "ASAN_OPTIONS=detect_leaks=0"})};
    ASSERT_GT(app.pid, 0);
    // Running once its start-up has written the usage log (after the window
    // opened, so SDL handles the interrupt from then on); a loaded machine
    // may take a while.
    for (int i = 0; i < 1000 && !std::filesystem::exists(data / "analytics.jsonl") && app.WaitFor(0) == -1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(app.WaitFor(0), -1) << "the app ended by itself";
    // The window cannot be made smaller than the start menu needs.
    if (!FindExecutable("xprop").empty()) {
        const std::string hints =
            test::RunShellCommand("xprop -display :" + std::to_string(display) + " -name Clayvoxen WM_NORMAL_HINTS").out;
        EXPECT_NE(hints.find("minimum size: 960 by 600"), std::string::npos) << hints;
    }
    ::kill(app.pid, SIGINT);  // what SDL turns into a close request
    const int status = app.WaitFor(20);
    if (status < 0) ::kill(app.pid, SIGKILL), ::waitpid(app.pid, nullptr, 0);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(data / "appdata"));  // the quit path saved
}

}  // namespace
}  // namespace cvx
