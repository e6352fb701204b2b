/*
 * Opens a multiple-choice dialog at two window sizes, has a script photograph, dump and cancel it,
 * and checks the layout from the dumped rectangles. The setup function passed to the runner builds
 * the screen and shows the dialog that the script works on. The dump has to come before the tap,
 * while the dialog is still open; its text is then searched for the three elements to measure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "scenes/LayoutKit.h"
#include "shell/Dialog.h"
#include "shell/Transition.h"
#include "../platform/ui/UiFixture.h"

namespace cvx::script {
namespace {

// The dialog over a plain screen, photographed and measured at a window size.
class DialogScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // The instance is shared by the whole process, so it is dropped before and after each case to
    // keep language state from carrying over.
    DialogScreenshotTest() { Localization::ResetInstance(); }
    ~DialogScreenshotTest() override { Localization::ResetInstance(); }

    test::TempDataDir data;
};

TEST_P(DialogScreenshotTest, TheCardFitsTheScreenWithTouchSizedButtons) {
    const auto [width, height] = GetParam();
    // CLAYVOXEN_SCREENSHOT_DIR keeps the pictures for a look.
    const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
    // The window size in the file names keeps the two cases from overwriting each other in a
    // shared directory.
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : data.path();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::ostringstream out, err;
    int cancels = 0;
    const int code = RunScript(
        "frames 24\nscreenshot " + (dir / ("dialog-choices-" + size + ".png")).string() + "\n" +
            "dump Dialog/Content\n"
            "tap Dialog/Content/Cancel\nframes 24\n" +
            "screenshot " + (dir / ("dialog-closed-" + size + ".png")).string() + "\n",
        width, height, out, err, [&] {
            // Switched off so that the transition's canvas cannot cover the dialog in the
            // pictures.
            Transition::instance().m_canvas->setEnabled(false);
            GameObject* screen = Engine::Instance().activeScene().CreateGameObject("Screen");
            layout::RootCanvas(*screen, 0);
            layout::ColorImage(*layout::Fill(*screen, "Ground"), layout::kGround);
            // Cancelling answers -1; a tap that hit a choice instead would leave `cancels` at 0.
            Dialog::instance().ShowMultipleChoiceMessage("EXPORT_AS", {"MOVIE", "GIF", "FULL_PROJECT"}, [&](int i) {
                if (i == -1) ++cancels;
            });
        });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(cancels, 1);  // the scripted tap on the corner button cancelled
    // Only a rough check that a real picture was written; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(dir / ("dialog-choices-" + size + ".png")), 1000u);

    // The rectangles of the card, the column of three choices and the close button.
    std::map<std::string, Rect> rects;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        for (const char* path : {"Dialog/Content", "Dialog/Content/Actions", "Dialog/Content/Cancel"}) {
            // The closing quote is part of the search, so `Dialog/Content` does not also match the
            // line of `Dialog/Content/Cancel`.
            if (line.find("\"path\":\"" + std::string(path) + "\"") == std::string::npos) continue;
            const auto at = line.find("\"rect\":[");
            ASSERT_NE(at, std::string::npos) << line;
            Rect r;
            // The 8 skips the characters of `"rect":[`, which puts the scan on the first number.
            ASSERT_EQ(std::sscanf(line.c_str() + at + 8, "%f,%f,%f,%f", &r.x, &r.y, &r.width, &r.height), 4) << line;
            rects[path] = r;
        }
    }
    // Without this check, a missing element would be read below as a default Rect, because the
    // map's operator[] inserts one.
    ASSERT_EQ(rects.size(), 3u) << out.str();
    const Rect card = rects["Dialog/Content"], actions = rects["Dialog/Content/Actions"],
               cancel = rects["Dialog/Content/Cancel"];
    // Laid out at the scale the screen gives, whole on screen, buttons big enough to hit.
    const float scale = std::sqrt(static_cast<float>(width) / 1920.0f * static_cast<float>(height) / 1080.0f);
    EXPECT_GE(card.xMin(), 0);
    EXPECT_GE(card.yMin(), 0);
    EXPECT_LE(card.xMax(), static_cast<float>(width));
    EXPECT_LE(card.yMax(), static_cast<float>(height));
    // At 1280 by 720 the scale is the root of 2/3 × 2/3, that is 2/3: a card about 573 pixels wide
    // and a close button of at least 67. At 3840 by 2160 it is 2, giving 1720 and 200.
    EXPECT_NEAR(card.width, 860 * scale, 1);
    EXPECT_GE(actions.height, 3 * 100 * scale);
    EXPECT_GE(cancel.width, 100 * scale);
    EXPECT_GE(cancel.height, 100 * scale);
}

// One size below and one above the 1920 by 1080 reference, so the layout is both shrunk and
// enlarged.
INSTANTIATE_TEST_SUITE_P(Sizes, DialogScreenshotTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{3840, 2160}));

}  // namespace
}  // namespace cvx::script
