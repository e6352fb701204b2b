/*
 * Runs a short script in the real app runner at two window sizes, with a fake camera behind the
 * settings window. The script's callback builds the window on its own canvas; the script then
 * waits, takes a picture and dumps the card's object tree as text. The test reads the rectangles
 * back out of that text and compares them, so it depends on the dump's field names and on the
 * object names in the layout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "imaging/DeviceCamera.h"
#include "platform/camera/FakeCameraControls.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "scenes/CameraSettingsWindowLayout.h"
#include "scenes/LayoutKit.h"
#include "shell/Transition.h"

namespace cvx::script {
namespace {

// The camera settings window over the live camera, photographed and
// measured: every row inside the card, none over another.
class CameraSettingsScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    CameraSettingsScreenshotTest() { Localization::ResetInstance(); }
    ~CameraSettingsScreenshotTest() override {
        // The backend is set on the class, not on one camera, so without this the fake would
        // outlast the test.
        DeviceCamera::SetBackendForTests(std::nullopt);
        Localization::ResetInstance();
    }
    test::TempDataDir data;
};

TEST_P(CameraSettingsScreenshotTest, EveryRowLiesInsideTheCardAndApartFromTheOthers) {
    const auto [width, height] = GetParam();
    const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : data.path();
    // The size in the name keeps the two cases from overwriting each other's picture when both go
    // to the same folder.
    const std::string file = (dir / ("camera-settings-" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
    // Shared, because the factory below may be called more than once and each view it makes must
    // work on the same controls.
    auto fake = std::make_shared<test::FakeCameraControls>();
    DeviceCamera::SetBackendForTests(DeviceCamera::Backend{
        {}, {}, [fake](const CameraDevice&) { return std::make_unique<test::FakeCameraControlsView>(fake); }});

    std::ostringstream out, err;
    const int code = RunScript("frames 30\nscreenshot " + file + "\ndump Screen/CameraSettingsWindow/Card\n", width,
                               height, out, err, [&] {
                                   // Switched off so that the transition's canvas does not draw
                                   // over the window being photographed.
                                   Transition::instance().m_canvas->setEnabled(false);
                                   // Built as a scene's layout is: wired first, woken up together.
                                   Engine::Instance().BeginBuild();
                                   GameObject* screen = Engine::Instance().activeScene().CreateGameObject("Screen");
                                   // Above the start menu the runner opens, and kept when it loads.
                                   Engine::Instance().DontDestroyOnLoad(screen);
                                   layout::RootCanvas(*screen, 50);
                                   RectTransform* live = layout::Fill(*screen, "Camera");
                                   auto* camera = live->gameObject().AddComponent<DeviceCamera>();
                                   camera->_output = live->gameObject().AddComponent<RawImage>();
                                   camera->_aspectFitter = live->gameObject().AddComponent<AspectRatioFitter>();
                                   layouts::BuildCameraSettingsWindow(*screen, camera);
                                   Engine::Instance().EndBuild(screen);
                                   // Started last, once the output image and the aspect fitter are
                                   // assigned and the build has ended.
                                   camera->StartCamera({1280, 720});
                               });
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    std::map<std::string, Rect> rects;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const auto p = line.find("\"path\":\"");
        // Both search keys are 8 characters long, hence the + 8 below to reach the value. Lines
        // lacking either field are skipped.
        const auto at = line.find("\"rect\":[");
        if (p == std::string::npos || at == std::string::npos) continue;
        const std::string path = line.substr(p + 8, line.find('"', p + 8) - p - 8);
        Rect r;
        ASSERT_EQ(std::sscanf(line.c_str() + at + 8, "%f,%f,%f,%f", &r.x, &r.y, &r.width, &r.height), 4) << line;
        rects[path] = r;
    }
    const std::string card = "Screen/CameraSettingsWindow/Card";
    // Checked before the lookup, since operator[] on a missing path would quietly add a default
    // rectangle and the comparisons would measure that.
    ASSERT_TRUE(rects.count(card)) << out.str();
    std::vector<Rect> rows;
    for (const char* row : {"ExposureRow", "WhiteBalanceRow", "FocusRow", "GainRow", "PowerLineRow"}) {
        const std::string path = card + "/Body/Rows/" + row;
        ASSERT_TRUE(rects.count(path)) << path;
        rows.push_back(rects[path]);
    }
    const Rect c = rects[card];
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GE(rows[i].xMin(), c.xMin());
        EXPECT_LE(rows[i].xMax(), c.xMax());
        EXPECT_GE(rows[i].yMin(), c.yMin());
        EXPECT_LE(rows[i].yMax(), c.yMax());
        if (i > 0) {
            // Rows are listed from top to bottom and y grows downwards in the dump, so each must
            // begin at or after the end of the one before; touching edges pass.
            EXPECT_GE(rows[i].yMin(), rows[i - 1].yMax()) << "row " << i << " overlaps the one above";
        }
    }
    // The note may be in the tree as long as it is not active. The text match relies on the active
    // field following the path directly.
    EXPECT_FALSE(rects.count(card + "/Body/NoSettingsNote") && out.str().find("NoSettingsNote\",\"active\":true") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraSettingsScreenshotTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{3840, 2160}));

}  // namespace
}  // namespace cvx::script
