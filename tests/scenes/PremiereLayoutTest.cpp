/*
 * Runs the app through a script at 1280x720, once per language, to check that a title typed on the
 * premiere screen ends up in the project. The callback given to RunScript builds and saves a
 * six-frame project and opens it in premiere mode, then the script types the title and takes a
 * screenshot. The checks afterwards read the object the scene was handed, then a second copy
 * loaded from disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/i18n/Localization.h"
#include "shell/SceneFlowManager.h"

namespace cvx::script {
namespace {

namespace fs = std::filesystem;

// The premiere with a typed title, as a user leaves it before exporting.
class PremiereLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    // The chosen language lives in a singleton, so it is dropped before and after each test and
    // one language's run cannot leak into the next.
    PremiereLayoutTest() { Localization::ResetInstance(); }
    ~PremiereLayoutTest() override { Localization::ResetInstance(); }

    test::TempDataDir data;
};

TEST_P(PremiereLayoutTest, TheTitleTypedIsTheProjectsTitle) {
    const std::string language = GetParam();
    const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
    const fs::path dir = keep ? fs::path(keep) : data.path();
    const std::string shot = (dir / ("premiere-1280x720-" + language + ".png")).string();
    const std::string title = language == "ja" ? "ねんどの ゆきだるま" : "The Snowman Who Danced";
    std::shared_ptr<Project> project;
    std::ostringstream out, err;
    // One blank ends the command word; the other blanks around the title are part of what is
    // typed. Return ends the entry before the picture is taken.
    const int code = RunScript("wait 1.5\ntap EditProject/Premiere/TitleCard/Title\ntype   " + title +
                                   "  \nkey Return\nwait 0.4\nscreenshot " + shot + "\n",
                               1280, 720, out, err, [&] {
                                   Localization::Instance().SetCurrentLanguage(language);
                                   project = std::make_shared<Project>();
                                   for (int i = 0; i < 6; ++i) {
                                       Picture studio = CreatePicture(640, 480, PixelFormat::RGB24, false);
                                       SyntheticStudio::Render(i * 9, *studio);
                                       project->InsertNewFrame(CameraFrame{studio, {}, {}}, -1);
                                   }
                                   AppData::instance().SaveProject(project);
                                   SceneFlowManager::instance().LoadEditScene(project, EEditMode::Premiere);
                               });
    ASSERT_EQ(code, 0) << err.str();
    // Typed with spaces around it: stored without them, and written.
    EXPECT_EQ(project->title(), title);
    // A fresh load tells a title that was written to the file from one changed only in memory.
    auto stored = Project::LoadFromFile(project->runtimeProjectPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title(), title);
    EXPECT_GT(fs::file_size(shot), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Languages, PremiereLayoutTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace cvx::script
