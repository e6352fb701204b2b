#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "platform/image/ScaledImageDecoder.h"
#include "platform/os/Files.h"
#include "common/TempDataDir.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UnusedKeys.h"
#include "platform/ui/Text.h"
#include "shell/Transition.h"
#include "../platform/ui/UiFixture.h"

namespace cvx::script {
namespace {

using test::UiTest;

// Switches an object on after a number of frames: something the script
// must wait for.
class ShowLater : public Component {
public:
    Ref<GameObject> target;
    int frames = 120;

protected:
    void Update() override {
        if (--frames == 0 && target) target->SetActive(true);
    }
};

// A screen under the (hidden) overlay: a button that logs its clicks, a
// handle that logs its drag, a label and an inactive panel. It outlives the
// app's first scene and lies above it.
struct Screen {
    int backs = 0;
    BackKey::Id backListener = 0;
    std::vector<std::string> keys;
    UnusedKeys::Id keyListener = 0, releaseListener = 0;

    void Build() {
        Transition::instance().m_canvas->setEnabled(false);
        GameObject* root = Engine::Instance().activeScene().CreateGameObject("Canvas");
        auto* canvas = root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>()->setSortingOrder(100);
        Engine::Instance().DontDestroyOnLoad(root);
        Image* button = UiTest::MakeImage(canvas, "Button", {100, 100, 200, 80});
        button->gameObject().AddComponent<test::ClickRecorder>("button");
        UiTest::MakeImage(canvas, "Handle", {400, 100, 100, 100})
            ->gameObject()
            .AddComponent<test::DragRecorder>("handle");
        UiTest::MakeBox(canvas, "Label", {100, 300, 300, 50})->gameObject().AddComponent<Text>()->setText("Hello");
        UiTest::MakeImage(canvas, "Hidden", {0, 0, 10, 10})->gameObject().SetActive(false);
        Image* later = UiTest::MakeImage(canvas, "Later", {600, 300, 100, 100});
        later->gameObject().SetActive(false);
        root->AddComponent<ShowLater>()->target = &later->gameObject();
        BackKey::RemoveListener(backListener);  // a test may run several scripts
        backListener = BackKey::AddListener([this] { ++backs; });
        UnusedKeys::RemoveListener(keyListener);
        UnusedKeys::RemoveReleaseListener(releaseListener);
        const auto record = [this](const KeyEventData& k) { keys.push_back((k.released ? "up " : "down ") + k.key); };
        keyListener = UnusedKeys::AddListener(record);
        releaseListener = UnusedKeys::AddReleaseListener(record);
    }
    ~Screen() {
        BackKey::RemoveListener(backListener);
        UnusedKeys::RemoveListener(keyListener);
        UnusedKeys::RemoveReleaseListener(releaseListener);
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The bodies of the constructor and destructor run while `data` is alive, so localization is
    // reset both times with the paths pointing into the temporary directory.
    ScriptRunnerTest() { Localization::ResetInstance(); }
    ~ScriptRunnerTest() override { Localization::ResetInstance(); }

    int Run(const std::string& script) {
        out.str({});
        err.str({});
        test::Journal().clear();
        return RunScript(script, 1280, 720, out, err, [this] { screen.Build(); });
    }

    // Declared first and so destroyed last, after the screen has removed its listener.
    test::TempDataDir data;
    Screen screen;
    std::ostringstream out, err;
};

TEST_F(ScriptRunnerTest, DrivesAScreenByPathPointAndKey) {
    // The canvas is unscaled: screen y 100..180 is window y 540..620.
    EXPECT_EQ(Run("tap Canvas/Button\n"
                  "tap 200,580\n"
                  "tap 900,100\n"  // beside everything
                  "drag Canvas/Handle 700,400\n"
                  "key Escape\n"
                  "keydown r\n"
                  "frames 3\n"
                  "keyup r\n"
                  "key Return\n"
                  "dump Canvas/Label\n"
                  "quit\n"
                  "tap Canvas/Nothing\n"),  // never reached
              0)
        << err.str();
    const auto journal = test::Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "button.Click"), 2);
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "handle.BeginDrag"), journal.end());
    EXPECT_EQ(journal.back(), "handle.EndDrag");
    EXPECT_EQ(screen.backs, 1);
    EXPECT_EQ(screen.keys, (std::vector<std::string>{"up Escape", "down R", "up R", "down Return", "up Return"}));
    EXPECT_EQ(out.str(),
              "{\"active\":true,\"interactable\":true,\"path\":\"Canvas/Label\",\"rect\":[100,370,300,50],"
              "\"text\":\"Hello\"}\n");
}

