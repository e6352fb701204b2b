/*
 * Checks how the app moves between scenes: the overlay covers the screen, the new scene is loaded
 * behind it, and the caller's action runs once the overlay is off. The real screens are replaced
 * by scenes holding one named root object, so the name of the first root tells which scene is
 * active. RuntimeSession carries the project and the way back across changes, and it is reset
 * around each test because its state is static. Further tests cover the review rule and the
 * objects made at start-up.
 */
#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/os/Log.h"
#include "scenes/StartupObjects.h"
#include "scenes/TransitionLayout.h"
#include "shell/LoadBeforeScenes.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneFlowManager.h"
#include "shell/SceneNames.h"
#include "shell/Transition.h"
#include "../platform/ui/UiFixture.h"

namespace cvx {
namespace {

class SceneFlowTest : public test::UiTest {
protected:
    SceneFlowTest() {
        RuntimeSession::ResetDomain();
        // Templates have to be registered before one can be instantiated by name.
        layouts::RegisterTemplates();
        engine().Instantiate(layouts::kTransitionTemplate, nullptr);
        // Stand-ins for the screens: a root object named after the scene.
        for (const char* name : {SceneNames::kStartMenu, SceneNames::kProjectsList, SceneNames::kEditProject})
            engine().RegisterScene(name, [name](Scene& s) { s.CreateGameObject(std::string("Root of ") + name); });
        Frame();
    }
    ~SceneFlowTest() override { RuntimeSession::ResetDomain(); }

    std::string SceneRoot() {
        auto roots = engine().activeScene().GetRootGameObjects();
        // An empty string means the active scene has no root objects, which is how a test begins.
        return roots.empty() ? std::string() : roots.front()->name();
    }
    // Frames until `done` or ten seconds.
    double RunUntil(const std::function<bool()>& done) {
        double t = 0;
        // Running out of time is not a failure here; the caller has to check the state or the
        // returned seconds.
        while (!done() && t < 10) {
            Frame();
            t += 1.0 / 60.0;
        }
        return t;
    }
    bool overlayOn() { return Transition::instance().m_canvas->enabled(); }

