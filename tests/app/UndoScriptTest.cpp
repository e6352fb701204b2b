// Undo and redo driven as a user drives them: five photos, two deleted
// with Delete, undo, redo, undo, then a sound recorded, moved and undone
// twice; the project on disk after a clean run and after a kill -9 at a
// random moment; and a keying of two photos taken back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "model/AppSettings.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "model/Project.h"
#include "platform/camera/CameraSource.h"
#include "platform/i18n/Localization.h"
#include "platform/os/Paths.h"

namespace cvx::script {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToast = "EditProject/PhotosEditor/Toast/Text";

// Up to the five photos and the selection of the last two.
const std::string kShootFive =
    "wait 0.3\n"
    "tap StartMenu/Cards/NewProject\n"
    "wait 2\n"
    "tap EditProject/AspectRatioEditor/ForwardHolder/Forward\n"
    "wait 1.5\n"
    "key Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nkey Space\nwait 0.5\n"
    "key Left\n"
    "key Shift+Left\n";
const std::string kDeleteUndoRedo =
    "key Delete\nwait 0.5\n"
    "key Ctrl+Z\nwait 0.3\ndump " + std::string(kToast) + "\n"
    "key Ctrl+Shift+Z\nwait 0.3\ndump " + std::string(kToast) + "\n";
const std::string kUndoAgain = "tap EditProject/PhotosEditor/TopBar/Undo\nwait 0.3\ndump " + std::string(kToast) + "\n";

// The one project of a data directory as a restart finds it, with the
// checks every load must pass: every file it names is there, no trash is
// left, and nothing else lies in its folder.
std::shared_ptr<Project> LoadTheProject(const fs::path& dataDir) {
    const fs::path projects = dataDir / AppSettings::projectsDirectoryName;
    std::vector<fs::path> dirs;
    if (fs::exists(projects))
        for (const auto& e : fs::directory_iterator(projects)) dirs.push_back(e.path());
    EXPECT_LE(dirs.size(), 1u);
    if (dirs.empty()) return nullptr;
    auto p = Project::LoadFromFile(dirs.front());
    if (!p) return nullptr;
    EXPECT_FALSE(fs::exists(dirs.front() / ProjectTrash::kFolderName));
    for (const auto& f : p->frames()) EXPECT_TRUE(fs::exists(dirs.front() / f->imageId())) << f->imageId();
    return p;
}

std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class UndoScriptTest : public ::testing::Test {
protected:
    UndoScriptTest() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
        CameraSetting::SetSource(CameraSource{CameraSourceKind::Synthetic, {}});
    }
    ~UndoScriptTest() override {
        CameraSetting::SetSource(std::nullopt);
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }
    int Run(const std::string& script) {
        std::ostringstream out, err;
        const int code = RunScript(script + "quit\n", 1280, 720, out, err);
        toasts.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["path"] == kToast) toasts.push_back(j.value("text", ""));
        }
        return code;
    }
    std::vector<std::string> toasts;
};

TEST_F(UndoScriptTest, DeleteUndoRedoUndoLeavesTheFiveShotsOnDisk) {
    test::TempDataDir data;
    ASSERT_EQ(Run(kShootFive + kDeleteUndoRedo + kUndoAgain), 0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"Deleted 2 frames undone", "Deleted 2 frames redone",
                                                "Deleted 2 frames undone"}));
    auto p = LoadTheProject(data.path());
    ASSERT_TRUE(p);
    ASSERT_EQ(p->frameCount(), 5);
    std::set<std::string> expected = {AppSettings::projectInfoFileName};
    for (const auto& f : p->frames()) expected.insert({f->colorImageFilename(), f->thumbFilename()});
    EXPECT_EQ(expected.size(), 11u) << "five different pictures";
    EXPECT_EQ(FilesIn(p->runtimeProjectPath()), expected);
}

// Quit right after the redo: closing the project drops its history, and
// with it the two pictures only an undo could have brought back.
TEST_F(UndoScriptTest, QuittingAfterTheRedoKeepsThreeAndDropsTheTwoForGood) {
    test::TempDataDir data;
    ASSERT_EQ(Run(kShootFive + kDeleteUndoRedo), 0);
    auto p = LoadTheProject(data.path());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frameCount(), 3);
    std::set<std::string> expected = {AppSettings::projectInfoFileName};
    for (const auto& f : p->frames()) expected.insert({f->colorImageFilename(), f->thumbFilename()});
    EXPECT_EQ(FilesIn(p->runtimeProjectPath()), expected);
}

