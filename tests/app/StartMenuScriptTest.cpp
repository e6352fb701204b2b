// Scripted runs through the real start menu, as a user drives the app.
#include <gtest/gtest.h>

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

namespace cvx::script {
namespace {

// Common path prefix of the settings controls used below.
constexpr const char* kBody = "StartMenu/SettingsWindow/Card/Body";

class StartMenuScriptTest : public ::testing::Test {
protected:
    StartMenuScriptTest() {
        // Set before a script starts, because the run builds the menu under this build type; the
        // destructor takes the override away again so that later tests do not inherit it.
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
    }
    ~StartMenuScriptTest() override {
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }

    // Runs the script; the dumped lines by path.
    int Run(const std::string& script) {
        std::ostringstream out, err;
        const int code = RunScript(script, 1280, 720, out, err);
        // A failed script shows its message here, next to the code that the caller checks.
        EXPECT_EQ(err.str(), "");
        // Only the latest run can be queried; references returned by Line for an earlier run are
        // dead after this.
        lines.clear();
        std::istringstream in(out.str());
        // Each output line is a complete JSON object of its own, so it is parsed separately; a
        // malformed line throws and fails the test.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return code;
    }
    // The n-th dumped line of `path` (dumps of one object may repeat).
    const nlohmann::json& Line(const std::string& path, int n = 0) {
        // The && lets n drop only on a matching path. With n = 1 the first match compares 1 and
        // leaves 0, and the second match is returned.
        for (const auto& line : lines)
            if (line["path"] == path && n-- == 0) return line;
        // Static because the function returns a reference, which must outlive the call.
        // ADD_FAILURE records the failure but does not leave the function.
        static const nlohmann::json none;
        ADD_FAILURE() << "no dump of " << path;
        return none;
    }

    // The private directory exists before the constructor body runs and is removed after the
    // destructor body, so every script of a test sees the same data.
    test::TempDataDir data;
    std::vector<nlohmann::json> lines;
};

// One continuous session: each step relies on the state the previous one left, and the waits give
// the windows time to open or close before the next tap or dump. Values that change are dumped
// before and after, then told apart by their index in Line.
TEST_F(StartMenuScriptTest, SettingsWhatsNewAndTheBackKeyThroughTheRealScreen) {
    const std::string value = std::string(kBody) + "/QualityValue/Text";
    const std::string slider = std::string(kBody) + "/QualitySlider";
    const std::string dropdown = std::string(kBody) + "/LanguageDropdown";
    // An ASSERT, since after a failed script the expected dump lines may be missing and the checks
    // below would only add noise.
    ASSERT_EQ(Run("wait 0.2\n"
                  "tap StartMenu/TopButtons/Settings\n"
                  "wait 0.5\n"
                  "dump " + value + "\n"
                  "drag " + slider + "/Track/HandleArea/Handle " + slider + "/Track/Steps/Step3\n"
                  "wait 0.2\n"
                  "dump " + value + "\n"
                  "tap " + dropdown + "\n"
                  "wait 0.3\n"
                  "tap \"" + dropdown + "/Template/Content/Item 7: 日本語\"\n"
                  "wait 0.3\n"
                  "dump StartMenu/SettingsWindow/Card/Title\n"
                  "dump StartMenu/Cards/NewProject/Face/Title\n"
                  "tap StartMenu/SettingsWindow/Card/Close\n"
                  "wait 0.4\n"
                  "dump StartMenu/SettingsWindow\n"
                  "dump StartMenu/TopButtons/WhatsNew/NewMarker\n"
                  "tap StartMenu/TopButtons/WhatsNew\n"
                  "wait 0.4\n"
                  "dump StartMenu/TopButtons/WhatsNew/NewMarker\n"
                  "dump StartMenu/WhatsNewWindow\n"
                  "tap StartMenu/WhatsNewWindow/Card/Close\n"
                  "wait 0.4\n"
                  "key Escape\n"
                  "wait 0.3\n"
                  "dump StartMenu\n"
                  "quit\n"),
              0);
    // Dumped before the slider was dragged, so this is the starting value in a fresh data
    // directory.
    EXPECT_EQ(Line(value)["text"], "Normal");
    EXPECT_EQ(Line(value, 1)["text"], "Best");  // the drag went to the last step
    // Picking the Japanese entry in the dropdown must retranslate the open window at once, and the
    // next check shows the same for the menu behind it.
    EXPECT_EQ(Line("StartMenu/SettingsWindow/Card/Title")["text"], "設定");
    EXPECT_EQ(Line("StartMenu/Cards/NewProject/Face/Title")["text"], "新しい作品");
    EXPECT_EQ(Line("StartMenu/SettingsWindow")["active"], false);
    // The marker is on until the What's New window is opened: index 0 was dumped before that tap,
    // index 1 after it.
    EXPECT_EQ(Line("StartMenu/TopButtons/WhatsNew/NewMarker")["active"], true);
    EXPECT_EQ(Line("StartMenu/TopButtons/WhatsNew/NewMarker", 1)["active"], false);
    EXPECT_EQ(Line("StartMenu/WhatsNewWindow")["active"], true);
    // Escape left the start menu standing, with no window open.
    EXPECT_EQ(Line("StartMenu")["active"], true);
    // Index 1 comes from the final `dump StartMenu`, which lists the objects below it too. Index 0
    // is the earlier dump, taken while this window was open.
    EXPECT_EQ(Line("StartMenu/WhatsNewWindow", 1)["active"], false);
    EXPECT_EQ(Line("StartMenu/SettingsWindow", 1)["active"], false);
}

// The text of a small project file with one frame and an empty clipboard. Only the id and the edit
// time vary; the id goes in unescaped, so it must not contain quotes or backslashes.
std::string ProjectFile(const std::string& id, int64_t edited) {
    return "{\"$id\":0,\"$type\":\"0|Project\",\"m_id\":\"" + id +
           "\",\"m_frames\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":1,\"$rcontent\":[{\"$id\":2,\"$type\":\"2|F\","
           "\"m_imageId\":\"i0.jpg\"}]},\"m_clipboard\":{\"$id\":50,\"$type\":\"1|L\",\"$rlength\":0,\"$rcontent\":[]},"
           "\"m_fps\":8,\"m_lastEditedTime\":" + std::to_string(edited) +
           ",\"m_desiredAspectRatio\":{\"$type\":\"3|I\",\"x\":16,\"y\":9}}";
}

TEST_F(StartMenuScriptTest, TheCardShowsHowManyProjectsTheDataDirectoryHolds) {
    const char* ids[] = {"0b8f6a3e-4c1d-4e2a-9f3b-1a2b3c4d5e6f", "1c9f7b4f-5d2e-4f3b-8a4c-2b3c4d5e6f70",
                         "2da08c50-6e3f-4a4c-9b5d-3c4d5e6f7081"};
    // Raised by one for each project, so no two share an edit time.
    int64_t edited = 638000000000000000;
    for (const char* id : ids) {
        // The folder name equals the id inside the file. The folders must be in place before Run
        // starts the app.
        const auto dir = data.path() / "projects" / id;
        std::filesystem::create_directories(dir);
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before the script starts.
        std::ofstream(dir / "project.json") << ProjectFile(id, edited++);
    }
    ASSERT_EQ(Run("wait 0.2\ndump StartMenu/Cards/Projects/Count/Amount\nquit\n"), 0);
    EXPECT_EQ(Line("StartMenu/Cards/Projects/Count/Amount")["text"], "3");
}

}  // namespace
}  // namespace cvx::script
