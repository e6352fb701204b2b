// Scripted walks through the real projects list: from the start menu to the
// list, its cells newest first, deleting with the confirmation, importing
// through the file chooser and by a ZIP dropped on the window, the keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "export/ExportFixture.h"
#include "export/ZipExporter.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/i18n/Localization.h"
#include "platform/desktop/FilePicker.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/ui/FileDrop.h"
#include "shell/ProjectsList.h"

namespace cvx::script {
namespace {

namespace fs = std::filesystem;
// Drives the projects list by scripts of taps, keys and waits, then checks the dumped interface
// against the stored projects. A test first stores its projects, then runs one script from the
// start menu. The fixture keeps the JSON lines of all that script's dumps in one list, and the
// helpers pick a dump by counting from 0 how often a path has turned up. The lines last until the
// next run replaces them, so the checks follow the run they belong to.
constexpr const char* kCells = "ProjectsList/Scroll/Viewport/Content";

class ProjectsListScriptTest : public ::testing::Test {
protected:
    ProjectsListScriptTest() {
        // These settings belong to the whole process, so the destructor puts them back for the
        // tests that follow.
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
    }
    ~ProjectsListScriptTest() override {
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }
    int Run(const std::string& script, const std::function<void()>& setup = {}) {
        std::ostringstream out, err;
        // The setup function is handed on to RunScript, and the error text is kept so that a
        // failed test can print it.
        const int code = RunScript(script, 1280, 720, out, err, setup);
        errors = err.str();
        lines.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return code;
    }
    // Dumped paths under `prefix` with one more name, in dump order.
    std::vector<std::string> Children(const std::string& prefix, int dump = 0) {
        std::vector<std::string> out;
        int seen = -1;
        for (const auto& line : lines) {
            const std::string path = line["path"];
            // The line of the prefix itself marks the start of a dump, so it must come before its
            // children. For the first dump seen becomes 0. After that Cell0 is taken, while
            // Cell0/Card has a further slash and is left out.
            if (path == prefix) ++seen;
            if (seen == dump && path.rfind(prefix + "/", 0) == 0 &&
                path.find('/', prefix.size() + 1) == std::string::npos)
                out.push_back(path.substr(prefix.size() + 1));
        }
        return out;
    }
    std::string TextOf(const std::string& path, int dump = 0) {
        for (const auto& line : lines)
            if (line["path"] == path && dump-- == 0) return line["text"].is_string() ? std::string(line["text"]) : "";
        return "(no dump of " + path + ")";
    }
    bool Active(const std::string& path) {
        // Looks at the first appearance only; a path that was not dumped counts as inactive.
        for (const auto& line : lines)
            if (line["path"] == path) return line["active"];
        return false;
    }

