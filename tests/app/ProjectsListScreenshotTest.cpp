// The projects list photographed and measured at window sizes and in the
// languages with the longest and the tallest texts: twelve films, and none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Rect.h"

namespace cvx::script {
namespace {

// Walks from the start menu to the projects list at several window sizes and languages, takes a
// picture and checks the layout by numbers. Each Shot is one run of both tests. The first test
// stores twelve films before the walk, the second none; the walk then dumps the list, and its
// active objects come back as rectangles keyed by path. Being in that map is what the tests take
// as being shown, so a path should be looked for with count before the index operator adds it.
struct Shot {
    int width, height;
    const char* language;
};

class ProjectsListScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // Build type and language are shared by the whole process, so they are set afresh here and put
    // back in the destructor; otherwise one shot's language could reach the next test.
    ProjectsListScreenshotTest() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
    }
    ~ProjectsListScreenshotTest() override {
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }
    static void MakeFilms(const std::vector<std::string>& titles) {
        AppData::instance();
        int seed = 0;
        for (const auto& title : titles) {
            // Each film gets a day of its own, from 1 March for the first to 12 March for the
            // twelfth, as seed rises once per film below. More than 31 titles would run past the
            // month.
            Clock::SetTestUtcTicks(test::UtcTicks(2026, 3, 1 + seed));
            auto p = std::make_shared<Project>();
            p->setTitle(title);
            CameraFrame capture;
            capture.color = test::GradientPicture(320, 180, seed++, false);
            // A failed ASSERT leaves only this function; the calling test goes on and fails at its
            // own checks.
            ASSERT_TRUE(p->InsertNewFrame(capture, -1));
            AppData::instance().SaveProject(p);
        }
        // The test time is lifted only after the last film is saved, and the walk follows the
        // reset.
        Clock::SetTestUtcTicks(std::nullopt);
        AppData::ResetDomain();
    }
    // Runs to the list, photographs it as `name` and dumps it; the rects by path.
    std::map<std::string, Rect> Visit(const Shot& shot, const std::string& name) {
        // With the variable set the pictures are kept in that directory, otherwise they go into
        // the test's temporary data. Size and language are part of the name, as in
        // projects-list-1280x720-ja.png, so the shots do not overwrite each other.
        const char* keep = std::getenv("CLAYVOXEN_SCREENSHOT_DIR");
        const std::filesystem::path dir = keep ? std::filesystem::path(keep) : data.path();
        const std::filesystem::path file =
            dir / (name + "-" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + "-" + shot.language + ".png");
        std::ostringstream out, err;
        const int code = RunScript("wait 0.2\ntap StartMenu/Cards/Projects\nwait 1\nscreenshot " + file.string() +
                                       "\ndump ProjectsList\nquit\n",
                                   shot.width, shot.height, out, err,
                                   [&] { Localization::Instance().SetCurrentLanguage(shot.language); });
        EXPECT_EQ(code, 0) << err.str();
        // A missing file makes file_size throw, which also fails the test; the limit catches a
        // file with next to nothing in it.
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
        std::map<std::string, Rect> rects;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const auto j = nlohmann::json::parse(line);
            const auto& r = j["rect"];
            // Hidden objects and those without a rectangle are dropped, so a hidden placeholder
            // counts as absent.
            if (!j["active"].get<bool>() || !r.is_array()) continue;
            rects[j["path"]] = Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        }
        return rects;
    }

    test::TempDataDir data;
};

TEST_P(ProjectsListScreenshotTest, TwelveFilmsFitTheScreenWithTouchSizedButtons) {
    const Shot shot = GetParam();
    MakeFilms({"The red snail", "Robot picnic", "Moon walk", "Clay dragon", "Rainy Tuesday", "Best friends",
               "Space cat", "Paper boat", "Snowman", "Jungle race", "Lost sock", "Breakfast"});
    auto rects = Visit(shot, "projects-list");
    // The root of the two ratios to 1920 by 1080 multiplied together: 1280 by 720 gives 0.667, so
    // a button needs about 67 pixels a side, and 3840 by 2160 gives 2, so 200 pixels.
    const float scale = std::sqrt(static_cast<float>(shot.width) / 1920.0f * static_cast<float>(shot.height) / 1080.0f);
    const std::string cells = "ProjectsList/Scroll/Viewport/Content/";
    ASSERT_TRUE(rects.count(cells + "Cell0"));
    // Cells inside the window's width, one under the other; the header's
    // buttons apart; every button big enough to hit.
    for (int i = 0; i < 3; ++i) {
        const Rect cell = rects[cells + "Cell" + std::to_string(i)];
        EXPECT_GE(cell.xMin(), 0) << i;
        EXPECT_LE(cell.xMax(), static_cast<float>(shot.width)) << i;
        for (const char* button : {"Play", "Edit", "Export", "Delete"}) {
            const Rect b = rects[cells + "Cell" + std::to_string(i) + "/Card/" + button];
            EXPECT_GE(b.width, 100 * scale) << button;
            EXPECT_GE(b.height, 100 * scale) << button;
            // The centre is tested, so a button may touch its cell's edge but not sit in a
            // neighbour.
            EXPECT_TRUE(cell.Contains(b.center())) << button;
        }
    }
    const Rect import = rects["ProjectsList/Header/Import"], create = rects["ProjectsList/Header/NewProject"],
               heading = rects["ProjectsList/Header/Heading"];
    EXPECT_LE(import.xMax(), create.xMin());
    EXPECT_LE(heading.xMin() + 0, import.xMin());
    EXPECT_LE(create.xMax(), static_cast<float>(shot.width));
    // The import label on one line: a title that wraps takes all the room
    // beside its icon, pushing the icon against the button's edge.
    const Rect importFace = rects["ProjectsList/Header/Import/Face"], importIcon = rects["ProjectsList/Header/Import/Face/Icon"];
    // At 1280 by 720 the icon must stand more than about 27 pixels in from the left edge of the
    // button's face.
    EXPECT_GT(importIcon.xMin() - importFace.xMin(), 40 * scale) << shot.language;
    EXPECT_FALSE(rects.count("ProjectsList/Empty"));
}

TEST_P(ProjectsListScreenshotTest, NoFilmsShowsOnlyThePlaceholder) {
    const Shot shot = GetParam();
    // No films are made first, so the list starts from the fixture's fresh data.
    auto rects = Visit(shot, "projects-list-empty");
    ASSERT_TRUE(rects.count("ProjectsList/Empty"));
    const Rect empty = rects["ProjectsList/Empty"];
    EXPECT_GE(empty.xMin(), 0);
    EXPECT_LE(empty.xMax(), static_cast<float>(shot.width));
    EXPECT_FALSE(rects.count("ProjectsList/Scroll/Viewport/Content/Cell0"));
}

INSTANTIATE_TEST_SUITE_P(Shots, ProjectsListScreenshotTest,
                         ::testing::Values(Shot{1280, 720, "en"}, Shot{1280, 720, "ja"}, Shot{1280, 720, "hi"},
                                           Shot{3840, 2160, "en"}),
                         [](const auto& info) {
                             // Gives names such as 1280x720_en. GoogleTest accepts only letters,
                             // digits and underscores here and needs each name to be different.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    info.param.language;
                         });

}  // namespace
}  // namespace cvx::script