TEST_F(ScriptRunnerTest, WaitForRunsUntilTheTargetShows) {
    EXPECT_EQ(Run("waitfor Canvas/Later\ntap Canvas/Later\nwaitfor Canvas/Button 0.1\n"), 0) << err.str();
}

TEST_F(ScriptRunnerTest, ExitCodesNameTheLineAndTheObject) {
    const struct {
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"frames 2\ntap Canvas/Nothing\n", kMissingObject, "script line 2: no object at 'Canvas/Nothing'"},
        {"tap Canvas/Hidden\n", kMissingObject, "script line 1: 'Canvas/Hidden' is not active"},
        {"frames 1\njump Canvas\n", kBadScript, "script line 2: unknown command 'jump'"},
        {"dump No/Such\n", kMissingObject, "script line 1: no object at 'No/Such'"},
        // Shown after two seconds: a second is too short a wait.
        {"waitfor Canvas/Later 1\n", kMissingObject, "script line 1: 'Canvas/Later' is not active"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), c.code) << c.script;
        EXPECT_EQ(err.str(), std::string(c.message) + "\n") << c.script;
    }
}

TEST_F(ScriptRunnerTest, ScreenshotsAndDumpsSeeTheWholeTree) {
    const std::filesystem::path shot = data.path() / "shot.png";
    EXPECT_EQ(Run("screenshot " + shot.string() + "\ndump\n"), 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
    // Every object has its line, the persistent overlay's too, inactive ones
    // without a rectangle.
    const std::string dump = out.str();
    EXPECT_NE(dump.find("\"path\":\"Canvas/Button\""), std::string::npos);
    EXPECT_NE(dump.find("\"path\":\"Transition/Logo\""), std::string::npos);
    // An inactive object still reports interactable as true; the two flags are independent in a
    // dump.
    EXPECT_NE(dump.find("{\"active\":false,\"interactable\":true,\"path\":\"Canvas/Hidden\",\"rect\":null}"),
              std::string::npos);
}

// A recording for a tutorial video: numbered pictures every N frames while
// it is on, the pointer gliding to its target and drawn as a dark ring.
TEST_F(ScriptRunnerTest, RecordingsShowThePointerGlidingToItsTarget) {
    const std::filesystem::path dir = data.path() / "recording";
    // The glide takes 24 frames and the tap 2: four pictures at 6 frames
    // each, none after the recording stops.
    ASSERT_EQ(Run("record " + dir.string() + " 6\ntap Canvas/Button\nrecord off\nframes 30\n"), 0) << err.str();
    const auto journal = test::Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "button.Click"), 1);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"00000.png", "00001.png", "00002.png", "00003.png"}));

    // The button's middle is window point (200, 580); by the last picture the
    // pointer is there, its ring 13 pixels out, and not there in the first.
    const auto ringAt = [&](const std::string& name) {
        const auto bytes = ReadFileBytes(dir / name);
        const Picture shot = bytes ? DecodeImageScaled(*bytes, 4096, false) : Picture{};
        if (!shot) return -1;
        const uint8_t* px = shot->pixels() + (size_t{580} * static_cast<size_t>(shot->width()) + 213) *
                                                 static_cast<size_t>(BytesPerPixel(shot->format()));
        return px[0] + px[1] + px[2];
    };
    EXPECT_LT(ringAt("00003.png"), 300);
    EXPECT_GT(ringAt("00000.png"), 300);
}

}  // namespace
}  // namespace cvx::script
