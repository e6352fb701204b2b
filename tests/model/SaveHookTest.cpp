/*
 * Checks that the app data is saved when the application loses focus or quits, by sending those
 * events through the test engine and looking for the file. The hook must exist before an event is
 * sent, so the tests call SaveHook::instance() first. The fixture supplies a temporary data
 * directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/SaveHook.h"
#include "platform/engine/EngineFixture.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

class SaveHookTest : public test::EngineTest {
protected:
    test::TempDataDir dir;
    bool Saved() const { return std::filesystem::exists(AppData::filePath()); }
};

TEST_F(SaveHookTest, SavesOnFocusLossAndOnQuitButNotOnFocusGain) {
    SaveHook::instance();
    Frame();
    AppData::instance().setFrameQuality(EFrameQuality::High);

    engine().SendApplicationFocus(true);
    EXPECT_FALSE(Saved());

    engine().SendApplicationFocus(false);
    ASSERT_TRUE(Saved());
    // The quality is stored as its number, with High written as 2.
    EXPECT_NE(ReadFileText(AppData::filePath())->find("\"m_frameQuality\": 2"), std::string::npos);

    // Removed so that the file found after quitting can only come from the quit event.
    std::filesystem::remove(AppData::filePath());
    engine().SendApplicationQuit();
    EXPECT_TRUE(Saved());
}

TEST_F(SaveHookTest, SurvivesSceneChanges) {
    SaveHook& hook = SaveHook::instance();
    engine().RegisterScene("Next", [](Scene& s) { s.CreateGameObject("other")->AddComponent<test::Recorder>("r"); });
    engine().LoadSceneAsync("Next");
    Frame();
    Frame();
    // The same hook object must still answer after the scene has been replaced.
    EXPECT_EQ(&SaveHook::instance(), &hook);
    engine().SendApplicationQuit();
    EXPECT_TRUE(Saved());
}

TEST_F(SaveHookTest, ADuplicateOnItsWayOutDoesNotSaveASecondTime) {
    SaveHook::instance();
    // Creates the app data while its directory is still usable; the directory is blocked
    // afterwards.
    AppData::instance();
    // Saving fails here, and each attempt says so in the log.
    const auto blocked = dir.path() / "blocked";
    std::ofstream(blocked) << "a file where the data directory should be";
    Paths::SetDataDirOverride(blocked);
    LogCapture log;
    engine().activeScene().CreateGameObject("again")->AddComponent<SaveHook>();
    engine().SendApplicationFocus(false);
    engine().SendApplicationQuit();  // reaches every component, the duplicate too
    // One failed save for the focus loss and one for the quit. A third would mean that the
    // duplicate had saved as well.
    EXPECT_EQ(log.Count("Could not save the app data"), 2u);
}

}  // namespace
}  // namespace cvx
