#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "platform/camera/SyntheticStudio.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/RawImage.h"
#include "scenes/GreenscreenPopupLayout.h"
#include "scenes/LayoutKit.h"
#include "shell/Transition.h"

namespace cvx::script {
namespace {

// The pop-up over a studio picture, driven by a script: the key colour is
// picked by tapping the picture the app itself drew.
class GreenscreenPopupLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    GreenscreenPopupLayoutTest() { Localization::ResetInstance(); }
    ~GreenscreenPopupLayoutTest() override { Localization::ResetInstance(); }

    test::TempDataDir data;
};

TEST_P(GreenscreenPopupLayoutTest, TheKeyColourIsPickedFromTheRenderedPicture) {
    const std::string language = GetParam();
    // CLAYVOXEN_SCREENSHOT_DIR keeps the pictures for a look.
    const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : data.path();
    const std::string shot = (dir / ("greenscreen-popup-1280x720-" + language + ".png")).string();
    auto setup = std::make_shared<RuntimeGreenscreenSetup>();
    setup->project = std::make_shared<Project>();
    const std::string popup = "Screen/GreenscreenPopup";
    std::ostringstream out, err;
    // The tap lands on the backdrop at the upper left, away from the figure.
    const int code = RunScript("frames 40\ntap " + popup + "/KeyColor\nframes 3\n" +
                                   "tap 200,120\nframes 40\nscreenshot " + shot + "\n",
                               1280, 720, out, err, [&] {
                                   Localization::Instance().SetCurrentLanguage(language);
                                   Transition::instance().m_canvas->setEnabled(false);
                                   AppData::instance().alphaDetectionSettings().greenscreenColor = {1, 0, 1, 1};
                                   GameObject* screen = Engine::Instance().activeScene().CreateGameObject("Screen");
                                   // Over the start menu, which loads after this.
                                   Engine::Instance().DontDestroyOnLoad(screen);
                                   layout::RootCanvas(*screen, 50);
                                   // The studio in flat colours: the backdrop and the figure.
                                   Picture studio = CreatePicture(1280, 720, PixelFormat::RGB24, false);
                                   uint8_t* px = studio->pixels();
                                   for (int y = 0; y < 720; ++y)
                                       for (int x = 0; x < 1280; ++x) {
                                           const uint8_t* c = SyntheticStudio::IsFigure(30, 1280, 720, x, y)
                                                                  ? SyntheticStudio::CLAY_RGB
                                                                  : SyntheticStudio::BACKDROP_RGB;
                                           std::copy(c, c + 3, px + static_cast<size_t>(y * 1280 + x) * 3);
                                       }
                                   auto* camera = layout::Fill(*screen, "Camera")->gameObject().AddComponent<RawImage>();
                                   camera->setTexture(studio);
                                   GreenscreenPopup* p = layouts::BuildGreenscreenPopup(*screen);
                                   p->Show(setup);
                               });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    // The backdrop's green as drawn.
    const Color picked = AppData::instance().alphaDetectionSettings().greenscreenColor;
    EXPECT_NEAR(picked.r, 99 / 255.0f, 0.02f);
    EXPECT_NEAR(picked.g, 200 / 255.0f, 0.02f);
    EXPECT_NEAR(picked.b, 75 / 255.0f, 0.02f);
    EXPECT_FLOAT_EQ(picked.a, 1.0f);
    // Picking switched the greenscreen on with the catalogue's last picture.
    EXPECT_TRUE(setup->on());
}

INSTANTIATE_TEST_SUITE_P(Languages, GreenscreenPopupLayoutTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace cvx::script