    test::TempDataDir data;
    std::vector<nlohmann::json> lines;
    std::string errors;
};

TEST_F(ProjectsListScriptTest, NewestFirstDeleteAfterConfirmingAndThePlaceholder) {
    // Fixed dates a month apart make the order certain: Newer belongs in Cell0 and Older in Cell1.
    Clock::SetTestUtcTicks(test::UtcTicks(2026, 5, 1));
    test::MakeStoredProject(2, 64, 48, 5, "Older");
    Clock::SetTestUtcTicks(test::UtcTicks(2026, 6, 1));
    test::MakeStoredProject(2, 64, 48, 5, "Newer");
    AppData::ResetDomain();
    const std::string cell0 = std::string(kCells) + "/Cell0", cell1 = std::string(kCells) + "/Cell1";
    // Three deletions are asked for: the first by a tap and cancelled, the second by keys and
    // confirmed, the third by a tap and confirmed. The list is dumped at the start, after the
    // cancel and after the first real deletion. By the last round Cell0 is the only film left, so
    // removing it must bring up the placeholder.
    ASSERT_EQ(Run("wait 0.2\n"
                  "tap StartMenu/Cards/Projects\n"
                  "wait 1\n"
                  "dump " + std::string(kCells) + "\n"
                  "tap " + cell0 + "/Card/Delete\n"
                  "wait 0.5\n"
                  "tap Dialog/*/Cancel\n"
                  "wait 0.5\n"
                  "dump " + std::string(kCells) + "\n"
                  "key Down\n"
                  "key Delete\n"
                  "wait 0.5\n"
                  "tap Dialog/Content/Actions/Destruct\n"
                  "wait 0.5\n"
                  "dump " + std::string(kCells) + "\n"
                  "tap " + cell0 + "/Card/Delete\n"
                  "wait 0.5\n"
                  "tap Dialog/Content/Actions/Destruct\n"
                  "wait 0.5\n"
                  "dump ProjectsList/Empty\n"
                  "quit\n"),
              0)
        << errors;
    EXPECT_EQ(Children(kCells, 0), (std::vector<std::string>{"Cell0", "Cell1"}));
    EXPECT_EQ(TextOf(cell0 + "/Card/Title"), "Newer");
    EXPECT_EQ(TextOf(cell1 + "/Card/Title"), "Older");
    EXPECT_EQ(Children(kCells, 1).size(), 2u);  // cancel kept both
    // Down focused the older one; Delete asked for it.
    EXPECT_EQ(Children(kCells, 2), (std::vector<std::string>{"Cell0"}));
    // The remaining cell has to be the newer film, which shows that the keys deleted the focused
    // one and not the top one.
    EXPECT_EQ(TextOf(cell0 + "/Card/Title", 2), "Newer");
    EXPECT_TRUE(Active("ProjectsList/Empty"));
    // Both the projects in memory and their files on disk must be gone.
    EXPECT_TRUE(AppData::instance().projects().empty());
    EXPECT_TRUE(test::FilesIn(data.projects()).empty());
}

TEST_F(ProjectsListScriptTest, ImportThroughTheChooserAndByDroppingAZip) {
    auto p = test::MakeStoredProject(2, 64, 48, 5, "Traveller");
    // The archive is made from a project that stays stored, so each import adds a copy: one
    // project becomes two by the chooser and three by the drop.
    const auto zipped = ZipExporter::ExportProject(*p);
    ASSERT_TRUE(zipped.success());
    AppData::ResetDomain();
    ScriptedFileChooser* chooser = nullptr;
    const std::string importer = "ProjectsList/Header/Import";
    // The two taps on the import button use up the chooser's two answers in order, first the
    // archive and then a cancel. A further tap would need a further answer queued in the setup
    // function.
    ASSERT_EQ(Run("wait 0.2\n"
                  "tap StartMenu/Cards/Projects\n"
                  "wait 1\n"
                  "tap " + importer + "\n"
                  "wait 1\n"
                  "dump Dialog\n"
                  "tap Dialog/Content/Actions/Confirm\n"
                  "wait 0.5\n"
                  "dump " + std::string(kCells) + "\n"
                  "tap " + importer + "\n"
                  "wait 1\n"
                  "frames 2\n"
                  "dump " + std::string(kCells) + "\n"
                  "wait 3\n"  // the archive is dropped on the window meanwhile
                  "dump " + std::string(kCells) + "\n"
                  "dump Dialog/Content/Message\n"
                  "quit\n",
                  [&] {
                      chooser = &FilePicker::Shared().UseScriptedChooser();
                      chooser->QueueChosen(*zipped.exportedVideoPath);
                      chooser->QueueCancelled();
                      // A file manager drops the archive once the walk has reached the list.
                      auto frames = std::make_shared<int>(0);
                      // Copied out so that the hook holds its own path, as it goes on being called
                      // after this setup function has returned.
                      const std::string path = *zipped.exportedVideoPath;
                      Engine::Instance().AddHook(FrameStage::Poll, [frames, path] {
                          // Equality makes the drop happen once, on the 400th call. That frame has
                          // to fall within the wait of 3 that follows the second dump, so changing
                          // the earlier waits means checking this number again.
                          if (++*frames == 400) FileDrop::Broadcast(path);
                      });
                  }),
              0)
        << errors;
    EXPECT_EQ(Children(kCells, 0).size(), 2u);
    EXPECT_EQ(Children(kCells, 1).size(), 2u);  // the cancelled pick changed nothing
    EXPECT_EQ(Children(kCells, 2).size(), 3u);
    EXPECT_EQ(TextOf("Dialog/Content/Message"), Localization::Instance().Translate("IMPORT_SUCCESS"));
    // The stored projects must agree with the three cells shown, the original and its two copies.
    EXPECT_EQ(AppData::instance().projects().size(), 3u);
}

}  // namespace
}  // namespace cvx::script
