/*
 * Drives the greenscreen pop-up and the set-up object behind it, from bare notifications up to
 * button clicks in a built scene. The fixture puts the pop-up on a screen together with a small
 * test editor, both sharing one set-up and one project. A test shows the pop-up on that set-up,
 * clicks or calls into it, and reads the outcome back from the set-up, the frames, the toggles and
 * a count of change notifications. Picking files and colours takes further app frames, so those
 * tests run some before checking. The averaging of picked pixels needs no scene and is tested on
 * plain pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GreenscreenFixture.h"
#include "imaging/GreenscreenPopup.h"
#include "model/AppData.h"
#include "platform/image/JpegCodec.h"
#include "platform/desktop/FilePicker.h"
#include "platform/desktop/GalleryImages.h"
#include "platform/os/Log.h"
#include "platform/desktop/ScriptedFileChooser.h"
#include "platform/render/PngWriter.h"
#include "scenes/GreenscreenPopupLayout.h"
#include "scenes/LayoutKit.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeGreenscreenSetup, ANewListReadsTheFirstFramesBackgroundAndAChangeReachesEveryFrame) {
    RuntimeGreenscreenSetup setup;
    // Two counters keep the notifications apart: a new list of frames raises the range one, an
    // applied background the set-up one.
    int ranges = 0, changes = 0;
    setup.onFrameRangeChanged.Add([&](RuntimeGreenscreenSetup&) { ++ranges; });
    setup.onSetupChanged.Add([&](RuntimeGreenscreenSetup&) { ++changes; });
    auto a = std::make_shared<Frame>("p", "a.jpg"), b = std::make_shared<Frame>("p", "b.jpg");
    // Only the first frame gets a background, so reading back "red" shows that the first frame
    // decides, even where the others differ.
    a->setBackgroundId(std::string("red"));
    auto list = std::make_shared<const std::vector<Project::FramePtr>>(std::vector<Project::FramePtr>{a, b});
    setup.setFrames(list);
    EXPECT_EQ(setup.backgroundId(), std::optional<std::string>("red"));
    EXPECT_TRUE(setup.on());
    EXPECT_TRUE(setup.hasAnyFrames());
    setup.setFrames(list);  // the same list: nothing
    EXPECT_EQ(ranges, 1);
    EXPECT_EQ(changes, 0);

    setup.ChangeBackground(std::string("blue"), true);
    EXPECT_EQ(a->backgroundId(), std::optional<std::string>("blue"));
    EXPECT_EQ(b->backgroundId(), std::optional<std::string>("blue"));
    EXPECT_EQ(changes, 1);
    // From here the set-up and its frames disagree on purpose: the set-up is off while the frame
    // still holds "blue".
    setup.ChangeBackground(std::nullopt, false);  // stored only
    EXPECT_FALSE(setup.on());
    EXPECT_EQ(a->backgroundId(), std::optional<std::string>("blue"));

    // No frames: the new-frame set-up still notifies, for the preview.
    setup.setFrames(std::vector<Project::FramePtr>{});
    EXPECT_FALSE(setup.hasAnyFrames());
    EXPECT_FALSE(setup.on());
    setup.ChangeBackground(std::string("red"), true);
    // One from "blue" and one from this call. The total of 2 also shows that neither the
    // stored-only change nor the empty list raised a notification.
    EXPECT_EQ(changes, 2);
}

// A stand-in for the photos editor around the pop-up.
struct PickHost : Component, IColorPickHost {
    int prepared = 0, restored = 0;
    Ref<GreenscreenPopup> popup;
    std::shared_ptr<RuntimeGreenscreenSetup> setup;
    // Hiding the pop-up is the host's share of a pick, so the pop-up is expected to be invisible
    // as soon as the colour button was clicked.
    void PrepareForColorPicking() override {
        ++prepared;
        popup->Hide();
    }
    // Shows the pop-up on the shared set-up again, not on a new one, so both popup and setup must
    // be filled in before a pick starts.
    void RestoreAfterColorPicking() override {
        ++restored;
        popup->Show(setup);
    }
};

class GreenscreenPopupTest : public test::GreenscreenTest {
protected:
    // Showing the pop-up is left to the tests, because several prepare the set-up, the project or
    // the app's settings first and check what Show makes of them.
    GreenscreenPopupTest() {
        GameObject* screen = engine().activeScene().CreateGameObject("Screen");
        layout::RootCanvas(*screen, 0);
        // The host sits on the same object the pop-up is built on; the colour test later expects
        // the tap target as a child of that object.
        editor = screen->AddComponent<PickHost>();
        popup = layouts::BuildGreenscreenPopup(*screen);
        // Collects the error terms, so that tests can compare them, and also check that none was
        // raised.
        popup->_showError = [this](const std::string& term) { errors.push_back(term); };
        editor->popup = popup;
        setup = std::make_shared<RuntimeGreenscreenSetup>();
        // Assigned from right to left: the fixture and the set-up hold the same two-frame project,
        // so a change made through one is seen through the other.
        setup->project = project = MakeProject(2);
        setup->onSetupChanged.Add([this](RuntimeGreenscreenSetup&) { ++changes; });
        editor->setup = setup;
        Frame();
    }
    // The read permission and the file chooser are shared by the whole process. Without this reset
    // a denied permission or a scripted chooser would carry over into the next test.
    ~GreenscreenPopupTest() override {
        GalleryImages::SetReadPermissionForTests(std::nullopt);
        FilePicker::Shared().Configure("auto");
    }

    // Names the row's children from first to last, "Off" and "Import" included. The pop-up's
    // cells() holds just the backgrounds, so cells()[0] is the entry at index 1 here.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        GameObject& content = popup->_backgroundsContent->gameObject();
        for (size_t i = 0; i < content.childCount(); ++i) names.push_back(content.GetChild(i)->name());
        return names;
    }
    // Gathers the marks of the off button and the cells in one list, so comparing it with a single
    // name also proves that no second mark was left behind.
    std::vector<std::string> Toggled() const {
        std::vector<std::string> on;
        if (popup->_offButton->toggled()) on.push_back("Off");
        for (GreenscreenBgCell* c : popup->cells())
            if (c->toggled()) on.push_back(c->backgroundId());
        return on;
    }
    // Runs frames until the scripted chooser's answer has been delivered.
    void Pick() {
        // A fixed number of rounds, since a cancelled choice leaves no result to wait for. Each
        // round polls the chooser first and then runs a frame, which can act on the answer.
        for (int i = 0; i < 5; ++i) {
            FilePicker::Shared().Poll();
            Frame();
        }
    }

    PickHost* editor = nullptr;
    GreenscreenPopup* popup = nullptr;
    std::shared_ptr<RuntimeGreenscreenSetup> setup;
    std::shared_ptr<Project> project;
    std::vector<std::string> errors;
    // Counts onSetupChanged, which tells an applied change from one that was merely stored or
    // displayed.
    int changes = 0;
};

TEST_F(GreenscreenPopupTest, ListsOffThenTheBuiltInsNewestFirstThenTheProjectsOwnOnceAndImportLast) {
    ASSERT_TRUE(project->AddCustomBackground(test::SolidPicture(40, 30, 9, 9, 9)));
    const std::string own = project->customBackgroundIds()[0];
    provider->RefreshProjectSpecificBackgrounds(*project);  // as the editor does on opening
    // Stored without being applied, so that the count of changes can still be 0 at the end.
    setup->ChangeBackground(std::string("red"), false);
    popup->Show(setup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(Order(), (std::vector<std::string>{"Off", "Background-" + own, "Background-white", "Background-red",
                                                 "Background-blue", "Import"}));
    EXPECT_EQ(Toggled(), std::vector<std::string>{"red"});
    // Each cell shows its thumbnail at the thumbnail's own ratio.
    GreenscreenBgCell* ownCell = popup->cells()[0];
    ASSERT_TRUE(ownCell->_thumbImage->sprite());
    // The own picture is 40 by 30, a ratio of 1.333, and the built-in after it 64 by 36, a ratio
    // of 1.778. Two different ratios show that the cells do not share a fixed one.
    EXPECT_NEAR(ownCell->_thumbFitter->aspectRatio(), 4.0f / 3.0f, 0.02f);
    EXPECT_NEAR(popup->cells()[1]->_thumbFitter->aspectRatio(), 64.0f / 36.0f, 0.02f);
    EXPECT_EQ(ownCell->backgroundId(), own);

    popup->Hide();
    popup->Show(setup);
    EXPECT_EQ(Order().size(), 6u);  // the project's own cell is not made twice
    EXPECT_EQ(changes, 0);          // showing changes no frame
}

TEST_F(GreenscreenPopupTest, ChoosingAppliesEvenTheChosenOneAndTurningOffTwiceDoesNothing) {
    setup->setFrames(project->frames());
    popup->Show(setup);
    EXPECT_EQ(Toggled(), std::vector<std::string>{"Off"});
    popup->TurnOff();  // already off: no re-keying
    EXPECT_EQ(changes, 0);

    // No picture of the project's own is in the row here, so the cells are white, red and blue,
    // and index 1 is "red".
    popup->cells()[1]->_button->onClick().Invoke();  // "red"
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Toggled(), std::vector<std::string>{"red"});
    EXPECT_EQ(project->GetFrame(1)->backgroundId(), std::optional<std::string>("red"));
    // Unlike turning off twice, choosing the marked cell again counts as a change and raises the
    // notification once more.
    popup->cells()[1]->_button->onClick().Invoke();  // again: applied again
    EXPECT_EQ(changes, 2);

    popup->_offButton->onClick().Invoke();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Toggled(), std::vector<std::string>{"Off"});
    EXPECT_FALSE(project->GetFrame(0)->usesGreenscreen());

    // A new selection moves the marks along without touching frames.
    project->GetFrame(1)->setBackgroundId(std::string("blue"));
    setup->setFrames(std::vector<Project::FramePtr>{project->GetFrame(1)});
    EXPECT_EQ(Toggled(), std::vector<std::string>{"blue"});
    EXPECT_EQ(changes, 3);
}

TEST_F(GreenscreenPopupTest, TheToleranceIsGlobalRaisesNothingAndIsSavedOnHide) {
    // Set before Show, because the slider takes its starting value from the app's settings when
    // the pop-up opens.
    AppData::instance().alphaDetectionSettings().hueTolerance = 0.2f;
    popup->Show(setup);
    Slider& slider = *popup->_toleranceSlider;
    EXPECT_FLOAT_EQ(slider.minValue(), AlphaDetectionSettings::MIN_TOLERANCE);
    EXPECT_FLOAT_EQ(slider.maxValue(), AlphaDetectionSettings::MAX_TOLERANCE);
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    slider.setValue(0.3f);
    EXPECT_FLOAT_EQ(AppData::instance().alphaDetectionSettings().hueTolerance, 0.3f);
    EXPECT_EQ(changes, 0);
    popup->Hide();
    // Drops the settings in memory, so the 0.3 below can come only from what Hide had written.
    AppData::ResetDomain();  // read back from the file
    EXPECT_FLOAT_EQ(AppData::instance().alphaDetectionSettings().hueTolerance, 0.3f);
}

TEST_F(GreenscreenPopupTest, AnImportedPictureIsScaledTo2048StoredSelectedAndApplied) {
    setup->setFrames(project->frames());
    popup->Show(setup);
    ScriptedFileChooser& chooser = FilePicker::Shared().UseScriptedChooser();
    const fs::path big = assets.path() / "big.png";
    ASSERT_TRUE(WritePng(*test::SolidPicture(3000, 1500, 200, 100, 50), big));
    // The answer has to be queued before the click that asks for it.
    chooser.QueueChosen(big);
    LogCapture log;
    popup->_selectCustomBackgroundButton->onClick().Invoke();
    Pick();
    EXPECT_TRUE(log.Contains("Image picked: " + big.string()));
    ASSERT_EQ(project->customBackgroundIds().size(), 1u);
    const std::string id = project->customBackgroundIds()[0];
    Picture stored = FrameOperations::LoadTextureFromFile(project->runtimeProjectPath() / id);
    ASSERT_TRUE(stored);
    // The longer side is brought to 2048 and the other follows: 1500 * 2048 / 3000 = 1024. The
    // picture is read back from the project's folder, so this checks the file and not a copy in
    // memory.
    EXPECT_EQ(stored->width(), 2048);
    EXPECT_EQ(stored->height(), 1024);
    EXPECT_EQ(Order()[1], "Background-" + id);  // before all older cells
    EXPECT_EQ(Toggled(), std::vector<std::string>{id});
    EXPECT_EQ(project->GetFrame(0)->backgroundId(), std::optional<std::string>(id));
    // One import changes two frames but notifies once.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].fileTypes, GalleryImages::LoadableImageTypes());

    // Cancelled: only the log line.
    chooser.QueueCancelled();
    // The line of the first pick begins with the same words, so without clearing the log the check
    // below would pass on the old entry.
    log.Clear();
    popup->AddCustomBackground();
    Pick();
    EXPECT_TRUE(log.Contains("Image picked: "));
    EXPECT_EQ(project->customBackgroundIds().size(), 1u);
    EXPECT_TRUE(errors.empty());

    // Not a picture: the import error, nothing added.
    const fs::path junk = assets.path() / "junk.png";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the chooser hands it over.
    std::ofstream(junk) << "not a picture";
    chooser.QueueChosen(junk);
    popup->AddCustomBackground();
    Pick();
    EXPECT_EQ(errors, std::vector<std::string>{"DAILOG_BG_IMPORT_FAILED"});
    EXPECT_EQ(project->customBackgroundIds().size(), 1u);

    // No access to the pictures: the permission message, no chooser.
    GalleryImages::SetReadPermissionForTests(false);
    // No Pick() follows: the message is expected within the call itself, before a chooser could be
    // asked.
    popup->AddCustomBackground();
    EXPECT_EQ(errors.back(), "DIALOG_ALLOW_PHOTO_READ");
    // The import, the cancelled choice and the junk file made three requests; the refused one adds
    // none.
    EXPECT_EQ(chooser.requests().size(), 3u);
    EXPECT_EQ(changes, 1);
}

TEST_F(GreenscreenPopupTest, PickingAColourGoesThroughTheEditorAndSwitchesTheGreenscreenOn) {
    setup->setFrames(project->frames());
    popup->Show(setup);
    popup->_greenscreenColorButton->onClick().Invoke();
    EXPECT_EQ(editor->prepared, 1);
    EXPECT_FALSE(popup->isVisible());
    // The tap target now covers the editor.
    GameObject& pick = popup->_fullscreenPickColorButton->gameObject();
    EXPECT_TRUE(pick.activeInHierarchy());
    // Hanging on the editor's object, the target does not depend on the pop-up, which is hidden
    // during the pick.
    EXPECT_EQ(pick.parent(), &editor->gameObject());
    RectTransform* rt = RectTransform::Of(pick);
    // Anchors at opposite corners of the parent stretch the target with it, whatever the screen's
    // size.
    EXPECT_EQ(rt->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(rt->anchorMax(), (Vec2{1, 1}));

    popup->_fullscreenPickColorButton->onClick().Invoke();
    // The pick is not expected to be complete when the click returns; two frames let it finish.
    Frame();
    Frame();
    EXPECT_EQ(editor->restored, 1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(pick.activeSelf());
    // Off before: on now, with the last built-in background.
    EXPECT_EQ(setup->backgroundId(), std::optional<std::string>("white"));
    EXPECT_EQ(project->GetFrame(0)->backgroundId(), std::optional<std::string>("white"));
    EXPECT_EQ(changes, 1);

    // On already: the background stays and the frames are re-keyed.
    popup->PickGreenscreenColor();
    popup->OnColorPicked();
    Frame();
    Frame();
    EXPECT_EQ(setup->backgroundId(), std::optional<std::string>("white"));
    // The background's id is unchanged, yet a change must be raised, because a new key colour
    // alters the composites of frames that already use the greenscreen.
    EXPECT_EQ(changes, 2);
}

TEST_F(GreenscreenPopupTest, TheHelpButtonOpensTheHowToWindow) {
    popup->Show(setup);
    // The window is looked up beside the pop-up and exists before the click, inactive, so the
    // button has to activate it.
    GameObject* intro = popup->gameObject().parent()->Find("GreenscreenIntro");
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->activeSelf());
    popup->_questionButton->onClick().Invoke();
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_NE(intro->GetComponent<GreenscreenIntroUI>(), nullptr);
}

TEST_F(GreenscreenPopupTest, TheChosenCellIsScrolledIntoViewAndTheRowNeverPassesItsStart) {
    // Six own pictures and three built-ins, with "Off" and "Import", make a row of eleven entries,
    // long enough to need scrolling to its far end.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(project->AddCustomBackground(test::SolidPicture(40, 30, 9, 9, 9)));
    provider->RefreshProjectSpecificBackgrounds(*project);
    setup->ChangeBackground(std::string("blue"), false);  // the last cell before the import cell
    popup->Show(setup);
    // Gives the layout and the scrolling time to come to rest before positions are measured.
    for (int i = 0; i < 30; ++i) Frame();
    RectTransform& content = *popup->_backgroundsContent;
    RectTransform& viewport = *popup->_backgroundsScrollRect->viewport();
    // Corner 0 is the lower left and corner 2 the upper right, so their x values are the left and
    // right edges.
    const auto screenX = [](RectTransform& rt) {
        Vec2 c[4];
        rt.GetWorldCorners(c);
        return std::pair{c[0].x, c[2].x};
    };
    GreenscreenBgCell* blue = popup->cells().back();
    ASSERT_EQ(blue->backgroundId(), "blue");
    const auto [cellLeft, cellRight] = screenX(*RectTransform::Of(blue->gameObject()));
    const auto [viewLeft, viewRight] = screenX(viewport);
    // A negative x means that the row has moved left, so the cell is not in view merely because
    // everything fits.
    EXPECT_LT(content.anchoredPosition().x, 0.0f);
    EXPECT_GE(cellLeft, viewLeft);
    EXPECT_LE(cellRight, viewRight - 9.0f);  // 10 units of margin, at scale 1
    EXPECT_GE(cellRight, viewRight - 11.0f);

    // Back to "off", the first cell: 10 units from the edge would be past
    // the row's start (its padding is less), so it stops at the start.
    popup->TurnOff();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0.0f);
}

TEST(GreenscreenColorPick, AveragesTheTwentyFivePixelsAroundTheTapClampedToThePicture) {
    // 8×4, top row first: the left half red, the right half blue; the
    // bottom row (screen y 0) green.
    Picture shot = test::SolidPicture(8, 4, 255, 0, 0);
    uint8_t* px = shot->pixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = px + (y * 8 + x) * 3;
            // The order matters: the bottom row is painted last and overwrites red and blue alike
            // with green.
            if (x >= 4) p[0] = 0, p[2] = 255;
            if (y == 3) p[0] = 0, p[1] = 255, p[2] = 0;
        }
    struct Case {
        Vec2 at;
        int screenW, screenH;
        Color expected;
    };
    // Screen y runs upwards and picture rows downwards, so a tap at y 0 lands in row 3. For the
    // first case the columns are 0, 0, 0, 1, 2 and the rows 1, 2, 3, 3, 3: three green rows of
    // five make 15, two red ones 10.
    const Case cases[] = {
        // The lower-left corner: the square is clamped, the bottom row
        // counts three times (15 of 25), red the rest.
        {{0, 0}, 8, 4, {10 / 25.0f, 15 / 25.0f, 0, 1}},
        // Upper-right corner: x 5..7 with 7 three times, rows 0..1 clamped.
        {{7, 3}, 8, 4, {0, 0, 1, 1}},
        // A screen of half the pixels (a high-density display): the tap at
        // (3.5, 1.5) lands on picture pixel (7, 3).
        {{3.5f, 1.5f}, 4, 2, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Color got = GreenscreenPopup::AveragePickedColor(*shot, c.at, c.screenW, c.screenH);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(got.a, 1.0f, 1e-5);
    }
}

}  // namespace
}  // namespace cvx
