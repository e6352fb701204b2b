// The edit scene's navigator, aspect-ratio editor and photos editor on the
// real layout: what each button and report does to the session's project.
#include <filesystem>
#include <fstream>

#include "EditSceneRig.h"
#include "editing/FrameEdit.h"
#include "imaging/AspectRatios.h"
#include "model/AppData.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Screen.h"

namespace cvx {
namespace {

using M = PhotosEditor::EViewMode;

// The letters from Order() stand for image ids, so a duplicated frame reads as the same letter as
// its source. That is how "ABCBCD" can show where copies landed.
class EditSceneTest : public test::EditSceneRig {
protected:
    // A new film with `n` photos whose order the tests read.
    void NewFilmWithPhotos(int n) {
        // The photos must be taken before the shots are remembered: RememberShots hands out
        // letters from the strip as it is at that moment, so later edits are read against the
        // shooting order.
        StartNewFilm(n);
        RememberShots();
    }
    // Drops the strip's selected run on the clipboard as a drag would.
    void CutSelectionToClipboard() {
        // The strip's dragger is driven by hand in the order of a real drag: started, offered to
        // the clipboard, finished. Passing true to the last event reports that a target took the
        // run; the refused drop further down passes false.
        MultiselectDragger* d = strip()._selectionDragger.get();
        d->onDragStarted.Invoke();
        ASSERT_TRUE(clipboard().OnDraggableWantsToDrop(&d->gameObject(), {0, 0}));
        d->onDragFinished.Invoke(true);
        Frames(2);
    }
};

TEST_F(EditSceneTest, ANewFilmStartsWithTheShapeClosestToTheScreen) {
    Open(nullptr, EEditMode::AspectRatio);
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(navigator->activeEditor(), aspect);
    // The rig's screen counts as 16:9, and at the default width of 1024 the height is 1024 * 9 /
    // 16 = 576.
    EXPECT_EQ(project()->desiredAspectRatio(), Int2(16, 9));
    EXPECT_EQ(project()->desiredCameraFrameSize(), Int2(1024, 576));
    EXPECT_TRUE(aspect->ratioButton({16, 9})->m_selectedObj->activeSelf());
    EXPECT_FALSE(aspect->ratioButton({3, 2})->m_selectedObj->activeSelf());
    aspect->OnRatioClicked({3, 2});
    Frames(2);
    // 1024 * 2 / 3 is 682.67, rounded to 683 and not cut to 682.
    EXPECT_EQ(project()->desiredCameraFrameSize(), Int2(1024, 683));
    // A click on a ratio has to reach the device too: the latest camera opening carries the new
    // size, not just the project.
    EXPECT_EQ(opened.back(), "Back camera 1024x683@30");
    EXPECT_TRUE(aspect->ratioButton({3, 2})->m_selectedObj->activeSelf());
    // Shown again, the project keeps its size; only a click changes it.
    navigator->GoForward();
    navigator->GoBack();
    EXPECT_EQ(navigator->activeEditor(), aspect);
    EXPECT_EQ(project()->desiredCameraFrameSize(), Int2(1024, 683));
}

TEST_F(EditSceneTest, TheRatioTableAndTheClosestChoice) {
    // The height is width * y / x, rounded to the nearest whole: 640 at 3:2 gives 426.67, so 427.
    // A ratio may be upright, as 2:4 makes 1920 into 3840. A zero y counts as 1, so 7:0 gives 1024
    // / 7 = 146.
    struct Case {
        int width;
        Int2 ratio;
        Int2 size;
    } sizes[] = {{640, {2, 1}, {640, 320}},     {640, {3, 2}, {640, 427}},     {1024, {3, 2}, {1024, 683}},
                 {1920, {2, 4}, {1920, 3840}}, {3840, {16, 9}, {3840, 2160}}, {1024, {7, 0}, {1024, 146}}};
    for (const Case& c : sizes) EXPECT_EQ(AspectRatios::FrameSizeFor(c.width, c.ratio), c.size) << c.width;
    // The nearest ratio by value wins: 1.6 lies 0.1 from 3:2 but 0.18 from 16:9. Screens beyond
    // the ends of the table take the end entry, as 19.5:9 (2.17) takes 2:1.
    struct Screen {
        float ratio;
        Int2 closest;
    } screens[] = {{19.5f / 9, {2, 1}}, {16.0f / 9, {16, 9}}, {1.6f, {3, 2}}, {4.0f / 3, {3, 2}}, {9.0f / 16, {2, 4}}};
    for (const Screen& s : screens) EXPECT_EQ(AspectRatios::Closest(s.ratio), s.closest) << s.ratio;
    EXPECT_EQ(AspectRatios::SafeRatio({5, 0}), 5);
}

TEST_F(EditSceneTest, BackFromThePhotosEditorReturnsToTheShapeUntilTheFirstPhoto) {
    Open(nullptr, EEditMode::AspectRatio);
    navigator->GoForward();
    Frames(2);
    EXPECT_EQ(navigator->activeEditor(), photos);
    EXPECT_EQ(photos->viewMode(), M::FirstFrame);
    EXPECT_TRUE(photos->startClean());
    // With no photo taken yet, going back leads to the shape editor, where the ratio can still be
    // changed. The first photo moves the view mode from FirstFrame to Normal.
    photos->GoBack();
    EXPECT_EQ(navigator->activeEditor(), aspect);
    navigator->GoForward();
    Frames(2);
    Shoot(1);
    EXPECT_EQ(project()->frameCount(), 1);
    EXPECT_EQ(photos->viewMode(), M::Normal);
    EXPECT_EQ(strip().cellCount(), 1);
    // With a dialog up, the back key does nothing.
    Dialog::instance().ShowOkMessage("OK", std::nullopt);
    photos->GoBack();
    EXPECT_EQ(navigator->activeEditor(), photos);
}

TEST_F(EditSceneTest, GoingOnToTheSoundsNeedsAPhotoAndSavesTheFilm) {
    Open(nullptr, EEditMode::AspectRatio);
    navigator->GoForward();
    Frames(2);
    // The strip is empty here, so the click must end in the message and leave the photos editor
    // active.
    photos->OnSoundClicked();
    EXPECT_TRUE(DialogShows(PhotosEditor::TAKE_SOME_PICTURES_FIRST));
    EXPECT_EQ(navigator->activeEditor(), photos);
    Dialog::instance().Hide();
    Frames(30);
    Shoot(1);
    photos->OnSoundClicked();
    Frames(2);
    EXPECT_EQ(navigator->activeEditor(), navigator->_soundsEditor.get());
    EXPECT_EQ(project()->frameCount(), 1);
    // Saved on the way: the film is in the list now.
    EXPECT_EQ(AppData::instance().projects().size(), 1u);
}

TEST_F(EditSceneTest, DuplicatingARunPutsTheCopiesAfterItAndKeepsTheSelection) {
    NewFilmWithPhotos(4);
    // Nothing selected: nothing is copied, no frame at -1 is read.
    photos->DuplicateFrames();
    EXPECT_EQ(project()->frameCount(), 4);
    // The edit refuses an invalid range by itself, so a caller that does not check its selection
    // first still leaves the project unchanged.
    EXPECT_FALSE(ApplyFrameEdit(*project(), FrameEdit::Duplicate(IntRange::invalid(), 0)).applied);
    strip().Select(1, 2);
    photos->DuplicateFrames();
    Frames(60);
    // B and C sit at 1 to 2, so their copies go in at 3, ahead of D. The letters cannot tell a
    // copy from its source, which is why the loop below compares the frame objects cell by cell.
    EXPECT_EQ(Order(project()->frames()), "ABCBCD");
    EXPECT_EQ(strip().cellCount(), 6);
    EXPECT_EQ(strip().selectionRange(), IntRange(1, 2));
    // The copies' cells show the copies, in strip order.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<PhotoCell*>(strip().cells()[i].get())->frame(), project()->GetFrame(i)) << i;
}

TEST_F(EditSceneTest, TheClipboardHoldsOneRunAndGivesItBackOrToTheTrash) {
    NewFilmWithPhotos(5);
    strip().Select(1, 2);
    CutSelectionToClipboard();
    EXPECT_EQ(Order(project()->frames()), "ADE");
    EXPECT_EQ(Order(project()->clipboard()), "BC");
    EXPECT_EQ(strip().cellCount(), 3);
    // The parked run hangs on the clipboard's own dragger, which is what later carries it back to
    // the strip or to the trash.
    EXPECT_EQ(clipboard().dragger()->draggedCount(), 2);
    // A second run is refused while one is parked, and hovering shows nothing.
    strip().Select(0, 0);
    MultiselectDragger* d = strip()._selectionDragger.get();
    d->onDragStarted.Invoke();
    clipboard().OnDraggableAbove(&d->gameObject(), {0, 0});
    EXPECT_FALSE(clipboard()._dropIndicator->activeSelf());
    EXPECT_FALSE(clipboard().OnDraggableWantsToDrop(&d->gameObject(), {0, 0}));
    // False ends the drag with nothing taken, and the strip must then show A again: three cells,
    // order unchanged.
    d->onDragFinished.Invoke(false);
    Frames(60);
    EXPECT_EQ(Order(project()->frames()), "ADE");
    EXPECT_EQ(strip().cellCount(), 3);
    // The parked run pasted at the start.
    MultiselectDragger* parked = clipboard().dragger();
    parked->onDragStarted.Invoke();
    // A point 5 units inside the left edge of the first cell means the gap before it, so the run
    // is inserted at 0.
    const Rect first = test::WorldRect(*strip().GetCellTransform(0));
    ASSERT_TRUE(strip().OnDraggableWantsToDrop(&parked->gameObject(), {first.x + 5, first.y + first.height / 2}));
    parked->onDragFinished.Invoke(true);
    Frames(60);
    EXPECT_EQ(Order(project()->frames()), "BCADE");
    EXPECT_EQ(project()->clipboardCount(), 0);
    EXPECT_EQ(strip().cellCount(), 5);
    EXPECT_TRUE(clipboard().isEmpty());
    // Cut again and drop the parked run on the trash: only the clipboard goes.
    strip().Select(3, 4);
    // The strip is BCADE, so 3 to 4 parks D and E. The dragger pointer fetched before the paste is
    // used again below, so the panel has to keep the same dragger when it empties and refills.
    CutSelectionToClipboard();
    parked->onDragStarted.Invoke();
    photos->m_trashDroppable->OnDraggableWantsToDrop(&parked->gameObject(), {0, 0});
    parked->onDragFinished.Invoke(true);
    Frames(2);
    EXPECT_EQ(Order(project()->frames()), "BCA");
    EXPECT_EQ(project()->clipboardCount(), 0);
    EXPECT_TRUE(clipboard().isEmpty());
}

TEST_F(EditSceneTest, ARunOnTheTrashOrTheDeleteKeyDeletesTheSelectedFrames) {
    NewFilmWithPhotos(5);
    strip().Select(1, 2);
    MultiselectDragger* d = strip()._selectionDragger.get();
    d->onDragStarted.Invoke();
    EXPECT_TRUE(photos->m_trashDroppable->OnDraggableWantsToDrop(&d->gameObject(), {0, 0}));
    d->onDragFinished.Invoke(true);
    Frames(60);
    EXPECT_EQ(Order(project()->frames()), "ADE");
    EXPECT_EQ(strip().cellCount(), 3);
    // After the first deletion the strip is ADE, so index 2 is E.
    strip().Select(2, 2);
    eventSystem->InjectKey("Delete");
    Frames(60);
    EXPECT_EQ(Order(project()->frames()), "AD");
    EXPECT_EQ(strip().cellCount(), 2);
    // Nothing selected: the key deletes nothing.
    eventSystem->InjectKey("Delete");
    Frames(2);
    EXPECT_EQ(project()->frameCount(), 2);
}

TEST_F(EditSceneTest, KeysShootDuplicateAndMoveTheSelection) {
    NewFilmWithPhotos(3);
    eventSystem->InjectKey("Space");
    // The shutter key needs a camera picture to complete the shot, so this frame brings one, as
    // Shoot does.
    FrameWithPicture(*camera);
    EXPECT_EQ(project()->frameCount(), 4);
    // The first Left lands on the newest frame, index 3. With Shift it stretches the run to 2 to
    // 3; without, it shifts the whole run to 1 to 2 and keeps its length.
    eventSystem->InjectKey("Left");
    Frame();
    EXPECT_EQ(strip().selectionRange(), IntRange(3, 3));
    eventSystem->InjectKey("Left", KeyModShift);
    Frame();
    EXPECT_EQ(strip().selectionRange(), IntRange(2, 3));
    eventSystem->InjectKey("Left");
    Frame();
    EXPECT_EQ(strip().selectionRange(), IntRange(1, 2));
    // Two frames are selected, so the strip grows from four to six.
    eventSystem->InjectKey("D", KeyModCtrl);
    Frames(60);
    EXPECT_EQ(project()->frameCount(), 6);
    eventSystem->InjectKey("Return");
    Frame();
    EXPECT_TRUE(photos->m_player->isPlaying());
    EXPECT_EQ(photos->viewMode(), M::PlayMode);
    eventSystem->InjectKey("Return");
    Frame();
    EXPECT_FALSE(photos->m_player->isPlaying());
    EXPECT_EQ(photos->viewMode(), M::Normal);
}

TEST_F(EditSceneTest, TheBackKeySavesWhatWasDoneAsTheBackButtonDoes) {
    NewFilmWithPhotos(3);
    strip().Select(0, 0);
    MultiselectDragger* d = strip()._selectionDragger.get();
    d->onDragStarted.Invoke();
    Frames(60);
    // While A is being dragged the strip shows B and C, so cell 1 is the last one. Dropping 2
    // units inside its right edge puts A after C.
    const Rect last = test::WorldRect(*strip().GetCellTransform(1));
    ASSERT_TRUE(strip().OnDraggableWantsToDrop(&d->gameObject(), {last.x + last.width - 2, last.y + 10}));
    d->onDragFinished.Invoke(true);
    EXPECT_EQ(Order(project()->frames()), "BCA");
    EXPECT_TRUE(Screen::keptAwake());  // while the film is made
    BackKey::Broadcast();
    Frames(2);
    Frames(30);
    EXPECT_FALSE(Screen::keptAwake());
    // Loading from the directory checks what was written to disk; the project in memory would read
    // BCA even if nothing had been saved.
    const auto stored = Project::LoadFromFile(project()->runtimeProjectPath());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Order(stored->frames()), "BCA");
    ASSERT_EQ(AppData::instance().projects().size(), 1u);
}

TEST_F(EditSceneTest, QuittingSavesTheFilmBeingEdited) {
    NewFilmWithPhotos(2);
    strip().Select(1, 1);
    photos->DuplicateFrames();
    // No frame runs between the duplication, the quit and the load, so the save cannot be left to
    // a later frame.
    engine().SendApplicationQuit();
    const auto stored = Project::LoadFromFile(project()->runtimeProjectPath());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Order(stored->frames()), "ABB");
}

