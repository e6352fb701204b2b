/*
 * Follows analytics events from AnalyticsManager to the JSON lines that the shared
 * AnalyticsService leaves on disk. An event is written only if the edition allows it and the
 * service is enabled. The service starts switched off, so a test picks the edition first and then
 * calls InitStepOne, which enables it for the normal edition. The fixture fixes the clock and uses
 * a temporary data directory, which lets whole lines be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/ClayvoxenRuntimeConfig.h"
#include "model/Project.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

namespace ev = AnalyticsEvents;

class Analytics : public ::testing::Test {
protected:
    // The service is a shared object, so its state is reset on both sides of a test. The fixed
    // clock gives the time 2026-12-23T08:07:13Z in every line.
    Analytics() {
        AnalyticsService::Shared().Reset();
        Clock::SetTestUtcTicks(test::UtcTicks(2026, 12, 23, 8, 7, 13));
    }
    ~Analytics() override {
        AnalyticsService::Shared().Reset();
        ClayvoxenRuntimeConfig::SetForTests(std::nullopt);
    }

    // Every recorded line, each parsed (a malformed line fails the test).
    static std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        const auto text = ReadFileText(AnalyticsService::filePath());
        // No file means that nothing was recorded, which yields an empty list and not a failure.
        if (!text) return out;
        size_t start = 0;
        while (start < text->size()) {
            const size_t end = text->find('\n', start);
            EXPECT_NE(end, std::string::npos) << "the last line is not finished";
            // EXPECT_NE does not leave the function. Without this break, npos + 1 would wrap to 0
            // and the loop would start over from the beginning of the text.
            if (end == std::string::npos) break;
            out.push_back(nlohmann::json::parse(text->substr(start, end - start)));
            start = end + 1;
        }
        return out;
    }

    // Everything a user could trigger, as the screens send it.
    static void SendOneOfEach(const std::shared_ptr<Project>& project) {
        AnalyticsManager::SendEvent(ev::menuOpened, {{std::string(ev::projectCount), 0}});
        AnalyticsManager::SendSimpleEvent(ev::newProjectClicked);
        AnalyticsManager::SendEvent(ev::tutorialShown, {{std::string(ev::tutorialId), "TUTORIAL_BASICS"}});
        AnalyticsManager::SendProjectInfo(ev::photoEditStarted, project);
        AnalyticsManager::SendSimpleEvent(ev::gifExported);
        AnalyticsManager::SendSimpleEvent(ev::videoExported);
    }

    // As a member it is created before the constructor's body and removed after the destructor's
    // body, so both service resets happen while the directory exists.
    test::TempDataDir dir;
};

std::shared_ptr<Project> ProjectWithSounds(int frames, std::initializer_list<int> soundFrames) {
    auto p = std::make_shared<Project>();
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(16, 16, i), {}, {}}, -1));
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    for (int f : soundFrames) EXPECT_TRUE(p->SetSoundToFrame(f, test::ToneClip(441)));
    return p;
}

TEST_F(Analytics, NormalEditionRecordsEachEventWithItsParameters) {
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
    AnalyticsManager::InitStepOne();
    // Sounds on frames 0 and 2 of three give the expected frameCount 3 and soundCount 2.
    SendOneOfEach(ProjectWithSounds(3, {0, 2}));

    const auto lines = Lines();
    // Must stop the test on a mismatch, since the loop below uses the line count to index the six
    // expected entries.
    ASSERT_EQ(lines.size(), 6u);
    const nlohmann::json expected[] = {
        {{"time", "2026-12-23T08:07:13Z"}, {"event", "menuOpened"}, {"parameters", {{"projectCount", 0}}}},
        {{"time", "2026-12-23T08:07:13Z"}, {"event", "newProjectClicked"}},
        {{"time", "2026-12-23T08:07:13Z"}, {"event", "tutorialShown"}, {"parameters", {{"tutorialId", "TUTORIAL_BASICS"}}}},
        {{"time", "2026-12-23T08:07:13Z"},
         {"event", "photoEditStarted"},
         {"parameters", {{"frameCount", 3}, {"soundCount", 2}}}},
        {{"time", "2026-12-23T08:07:13Z"}, {"event", "gifExported"}},
        {{"time", "2026-12-23T08:07:13Z"}, {"event", "videoExported"}},
    };
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // The JSON library treats 0 and 0.0 as equal, so the comparison above would not notice a count
    // written as a float.
    EXPECT_TRUE(lines[0]["parameters"]["projectCount"].is_number_integer());
}

TEST_F(Analytics, EducationEditionWritesNothingAtAllEvenWithTheServiceSwitchedOn) {
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Education);
    AnalyticsManager::InitStepOne();
    EXPECT_FALSE(AnalyticsService::Shared().isEnabled());
    SendOneOfEach(ProjectWithSounds(1, {}));
    // Enabling the service directly goes past the choice made by InitStepOne. The file must still
    // not appear, so the edition is enforced on the sending path too.
    AnalyticsService::Shared().SetEnabled(true);
    SendOneOfEach(ProjectWithSounds(1, {}));
    EXPECT_FALSE(std::filesystem::exists(AnalyticsService::filePath()));
}

TEST_F(Analytics, ASwitchedOffServiceReceivesNothing) {
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
    SendOneOfEach(ProjectWithSounds(1, {}));  // before start-up: off
    EXPECT_FALSE(std::filesystem::exists(AnalyticsService::filePath()));

    AnalyticsManager::InitStepOne();
    AnalyticsManager::SendSimpleEvent(ev::speedDialogShown);
    AnalyticsService::Shared().SetEnabled(false);
    SendOneOfEach(ProjectWithSounds(1, {}));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "speedDialogShown");
}

TEST_F(Analytics, ProjectInfoForNoProjectIsSkipped) {
    ClayvoxenRuntimeConfig::SetForTests(EBuildType::Normal);
    AnalyticsManager::InitStepOne();
    AnalyticsManager::SendProjectInfo(ev::premiereStarted, nullptr);
    // An empty project is still a project: it is reported with zero counts, while the null one
    // before it leaves no line.
    AnalyticsManager::SendProjectInfo(ev::premiereFinished, std::make_shared<Project>());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "premiereFinished");
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"frameCount", 0}, {"soundCount", 0}}));
}

}  // namespace
}  // namespace cvx