// The real app killed at a random moment of the walk: the restart finds
// a project whose every named file is there and no trash.
TEST_F(UndoScriptTest, AKillAtARandomStepLosesNothingSavedAndLeavesNoTrash) {
    test::TempDataDir scope;  // the paths go back afterwards
    test::TempDir root;
    const fs::path script = root.path() / "walk.txt";
    std::ofstream(script) << kShootFive + kDeleteUndoRedo + kUndoAgain + "quit\n";
    std::mt19937 rng(std::random_device{}());
    for (int k = 0; k < 3; ++k) {
        const fs::path data = root.path() / ("data" + std::to_string(k));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(CLAYVOXEN_BINARY, CLAYVOXEN_BINARY, "--data-dir", data.c_str(), "--camera", "synthetic",
                    "--script", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // From the first photos to the end of the walk.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(3000, 14000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        Paths::SetDataDirOverride(data);  // the restart
        auto p = LoadTheProject(data);
        if (p) {
            EXPECT_LE(p->frameCount(), 5) << "kill " << k;
        }
        ASSERT_FALSE(HasFailure()) << "kill " << k;
    }
}

// The last two photos keyed over a built-in background and the keying
// undone: the film on disk shows them as taken, with no composite left.
TEST_F(UndoScriptTest, KeyingTheSelectionIsUndoneAndLeavesNoComposite) {
    test::TempDataDir data;
    const std::string popup = "EditProject/PhotosEditor/GreenscreenPopup/";
    ASSERT_EQ(Run(kShootFive + "tap EditProject/PhotosEditor/TopBar/Greenscreen\nwait 0.5\n" + "tap " + popup +
                  "Backgrounds/Viewport/Content/Background-space\nwait 1.5\n" + "tap " + popup +
                  "Close\nwait 0.4\nkey Ctrl+Z\nwait 0.3\ndump " + kToast + "\n"),
              0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"Green screen changed on 2 frames undone"}));
    auto p = LoadTheProject(data.path());
    ASSERT_TRUE(p);
    ASSERT_EQ(p->frameCount(), 5);
    std::set<std::string> expected = {AppSettings::projectInfoFileName};
    for (const auto& f : p->frames()) {
        EXPECT_FALSE(f->usesGreenscreen());
        expected.insert({f->colorImageFilename(), f->thumbFilename()});
    }
    EXPECT_EQ(FilesIn(p->runtimeProjectPath()), expected);
}

// The walk on into the sounds editor with a voice fed to the microphone
// through SDL's disk audio driver: a sound recorded on frame 3, moved to
// frame 4, and both steps undone. The film on disk has no sound left, and
// once the app has quit no sound file either.
TEST_F(UndoScriptTest, ASoundRecordedAndMovedIsUndoneTwiceAndLeavesNoFile) {
    test::TempDataDir scope;  // the paths go back afterwards
    test::TempDir root;
    std::vector<float> voice(44100 * 6);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<float>(0.5 * std::sin(static_cast<double>(i) / 44100 * 2 * M_PI * 330));
    std::ofstream(root.path() / "voice.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(voice.data()), static_cast<std::streamsize>(voice.size() * sizeof(float)));
    const std::string cell = "\"EditProject/SoundsEditor/StripPanel/Strip/Content/Cell ";
    std::ofstream(root.path() / "walk.txt")
        << kShootFive + kDeleteUndoRedo + kUndoAgain + "tap EditProject/PhotosEditor/TopBar/Sound\nwait 1\n" + "tap " +
               cell + "3\"\nwait 0.3\npress EditProject/SoundsEditor/Recording/Record\nwait 4.6\nrelease\nwait 0.5\n" +
               "drag EditProject/SoundsEditor/StripPanel/Strip/Content/Handle/Grip " + cell + "4\" 0.5\nwait 0.5\n" +
               "key Ctrl+Z\nwait 0.3\ndump EditProject/SoundsEditor/Toast/Text\n" +
               "key Ctrl+Z\nwait 0.3\ndump EditProject/SoundsEditor/Toast/Text\nquit\n";
    const fs::path data = root.path() / "data";
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN='" + (root.path() / "voice.raw").string() +
                                "' SDL_DISKAUDIOFILE='" + (root.path() / "out.raw").string() + "' '" CLAYVOXEN_BINARY
                                "' --data-dir '" + data.string() + "' --camera synthetic --script '" +
                                (root.path() / "walk.txt").string() + "' 2>/dev/null";
    const test::CommandResult run = test::RunShellCommand(command);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"text\":\"Sound moved undone\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"text\":\"Sound recorded undone\""), std::string::npos) << run.out;
    Paths::SetDataDirOverride(data);  // the restart
    auto p = LoadTheProject(data);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frameCount(), 5);
    EXPECT_EQ(p->soundCount(), 0);
    for (const auto& name : FilesIn(p->runtimeProjectPath())) EXPECT_FALSE(name.ends_with(".wav")) << name;
}

}  // namespace
}  // namespace cvx::script
