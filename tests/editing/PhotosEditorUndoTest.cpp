// Undo and redo in the photos editor on the real layout: the buttons, the
// strip rebuilt after a step, the toast, and the picture shape taken back
// before the first photo.
#include <filesystem>

#include "EditSceneRig.h"

namespace cvx {
namespace {

class PhotosEditorUndoTest : public test::EditSceneRig {
protected:
    bool CanUndo() const { return photos->_undoButton->interactable(); }
    bool CanRedo() const { return photos->_redoButton->interactable(); }
    std::string Toast() const { return photos->_toast->isShowing() ? photos->_toast->text() : ""; }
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

}  // namespace
}  // namespace cvx
