/*
 * Opens the speed dialog on a bare screen and lets a script drag its needle to the figure 10 and
 * close it, once per language. The callback given to RunScript builds the screen, the dialog and a
 * six-frame project; the script then finds its targets by object path, so the names in the layout
 * are part of the test. The result is checked twice, in the project and in the value the dialog
 * reports back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "platform/camera/SyntheticStudio.h"
#include "common/TempDataDir.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "scenes/LayoutKit.h"
#include "scenes/SpeedSettingDialogLayout.h"
#include "shell/Transition.h"

namespace cvx::script {
namespace {

// The dial over a plain screen, driven by a script as a user drives it:
// turned by dragging from its hub to the figure 10, then closed.
class SpeedSettingDialogLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    SpeedSettingDialogLayoutTest() { Localization::ResetInstance(); }
    ~SpeedSettingDialogLayoutTest() override { Localization::ResetInstance(); }

    test::TempDataDir data;
};

TEST_P(SpeedSettingDialogLayoutTest, DraggingTheNeedleToAFigureChoosesThatSpeed) {
    const std::string language = GetParam();
    // CLAYVOXEN_SCREENSHOT_DIR keeps the pictures for a look.
    const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : data.path();
    const std::string shot = (dir / ("speed-dial-1280x720-" + language + ".png")).string();
    auto project = std::make_shared<Project>();
    // Starts at 0 so that a callback that never comes fails the check for 10. The dialog's
    // callback holds a reference to it, so it must outlive the run.
    int told = 0;
    const std::string dial = "Screen/SpeedSettingDialog/Card/Body/Dial";
    std::ostringstream out, err;
    // The picture is taken before the drag and so shows the dial at the project's starting speed.
    // The drag takes 0.3 seconds, and the frames after each action let the dialog settle before
    // the next step.
    const int code = RunScript("frames 40\nscreenshot " + shot + "\n" +
                                   "drag " + dial + "/Hub " + dial + "/Figure10 0.3\nframes 4\n" +
                                   "tap Screen/SpeedSettingDialog/Card/Body/Done\nframes 30\n",
                               1280, 720, out, err, [&] {
                                   Localization::Instance().SetCurrentLanguage(language);
                                   // The transition has a canvas of its own; with it off, it
                                   // cannot cover the dialog in the picture.
                                   Transition::instance().m_canvas->setEnabled(false);
                                   for (int i = 0; i < 6; ++i) {
                                       Picture studio = CreatePicture(640, 360, PixelFormat::RGB24, false);
                                       SyntheticStudio::Render(i * 12, *studio);
                                       project->InsertNewFrame(CameraFrame{studio, {}, {}}, -1);
                                   }
                                   GameObject* screen = Engine::Instance().activeScene().CreateGameObject("Screen");
                                   // Over the start menu, which loads after this.
                                   Engine::Instance().DontDestroyOnLoad(screen);
                                   layout::RootCanvas(*screen, 50);
                                   // The ground is added before the dialog, so the dialog is the
                                   // later sibling and is drawn over it.
                                   layout::ColorImage(*layout::Fill(*screen, "Ground"), layout::kGround);
                                   SpeedSettingDialog* dialog = layouts::BuildSpeedSettingDialog(*screen);
                                   // Show gets the project itself, not just a number, which is why
                                   // its fps can be read back after the run.
                                   dialog->Show(project, [&](int fps) { told = fps; });
                               });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(project->fps(), 10);
    EXPECT_EQ(told, 10);
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpeedSettingDialogLayoutTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace cvx::script