TEST_F(EditSceneTest, AProjectWithOnlyAClipboardOpensInNormalWithTheRunParked) {
    NewFilmWithPhotos(2);
    strip().Select(0, 1);
    CutSelectionToClipboard();
    AppData::instance().SaveProject(project());
    // This copies the shared pointer out of the reference that project() returns, so the test
    // holds the film itself while Open prepares the session anew.
    const auto p = project();
    // A damaged ratio must not break the cells' sizes.
    p->setDesiredAspectRatio({4, 0});
    Open(p, EEditMode::Photos);
    Frames(2);
    EXPECT_EQ(navigator->activeEditor(), photos);
    EXPECT_EQ(photos->viewMode(), M::Normal);
    EXPECT_FALSE(photos->startClean());
    EXPECT_EQ(strip().cellCount(), 0);
    EXPECT_FLOAT_EQ(strip().scrollPosition(), 0);
    EXPECT_EQ(clipboard().dragger()->draggedCount(), 2);
    // A width worked out from 4 / 0 in floating point would be infinite, and one such cell would
    // spoil the layout.
    for (const auto& c : clipboard().dragger()->draggedcells()) EXPECT_TRUE(std::isfinite(c->preferredWidth()));
    // A second visit does not pile the parked cells up.
    navigator->GoBack();  // to the shape: the strip is empty
    navigator->GoForward();
    Frames(3);
    // Two cells, not four: showing the editor again has to replace the parked cells.
    EXPECT_EQ(clipboard().dragger()->_cellsContainer->childCount(), 2u);
}

