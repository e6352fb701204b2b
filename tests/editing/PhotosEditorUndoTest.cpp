// Undo and redo in the photos editor on the real layout: the buttons, the
// strip rebuilt after a step, the toast, the picture shape taken back
// before the first photo, and a re-keying taken back picture for picture.
#include <filesystem>

#include "EditSceneRig.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "model/ThumbnailCache.h"
#include "platform/os/Files.h"

namespace cvx {
namespace {

class PhotosEditorUndoTest : public test::EditSceneRig {
protected:
    bool CanUndo() const { return photos->_undoButton->interactable(); }
    bool CanRedo() const { return photos->_redoButton->interactable(); }
    std::string Toast() const { return photos->_toast->isShowing() ? photos->_toast->text() : ""; }

    // The selection keyed over background `index` of the built-in ones.
    void KeySelectionOver(int index) {
        const auto& backgrounds = GreenscreenBackgroundProvider::instance().backgrounds();
        photos->OnGreenscreenToggleClicked();
        photos->m_greenscreenPopup->ChangeBackground(backgrounds.at(static_cast<size_t>(index)).uniqueId, true);
        Frames(60);
        ASSERT_FALSE(photos->isRekeying());
        photos->m_greenscreenPopup->Hide();
    }
    // The bytes of a frame's composite and thumbnail ("" for none).
    std::string Pictures(int i) const {
        const auto f = project()->GetFrame(i);
        return ReadFileText(f->GetPathForFrameAsset(f->compositeImageFilename())).value_or("") + "|" +
               ReadFileText(f->GetPathForFrameAsset(f->thumbFilename())).value_or("");
    }
};

TEST_F(PhotosEditorUndoTest, ButtonsFollowTheHistoryAndTheStripFollowsTheProject) {
    Open(nullptr, EEditMode::AspectRatio);
    navigator->GoForward();
    Frames(2);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    Shoot(3);
    RememberShots();
    EXPECT_TRUE(CanUndo());
    strip().Select(0, 1);
    photos->TrashSelection();
    Frames(2);
    EXPECT_EQ(Order(project()->frames()), "C");

    photos->UndoStep();
    Frames(2);
    EXPECT_EQ(Order(project()->frames()), "ABC");
    EXPECT_EQ(strip().cellCount(), 3);
    EXPECT_EQ(Toast(), "Deleted 2 frames undone");
    EXPECT_TRUE(CanRedo());
    photos->RedoStep();
    Frames(2);
    EXPECT_EQ(strip().cellCount(), 1);
    EXPECT_EQ(Toast(), "Deleted 2 frames redone");
    // Three photos and the delete taken back: nothing left to undo.
    for (int i = 0; i < 4; ++i) photos->UndoStep();
    Frames(2);
    EXPECT_EQ(project()->frameCount(), 0);
    EXPECT_EQ(strip().cellCount(), 0);
    EXPECT_EQ(Toast(), "Photo taken undone");
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(CanRedo());
    // The toast goes by itself.
    Frames(200);
    EXPECT_EQ(Toast(), "");
}

TEST_F(PhotosEditorUndoTest, TheShapeChosenBeforeTheFirstPhotoComesBackAndTheFilmStaysOffTheDisk) {
    Open(nullptr, EEditMode::AspectRatio);
    aspect->OnRatioClicked({16, 9});
    aspect->OnRatioClicked({3, 2});
    navigator->GoForward();
    Frames(2);
    EXPECT_EQ(project()->desiredCameraFrameSize(), Int2(1024, 683));
    photos->UndoStep();
    Frames(2);
    EXPECT_EQ(project()->desiredAspectRatio(), Int2(16, 9));
    EXPECT_EQ(project()->desiredCameraFrameSize(), Int2(1024, 576));
    EXPECT_EQ(opened.back(), "Back camera 1024x576@30");
    EXPECT_EQ(Toast(), "Picture shape changed undone");
    EXPECT_FALSE(std::filesystem::exists(project()->runtimeProjectPath()));
}

TEST_F(PhotosEditorUndoTest, ReKeyingIsOneStepThatBringsThePicturesBack) {
    StartNewFilm(2);
    const std::string asTaken = Pictures(0);
    strip().Select(0, 1);
    KeySelectionOver(0);
    const std::string overFirst = Pictures(0);
    ASSERT_NE(overFirst, asTaken);
    strip().Select(0, 1);
    KeySelectionOver(1);
    const std::string overSecond = Pictures(0);
    ASSERT_NE(overSecond, overFirst);
    const std::string second = *project()->GetFrame(0)->backgroundId();

    photos->UndoStep();
    Frames(2);
    EXPECT_EQ(Toast(), "Green screen changed on 2 frames undone");
    EXPECT_EQ(Pictures(0), overFirst);
    EXPECT_NE(project()->GetFrame(1)->backgroundId(), second);
    // The strip shows the picture of the step, not the one it cached.
    const auto& first = project()->GetFrame(0);
    const Sprite shown = ThumbnailCache::Instance().GetThumbnail(project()->id(), first->imageId());
    ASSERT_TRUE(shown && shown->texture);
    Picture onDisk = first->LoadThumbnailExpensive();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(shown->texture->buffer(), onDisk->buffer());
    onDisk.Destroy();
    photos->UndoStep();
    Frames(2);
    EXPECT_EQ(Pictures(0), asTaken);
    EXPECT_FALSE(project()->GetFrame(0)->usesGreenscreen());
    // The last frame was keyed, so new photos had taken its background;
    // they give it up with it.
    EXPECT_FALSE(photos->newFrameSetup().on());
    photos->RedoStep();
    photos->RedoStep();
    Frames(2);
    EXPECT_EQ(Pictures(0), overSecond);
    EXPECT_EQ(project()->GetFrame(1)->backgroundId(), second);
    EXPECT_EQ(photos->newFrameSetup().backgroundId(), second);
    EXPECT_EQ(Toast(), "Green screen changed on 2 frames redone");
}

}  // namespace
}  // namespace cvx
