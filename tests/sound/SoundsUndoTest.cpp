// Undo and redo in the sounds editor: a recording, a move and the title
// typed in the premiere are steps of the film's history; the sound file waits in the trash while a step can
// bring it back.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditSceneRig.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

class SoundsUndoTest : public test::EditSceneTest {
protected:
    std::string Toast() const { return sounds->m_toast->isShowing() ? sounds->m_toast->text() : ""; }
};

TEST_F(SoundsUndoTest, ARecordingAndAMoveAreTakenBackAndDoneAgain) {
    Open(8, EEditMode::Sounds);
    EXPECT_FALSE(sounds->m_undoButton->interactable());
    Tap(CellCenter(2));
    sounds->OnRecordSoundPressed();
    Frame();
    RunFor(3.0);
    Frame();
    mic->Write(44100);
    sounds->OnRecordSoundReleased();
    Frame();
    ASSERT_TRUE(project->GetFrame(2)->hasSound());
    const std::string sound = *project->GetFrame(2)->soundId();
    EXPECT_TRUE(sounds->m_undoButton->interactable());

    sounds->UndoStep();
    Frame();
    EXPECT_FALSE(project->GetFrame(2)->hasSound());
    EXPECT_EQ(Toast(), "Sound recorded undone");
    EXPECT_TRUE(fs::exists(project->trash().folder() / sound));
    EXPECT_TRUE(sounds->m_redoButton->interactable());
    sounds->RedoStep();
    Frame();
    ASSERT_EQ(project->GetFrame(2)->soundId(), sound);
    EXPECT_TRUE(fs::exists(project->runtimeProjectPath() / sound));
    EXPECT_EQ(Toast(), "Sound recorded redone");

    // Through the photos editor and back: the history stays with the film.
    navigator->GoBack();
    navigator->GoForward();
    Frame();
    EXPECT_TRUE(sounds->m_undoButton->interactable());
    Tap(CellCenter(1));
    Tap(CellCenter(2));
    GameObject& grip = *sounds->m_scrollPanel->_selectionDragger->_dragButton;
    ASSERT_TRUE(grip.activeInHierarchy());
    ASSERT_EQ(selected(), 2);
    Drag(Center(grip), CellCenter(5));
    ASSERT_FALSE(Dialog::instance().isVisible());
    ASSERT_EQ(project->GetFrame(5)->soundId(), sound);
    events->InjectKey("Z", KeyModCtrl);
    Frame();
    EXPECT_EQ(project->GetFrame(2)->soundId(), sound);
    EXPECT_FALSE(project->GetFrame(5)->hasSound());
    EXPECT_EQ(Toast(), "Sound moved undone");
    events->InjectKey("Y", KeyModCtrl);
    Frame();
    EXPECT_EQ(project->GetFrame(5)->soundId(), sound);
    // (Last: a load settles the trash of the project it reads.)
    EXPECT_EQ(Stored()->GetFrame(5)->soundId(), sound);
}

// The title typed in the premiere is a step the sounds editor takes back.
TEST_F(SoundsUndoTest, TheTitleIsTakenBackFromTheEditorBefore) {
    Open(4, EEditMode::Sounds);
    navigator->GoForward();
    Frame();
    premiere->SaveTitle("Snow day");
    ASSERT_EQ(project->title(), "Snow day");
    navigator->GoBack();
    Frame();
    sounds->UndoStep();
    Frame();
    EXPECT_NE(project->title(), "Snow day");
    EXPECT_EQ(Toast(), "Title changed undone");
    EXPECT_EQ(Stored()->title(), project->title());
}

}  // namespace
}  // namespace cvx