    // Members are set up before the constructor body, so the data directory is in place before the
    // manager is first asked for.
    test::TempDataDir data;
    SceneFlowManager& flow = SceneFlowManager::instance();
};

TEST_F(SceneFlowTest, AChangeHidesTheNewSceneUntilItStandsAndActsAfterTheOverlayHasGone) {
    bool acted = false;
    // Starts as true so that the check below fails if the action never runs.
    bool overlayWhenActed = true;
    std::string sceneWhenActed;
    flow.LoadScene(SceneNames::kProjectsList, [&] {
        acted = true;
        overlayWhenActed = overlayOn();
        sceneWhenActed = SceneRoot();
    });
    Frame();
    EXPECT_TRUE(overlayOn());
    EXPECT_NE(SceneRoot(), "Root of ProjectsListScene");  // held back while the overlay fades in
    const double seconds = RunUntil([&] { return acted; });
    // One frame has already run before the count starts, so the measured time is about 1/60 s
    // short of the whole change.
    EXPECT_GE(seconds, 0.4);
    EXPECT_LT(seconds, 0.6);
    EXPECT_FALSE(overlayWhenActed);
    EXPECT_EQ(sceneWhenActed, "Root of ProjectsListScene");
    EXPECT_TRUE(SceneFlowManager::exists());  // persistent: it outlived the scene that asked
}

TEST_F(SceneFlowTest, SessionCarriesTheProjectAndBackGoesToTheRootScreenCameFrom) {
    auto project = std::make_shared<Project>();
    flow.LoadEditScene(project, EEditMode::Photos);
    EXPECT_EQ(RuntimeSession::currentProject(), project);
    EXPECT_EQ(RuntimeSession::startEditMode(), EEditMode::Photos);
    EXPECT_TRUE(std::filesystem::exists(AppData::filePath()));  // saved before the change
    // Waiting for the overlay as well lets the next change start from rest.
    RunUntil([&] { return SceneRoot() == "Root of EditProjectScene" && !overlayOn(); });

    const struct {
        ELastSceneType last;
        const char* expected;
    } cases[] = {{ELastSceneType::ProjectList, "Root of ProjectsListScene"},
                 {ELastSceneType::MainMenu, "Root of StartMenuScene"}};
    for (const auto& c : cases) {
        RuntimeSession::lastSceneType = c.last;
        RuntimeSession::GoToPreviousScene();
        RunUntil([&] { return SceneRoot() == c.expected && !overlayOn(); });
        EXPECT_EQ(SceneRoot(), c.expected);
        EXPECT_EQ(RuntimeSession::currentProject(), project);  // nothing clears it on leaving
    }
}

TEST_F(SceneFlowTest, ASceneThisBuildLacksIsReportedAndLeavesTheScreenAlone) {
    LogCapture log;
    flow.LoadTutorialsScene();
    // One second, more than the 0.6 s allowed for a complete change above.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(overlayOn());
    EXPECT_EQ(SceneRoot(), "");
    EXPECT_TRUE(log.Contains("TutorialsScene"));
}

TEST_F(SceneFlowTest, TheReviewIsDueAfterTheThirdProjectButTheDesktopNeverAsks) {
    AppData::instance();  // loaded before projects appear on disk
    auto addProject = [](int frames) {
        auto p = std::make_shared<Project>();
        // A failed ASSERT in here leaves only the lambda, not the test that called it.
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(p->InsertNewFrame(CameraFrame{test::GradientPicture(16, 16), {}, {}}, -1));
        AppData::instance().SaveProject(p);
    };
    addProject(3);
    addProject(11);
    EXPECT_FALSE(SceneFlowManager::ShouldAskForReview());  // two projects
    addProject(10);
    EXPECT_FALSE(SceneFlowManager::ShouldAskForReview());  // the last has 10 frames
    addProject(11);
    // Due with at least three projects and more than 10 frames in the last one: sizes 3, 11 are
    // too few, 3, 11, 10 end on a short one, and 3, 11, 10, 11 qualify.
    EXPECT_TRUE(SceneFlowManager::ShouldAskForReview());
    flow.ContinueAfterProjectFinished();
    RunUntil([&] { return SceneRoot() == "Root of ProjectsListScene" && !overlayOn(); });
    Frame();
    EXPECT_FALSE(AppData::instance().stats().hasAskedForReview());
    // Moving on without asking must not count as having asked, so the review stays due until
    // AskedForReview records it.
    EXPECT_TRUE(SceneFlowManager::ShouldAskForReview());
    AppData::instance().stats().AskedForReview();
    EXPECT_FALSE(SceneFlowManager::ShouldAskForReview());
}

TEST_F(SceneFlowTest, StartUpMakesTheListedObjectsAndAsksForSixtyFramesASecond) {
    Time::setTargetFrameRate(30);
    LoadBeforeScenes asset;
    // The empty first entry must not stop the later ones: the save hook is looked up below.
    asset.templates = {"", layouts::kSaveHookTemplate, layouts::kTransitionTemplate};
    asset.debugSettings.logCamResolutions = true;
    asset.Instantiate();
    Time::setTargetFrameRate(60);
    Frame();
    EXPECT_TRUE(DebugSettings::instance().logCamResolutions);
    // These settings are shared by the whole process, so they go back to their defaults for later
    // tests.
    DebugSettings::instance() = {};
    EXPECT_NE(engine().persistentScene().FindPath("SaveHook"), nullptr);

    // The shipped list names templates that exist.
    LogCapture log;
    const LoadBeforeScenes shipped = LoadBeforeScenes::Load();
    EXPECT_FALSE(shipped.templates.empty());
    // A different rate beforehand, so that the 60 read below can only come from AtStart.
    Time::setTargetFrameRate(30);
    LoadBeforeScenes::AtStart();
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(log.Contains("No template"));
    Frame();
    EXPECT_GE(GreenscreenBackgroundProvider::instance().backgrounds().size(), 8u);  // configured, not made on demand
}

}  // namespace
}  // namespace cvx
