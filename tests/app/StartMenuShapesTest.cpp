// The real start menu in windows of other shapes: every card whole on the
// screen and none over another, the round buttons clear of the cards.
#include <gtest/gtest.h>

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

struct Box {
    double x, y, w, h;
    // Edges count as inside: in a 1280 wide window a box at x 1080 and 200 wide still fits.
    bool Inside(double width, double height) const { return x >= 0 && y >= 0 && x + w <= width && y + h <= height; }
    // Strict comparisons, so boxes that only touch do not overlap: one from 0 to 100 and one
    // starting at 100 are apart.
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The parameter is the window's width and height. Build type and localization are global state,
// set before each run and put back after it.
class StartMenuShapes : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    StartMenuShapes() {
        ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
        Localization::ResetInstance();
    }
    ~StartMenuShapes() override {
        Localization::ResetInstance();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }
    // As a member it exists before the constructor's body runs and outlives the destructor's, so
    // both localization resets happen while the directory is there.
    test::TempDataDir data;
};

TEST_P(StartMenuShapes, CardsAreWholeAndApart) {
    const auto [width, height] = GetParam();
    const std::vector<std::string> parts = {"StartMenu/Cards/NewProject", "StartMenu/Cards/Projects",
                                            "StartMenu/Cards/Tutorials", "StartMenu/TopButtons/Settings",
                                            "StartMenu/TopButtons/WhatsNew"};
    std::string script = "wait 0.3\n";
    for (const auto& p : parts) script += "dump " + p + "\n";
    std::ostringstream out, err;
    ASSERT_EQ(RunScript(script, width, height, out, err), 0) << err.str();
    std::vector<Box> boxes;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        // A dump also prints the objects below its path, so only exact matches are kept. They
        // arrive in the order of the dump commands, which makes boxes[i] the rectangle of
        // parts[i].
        for (const auto& p : parts)
            if (j["path"] == p) boxes.push_back({j["rect"][0], j["rect"][1], j["rect"][2], j["rect"][3]});
    }
    // A missing or repeated match would shift the indices that the checks below share between both
    // lists.
    ASSERT_EQ(boxes.size(), parts.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].Inside(width, height)) << parts[i];
        // Starting at i + 1 compares each pair once, 10 pairs for the five parts, and never a box
        // with itself.
        for (size_t k = i + 1; k < boxes.size(); ++k) EXPECT_FALSE(boxes[i].Overlaps(boxes[k])) << parts[i] << " / " << parts[k];
    }
}

// Two wide windows and two tall ones, from 16:9 to 3:5.
INSTANTIATE_TEST_SUITE_P(Windows, StartMenuShapes,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 600}, std::pair{1024, 1280},
                                           std::pair{960, 1600}));

}  // namespace
}  // namespace cvx::script