TEST_F(EditSceneTest, ABackgroundChosenForTheSelectionReKeysJustThoseFrames) {
    NewFilmWithPhotos(3);
    const auto frames = project()->frames();
    const std::string bg = GreenscreenBackgroundProvider::instance().backgrounds().at(0).uniqueId;
    strip().Select(0, 1);
    photos->OnGreenscreenToggleClicked();
    ASSERT_TRUE(photos->m_greenscreenPopup->isVisible());
    // The popup must be editing the selection's setup; were it the new-frame setup, the choice
    // would apply to the next photo instead.
    EXPECT_EQ(photos->m_greenscreenPopup->setup().get(), &photos->selectionSetup());
    photos->m_greenscreenPopup->ChangeBackground(bg, true);
    // Re-keying is still under way when the call returns and goes on over the following frames, so
    // the files are looked at after it reports being done.
    EXPECT_TRUE(photos->isRekeying());
    Frames(60);
    EXPECT_FALSE(photos->isRekeying());
    const auto composite = [&](int i) {
        return std::filesystem::exists(frames[i]->GetPathForFrameAsset(frames[i]->compositeImageFilename()));
    };
    EXPECT_TRUE(composite(0));
    EXPECT_TRUE(composite(1));
    EXPECT_FALSE(composite(2));
    EXPECT_EQ(frames[1]->backgroundId(), bg);
    EXPECT_FALSE(frames[2]->usesGreenscreen());
    // The next photo keeps the new-frame background, which is still off.
    strip().SetMode(ECustomScrollPanelState::Normal);
    // The selection and new photos have separate setups, so keying two old frames must leave this
    // one off, and the button shows this one again once the selection is gone.
    EXPECT_FALSE(photos->newFrameSetup().on());
    EXPECT_FALSE(photos->m_greenScreenButton->toggled());
}

}  // namespace
}  // namespace cvx
