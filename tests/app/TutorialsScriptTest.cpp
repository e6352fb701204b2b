// The tutorials screen driven as a user drives it: the grid, a video played,
// paused, seeked by key and by the scrub bar, played to its end; a missing
// and an unreadable video; the way back to the start menu.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/i18n/Localization.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/video/MovieJob.h"
#include "shell/TutorialsList.h"

namespace cvx::script {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHandle = "Tutorials/Player/Bar/Scrub/Track/HandleArea/Handle";
constexpr const char* kPlayIcon = "Tutorials/Player/Bar/PlayPause/Face/PlayIcon";

class TutorialsScriptTest : public ::testing::Test {
protected:
    TutorialsScriptTest() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
        const fs::path folder = data.path() / "tutorials";
        fs::create_directories(folder);
        MakeMovie(folder / "twelve.mp4");
        std::ofstream(folder / "broken.mp4") << "this is no movie";
        TutorialsList::SetForTests(TutorialsList::FromJson(nlohmann::json::parse(R"({"tutorials": [
            {"titleId": "TUTORIAL_START_MENU", "clip": "twelve.mp4"},
            {"titleId": "TUTORIAL_SETTINGS", "clip": "missing.mp4"},
            {"titleId": "TUTORIAL_WHATS_NEW", "clip": "broken.mp4"}
        ]})"),
                                                           folder));
    }
    ~TutorialsScriptTest() override {
        TutorialsList::SetForTests(std::nullopt);
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }

    // A 12 s movie at 5 fps of small pictures growing lighter.
    void MakeMovie(const fs::path& out) {
        MovieRequest request;
        request.fps = 5;
        for (int i = 0; i < 60; ++i) {
            Picture p = CreatePicture(160, 90, PixelFormat::RGB24, false);
            std::fill_n(p->pixels(), p->LevelByteSize(0), static_cast<uint8_t>(40 + 3 * i));
            const auto jpeg = JpegCodec::Encode(*p, 90);
            ASSERT_TRUE(jpeg);
            request.imagePaths.push_back(data.path() / ("p" + std::to_string(i) + ".jpg"));
            ASSERT_TRUE(WriteFileAtomic(request.imagePaths.back(), *jpeg));
        }
        std::string error;
        ASSERT_TRUE(BuildMovie(request, out, std::atomic<bool>{false}, &error)) << error;
    }

    int Run(const std::string& script) {
        std::ostringstream out, err;
        const int code = RunScript(script, 1280, 720, out, err);
        errors = err.str();
        lines.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return code;
    }
    // The n-th dumped line of `path`.
    const nlohmann::json& Line(const std::string& path, int n = 0) {
        for (const auto& line : lines)
            if (line["path"] == path && n-- == 0) return line;
        static const nlohmann::json none = nlohmann::json::object();
        ADD_FAILURE() << "no dump " << n << " of " << path;
        return none;
    }
    bool Active(const std::string& path, int n = 0) { return Line(path, n).value("active", false); }
    double HandleX(int n) { return Line(kHandle, n)["rect"][0].get<double>(); }

    test::TempDataDir data;
    std::vector<nlohmann::json> lines;
    std::string errors;
};

TEST_F(TutorialsScriptTest, PlayPauseSeekScrubEndFailuresAndBack) {
    ASSERT_EQ(Run("wait 0.3\n"
                  "tap StartMenu/Cards/Tutorials\n"
                  "wait 1\n"
                  "dump Tutorials/List/Grid\n"
                  "tap Tutorials/List/Grid/TUTORIAL_START_MENU\n"
                  "wait 1\n"
                  "dump Tutorials/List\n"          // 0: hidden while the video plays
                  "dump " + std::string(kPlayIcon) + "\n"  // 0: playing
                  "key Space\n"
                  "frames 3\n"
                  "dump " + std::string(kPlayIcon) + "\n"  // 1: paused
                  "dump " + std::string(kHandle) + "\n"    // 0
                  "key Right\n"
                  "frames 20\n"
                  "dump " + std::string(kHandle) + "\n"    // 1: 5 s on
                  "key Left\n"
                  "frames 20\n"
                  "dump " + std::string(kHandle) + "\n"    // 2: back again
                  "drag " + std::string(kHandle) + " Tutorials/Player/Bar/Scrub\n"
                  "frames 20\n"
                  "dump " + std::string(kPlayIcon) + "\n"  // 2: a scrub leaves it paused
                  "dump " + std::string(kHandle) + "\n"    // 3: at the middle
                  "key Space\n"
                  "wait 8\n"
                  "dump Tutorials/List\n"          // 1: the end brings the grid back
                  "dump Tutorials/Player\n"        // 0
                  "tap Tutorials/List/Grid/TUTORIAL_SETTINGS\n"
                  "wait 0.8\n"
                  "dump Dialog/Content/Detail\n"   // 0
                  "dump Tutorials/List\n"          // 2
                  "tap Dialog/Content/Actions/Confirm\n"
                  "wait 0.8\n"
                  "tap Tutorials/List/Grid/TUTORIAL_WHATS_NEW\n"
                  "wait 1.5\n"
                  "dump Dialog/Content/Detail\n"   // 1
                  "dump Tutorials/List\n"          // 3
                  "dump Tutorials/Player\n"        // 1
                  "tap Dialog/Content/Actions/Confirm\n"
                  "wait 0.8\n"
                  "tap Tutorials/List/Back\n"
                  "wait 1.5\n"
                  "dump StartMenu/Cards\n"),
              0)
        << errors;

    // The grid: one button a tutorial, titled in the current language.
    EXPECT_EQ(Line("Tutorials/List/Grid/TUTORIAL_START_MENU/Face/Title")["text"], "Finding your way around");
    EXPECT_TRUE(Active("Tutorials/List/Grid/TUTORIAL_WHATS_NEW"));

    EXPECT_FALSE(Active("Tutorials/List", 0));
    EXPECT_FALSE(Active(kPlayIcon, 0));
    EXPECT_TRUE(Active(kPlayIcon, 1));

    // The bar is about 900 pixels for 12 s: 5 s is some 380 pixels.
    EXPECT_GT(HandleX(1) - HandleX(0), 250);
    EXPECT_NEAR(HandleX(2), HandleX(0), 40);
    EXPECT_TRUE(Active(kPlayIcon, 2));
    EXPECT_GT(HandleX(3), HandleX(0) + 150);

    EXPECT_TRUE(Active("Tutorials/List", 1));
    EXPECT_FALSE(Active("Tutorials/Player", 0));

    // A missing file and one that is no movie: the dialog says so and the
    // grid stays usable behind it.
    for (int n : {0, 1}) {
        EXPECT_EQ(Line("Dialog/Content/Detail", n)["text"], "This tutorial's video cannot be played.") << n;
        EXPECT_TRUE(Active("Tutorials/List", 2 + n)) << n;
    }
    EXPECT_FALSE(Active("Tutorials/Player", 1));

    EXPECT_TRUE(Active("StartMenu/Cards"));

    // One "tutorialShown" a video that was opened, named by its title key;
    // the missing one never opened.
    std::vector<std::string> shown;
    std::ifstream usage(data.path() / "analytics.jsonl");
    for (std::string line; std::getline(usage, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("event", "") == "tutorialShown") shown.push_back(event["parameters"].value("tutorialId", ""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"TUTORIAL_START_MENU", "TUTORIAL_WHATS_NEW"}));
}

}  // namespace
}  // namespace cvx::script
