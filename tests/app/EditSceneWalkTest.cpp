// A new film made through the real scenes, headless on the synthetic
// camera, as a user makes one: the shape, five photos (the last two keyed
// over a built-in background), a run duplicated, cut to the clipboard and
// pasted at the start, one frame trashed, the speed set, the film played
// to its end and the scene left with Escape. The data directory and
// `clayvoxen list --json` must then tell the same story.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "model/Project.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStrip = "EditProject/PhotosEditor/StripPanel/Strip/Content";

// Window points of the 1280×720 layout: over the clipboard tray, the
// strip's left end and the trash, which slide in only once a drag began.
const std::string kWalk = std::string() +
    "wait 0.3\n"
    "tap StartMenu/Cards/NewProject\n"
    "wait 1.5\n"
    "tap \"EditProject/AspectRatioEditor/Ratios/Ratio 16:9\"\n"
    "wait 0.3\n"
    "tap EditProject/AspectRatioEditor/ForwardHolder/Forward\n"
    "wait 1\n"
    "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 0.3\n"
    "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 0.3\n"
    "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 0.3\n"
    "tap EditProject/PhotosEditor/TopBar/Greenscreen\nwait 0.5\n"
    "tap EditProject/PhotosEditor/GreenscreenPopup/Backgrounds/Viewport/Content/Background-space\nwait 0.2\n"
    "tap EditProject/PhotosEditor/GreenscreenPopup/Close\nwait 0.4\n"
    "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 0.3\n"
    "tap EditProject/PhotosEditor/Recording/TakePicture\nwait 1\n"
    // Frames 2..3, duplicated.
    "tap \"" + kStrip + "/Cell 1\"\n"
    "key Shift+Right\nwait 0.3\n"
    "tap EditProject/PhotosEditor/StripPanel/Duplicate\nwait 1\n"
    // The run to the clipboard.
    "press " + kStrip + "/Dragger/Grip\nmove 400,400\nwait 0.6\nmove 137,446\nwait 0.3\nrelease\nwait 1\n"
    "dump EditProject/PhotosEditor/ClipboardPanel/Dragger/Cells\n"
    // Pasted before the first frame.
    "press EditProject/PhotosEditor/ClipboardPanel/Dragger/Grip\nmove 300,400\nwait 0.4\nmove 40,650\nwait 0.4\n"
    "release\nwait 1\n"
    // The first photo to the trash.
    "tap \"" + kStrip + "/Cell 0\"\nwait 0.2\n"
    "press " + kStrip + "/Dragger/Grip\nmove 700,300\nwait 0.6\nmove 1210,320\nwait 0.3\nrelease\nwait 1\n"
    "tap EditProject/PhotosEditor/TopBar/Speed\nwait 0.6\n"
    "drag EditProject/PhotosEditor/SpeedSettingDialog/Card/Body/Dial/Hub "
    "EditProject/PhotosEditor/SpeedSettingDialog/Card/Body/Dial/Figure8 0.3\nframes 4\n"
    "tap EditProject/PhotosEditor/SpeedSettingDialog/Card/Body/Done\nwait 0.6\n"
    "tap EditProject/PhotosEditor/Recording/Play\nwait 0.2\n"
    "dump EditProject/PhotosEditor/Recording/Play\n"
    "wait 2.5\n"
    "dump EditProject/PhotosEditor/Recording/Play\n"
    "key Escape\nwait 1.2\n"
    "dump StartMenu\n"
    "quit\n";

class EditSceneWalkTest : public ::testing::Test {
protected:
    test::CommandResult Run(const std::string& args) {
        return test::RunShellCommand("env TZ=UTC HOME='" + sandbox.path().string() + "' XDG_DATA_HOME= '" CLAYVOXEN_BINARY
                                     "' --data-dir '" + data().string() + "' " + args + " 2>>'" +
                                     (sandbox.path() / "stderr.txt").string() + "'");
    }
    fs::path data() const { return sandbox.path() / "data"; }
    // The dumped lines of `path`, in order.
    static std::vector<nlohmann::json> Lines(const std::string& out, const std::string& path) {
        std::vector<nlohmann::json> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("path", "") == path) found.push_back(j);
        }
        return found;
    }

    test::TempDir sandbox;
};

TEST_F(EditSceneWalkTest, ANewFilmMadeThroughTheScenesIsStoredAsItWasMade) {
    {
        std::ofstream(sandbox.path() / "walk.txt") << kWalk;
    }
    const auto walk = Run("--camera synthetic --script '" + (sandbox.path() / "walk.txt").string() + "'");
    ASSERT_EQ(walk.code, 0) << walk.out;
    // Two cells were parked; the film played and ended; the start menu is back.
    const std::string cells = "EditProject/PhotosEditor/ClipboardPanel/Dragger/Cells/";
    EXPECT_EQ(Lines(walk.out, cells + "Cell 1").size(), 1u);
    EXPECT_EQ(Lines(walk.out, cells + "Cell 2").size(), 1u);
    const auto play = Lines(walk.out, "EditProject/PhotosEditor/Recording/Play");
    ASSERT_EQ(play.size(), 2u);
    EXPECT_FALSE(play[0]["active"].get<bool>());  // hidden while the film plays
    EXPECT_TRUE(play[1]["active"].get<bool>());   // back once it ended
    const auto menu = Lines(walk.out, "StartMenu");
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_TRUE(menu[0]["active"].get<bool>());

    const auto list = Run("list --json");
    ASSERT_EQ(list.code, 0);
    const auto listed = nlohmann::json::parse(list.out);
    ASSERT_EQ(listed.size(), 1u);
    const auto& entry = listed[0];
    const fs::path dir = data() / "projects" / entry["id"].get<std::string>();
    const auto project = Project::LoadFromFile(dir);
    ASSERT_NE(project, nullptr);

    // Shot A B C D E; B C duplicated, cut and pasted at the start, A trashed:
    // B C B' C' D E, the copies sharing their originals' pictures.
    ASSERT_EQ(project->frameCount(), 6);
    const auto frames = project->frames();
    EXPECT_EQ(frames[0]->imageId(), frames[2]->imageId());
    EXPECT_EQ(frames[1]->imageId(), frames[3]->imageId());
    std::set<std::string> pictures;
    for (const auto& f : frames) pictures.insert(f->imageId());
    EXPECT_EQ(pictures.size(), 4u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frames[i]->usesGreenscreen(), i >= 4) << i;
    EXPECT_EQ(project->clipboardCount(), 0);
    EXPECT_EQ(project->fps(), 8);

    EXPECT_EQ(entry["frames"], 6);
    EXPECT_EQ(entry["clipboard"], 0);
    EXPECT_EQ(entry["fps"], 8);
    EXPECT_EQ(entry["sounds"], 0);
    EXPECT_EQ(entry["aspectRatio"], nlohmann::json::array({16, 9}));
    EXPECT_EQ(entry["cameraFrameSize"], nlohmann::json::array({1024, 576}));

    // Every picture the project names is there, the keyed frames' composites
    // too, and the trashed photo's files are gone.
    std::set<std::string> expectedFiles{"project.json"};
    for (const auto& f : frames) {
        expectedFiles.insert(f->colorImageFilename());
        expectedFiles.insert(f->thumbFilename());
        if (f->usesGreenscreen()) expectedFiles.insert(f->compositeImageFilename());
    }
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.insert(e.path().filename().string());
    EXPECT_EQ(files, expectedFiles);
}

}  // namespace
}  // namespace cvx
