// The window app on a real X display (Xvfb): it opens, runs its frames and
// leaves by the normal quit path when the desktop asks it to close.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "model/Project.h"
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

// A private X display for one test, gone with it.
struct Display {
    int number = 0;
    pid_t server = -1;
    Display() {
        number = 100 + static_cast<int>((::getpid() + 211) % 400);
        server = Spawn({"Xvfb", ":" + std::to_string(number), "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 250 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~Display() {
        if (server > 0) ::kill(server, SIGTERM), ::waitpid(server, nullptr, 0);
    }
    // Runs xdotool against the app's window on this display.
    bool Do(const std::string& commands) const {
        return test::RunShellCommand("DISPLAY=:" + std::to_string(number) +
                                     " xdotool search --sync --name Clayvoxen windowfocus --sync " + commands +
                                     " >/dev/null 2>&1")
                   .code == 0;
    }
};

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Starts the app on `display` with the synthetic camera and waits until its
// start-up has written the usage log and its first scene has settled.
Child StartWithSyntheticCamera(const Display& display, const std::filesystem::path& data) {
    Child app{Spawn({CLAYVOXEN_BINARY, "--data-dir", data.string(), "--camera", "synthetic"},
                    {"DISPLAY=:" + std::to_string(display.number), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                     "ASAN_OPTIONS=detect_leaks=0"})};
    if (app.pid <= 0) return app;
    for (int i = 0; i < 1000 && !std::filesystem::exists(data / "analytics.jsonl") && app.WaitFor(0) == -1; ++i)
        Pause(0.02);
    Pause(1.5);
    return app;
}

// From the start menu into the photos editor of a new film: window points
// of the 1280x720 layout for "New film", the 16:9 shape and go on.
void OpenNewFilm(const Display& display) {
    ASSERT_TRUE(display.Do("mousemove --window %1 293 407 click 1"));
    Pause(3);
    ASSERT_TRUE(display.Do("mousemove --window %1 550 623 click 1"));
    Pause(1);
    ASSERT_TRUE(display.Do("mousemove --window %1 1180 623 click 1"));
    Pause(3);
}

// Asks the app to close as the desktop does; its exit status, or -1 when it
// had to be killed.
int CloseAndWait(Child& app) {
    ::kill(app.pid, SIGINT);
    const int status = app.WaitFor(20);
    if (status < 0) ::kill(app.pid, SIGKILL), ::waitpid(app.pid, nullptr, 0);
    return status;
}

// The one project saved under `data`; none when there is not exactly one.
std::shared_ptr<Project> OnlyProject(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> projects;
    for (const auto& e : std::filesystem::directory_iterator(data / "projects")) projects.push_back(e.path());
    EXPECT_EQ(projects.size(), 1u);
    if (projects.size() != 1) return nullptr;
    return Project::LoadFromFile(projects[0]);
}

// The edit scene in a real window, driven by the keyboard where it can be:
// the mouse opens a new film and goes on from the shape; then Space shoots,
// the arrows select, Ctrl+D duplicates, Delete trashes, Return plays,
// Escape leaves, and closing the window saves.
TEST(WindowApp, TheEditSceneFollowsTheKeyboardInARealWindow) {
    if (FindExecutable("Xvfb").empty() || FindExecutable("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test::TempDir dir;
    Display display;
    ASSERT_GT(display.server, 0);
    const std::filesystem::path data = dir / "data";
    Child app = StartWithSyntheticCamera(display, data);
    ASSERT_GT(app.pid, 0);
    ASSERT_NO_FATAL_FAILURE(OpenNewFilm(display));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(display.Do("key --window %1 space"));
        Pause(1);
    }
    // A B C D: the last two selected and duplicated (A B C D C D), the
    // selection moved back one (B C) and trashed: A D C D.
    for (const char* keys : {"Left", "shift+Left", "ctrl+d", "Left", "Delete", "Return"}) {
        ASSERT_TRUE(display.Do(std::string("key --window %1 ") + keys));
        Pause(1.2);
    }
    Pause(2);
    ASSERT_TRUE(display.Do("key --window %1 Escape"));
    Pause(2);
    EXPECT_EQ(CloseAndWait(app), 0);

    const auto project = OnlyProject(data);
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->frameCount(), 4);
    const auto frames = project->frames();
    EXPECT_EQ(frames[1]->imageId(), frames[3]->imageId());
    std::set<std::string> pictures;
    for (const auto& f : frames) pictures.insert(f->imageId());
    EXPECT_EQ(pictures.size(), 3u);
}

// Holding R in a real window records as holding the button does: the key
// goes down, the countdown runs, the microphone (SDL's silent one) records
// until the key comes up, and the sound is pinned to the first frame.
TEST(WindowApp, HoldingRInARealWindowRecordsASound) {
    if (FindExecutable("Xvfb").empty() || FindExecutable("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test::TempDir dir;
    Display display;
    ASSERT_GT(display.server, 0);
    const std::filesystem::path data = dir / "data";
    Child app = StartWithSyntheticCamera(display, data);
    ASSERT_GT(app.pid, 0);
    // A new film, two photos, then on to the sounds.
    ASSERT_NO_FATAL_FAILURE(OpenNewFilm(display));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(display.Do("key --window %1 space"));
        Pause(1);
    }
    ASSERT_TRUE(display.Do("mousemove --window %1 1187 53 click 1"));
    Pause(2);
    ASSERT_TRUE(display.Do("keydown --window %1 r"));
    Pause(4.5);  // three seconds of countdown, then the recording
    ASSERT_TRUE(display.Do("keyup --window %1 r"));
    Pause(1);
    EXPECT_EQ(CloseAndWait(app), 0);

    const auto project = OnlyProject(data);
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->frameCount(), 2);
    ASSERT_TRUE(project->GetFrame(0)->hasSound());
    // Held for 4.5 s, 3 of them the countdown: about a second and a half.
    EXPECT_GT(project->GetFrame(0)->soundDuration(), 0.5f);
    EXPECT_LT(project->GetFrame(0)->soundDuration(), 3.0f);
}

}  // namespace
}  // namespace cvx
