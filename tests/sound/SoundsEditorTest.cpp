#include <gtest/gtest.h>

#include <filesystem>

#include "EditSceneRig.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

class SoundsEditorTest : public test::EditSceneTest {
protected:
    void Press() {
        sounds->OnRecordSoundPressed();
        Frame();
    }
    // Press, wait out the three-second countdown.
    void PressAndCountDown() {
        Press();
        RunFor(3.0);
        Frame();
    }
};

TEST_F(SoundsEditorTest, ARecordingStepsThroughTheFramesAndPinsWhereItBegan) {
    Open(10, EEditMode::Sounds);
    Tap(CellCenter(2));
    ASSERT_EQ(selected(), 2);
    PressAndCountDown();
    ASSERT_TRUE(mic->recording);
    EXPECT_TRUE(sounds->m_levelMeter->gameObject().activeSelf());
    EXPECT_EQ(selected(), 2);
    RunFor(0.21);
    EXPECT_EQ(selected(), 3);  // one frame per 0.2 s at 5 fps
    RunFor(0.2);
    EXPECT_EQ(selected(), 4);
    mic->Write(44100);
    sounds->OnRecordSoundReleased();
    Frame();
    EXPECT_FALSE(mic->recording);
    EXPECT_FALSE(sounds->isFrameStepping());
    EXPECT_FALSE(sounds->m_levelMeter->gameObject().activeSelf());
    EXPECT_EQ(selected(), 2);  // back where it began
    ASSERT_TRUE(project->GetFrame(2)->hasSound());
    EXPECT_FLOAT_EQ(project->GetFrame(2)->soundDuration(), 1.0f);
    EXPECT_TRUE(Stored()->GetFrame(2)->hasSound());
    auto* cell = static_cast<SoundCell*>(sounds->m_scrollPanel->cells()[2].get());
    EXPECT_TRUE(cell->soundLengthIndicator->gameObject().activeSelf());

    // From the last frame the strip stays; recording again replaces the sound.
    Tap(CellCenter(9));
    PressAndCountDown();
    RunFor(0.5);
    EXPECT_EQ(selected(), 9);
    mic->Write(4410);
    sounds->OnRecordSoundReleased();
    EXPECT_FLOAT_EQ(project->GetFrame(9)->soundDuration(), 0.1f);
}

TEST_F(SoundsEditorTest, HoldingRRecordsAndLettingGoDuringTheCountdownRecordsNothing) {
    Open(4, EEditMode::Sounds);
    Key("R", true, false);
    EXPECT_TRUE(sounds->isRecordHeld());
    Key("R", true, false);  // a repeat of the held key starts nothing more
    RunFor(1.0);
    Key("R", false, true);
    RunFor(3.0);
    EXPECT_EQ(mic->starts, 0);
    EXPECT_FALSE(sounds->isRecordHeld());

    Key("R", true, false);
    RunFor(3.05);
    ASSERT_TRUE(mic->recording);
    mic->Write(22050);
    Key("R", false, true);
    EXPECT_FALSE(mic->recording);
    EXPECT_FLOAT_EQ(project->GetFrame(0)->soundDuration(), 0.5f);
}

TEST_F(SoundsEditorTest, AMicrophoneThatFailsStepsNothingAndSaysWhy) {
    Open(6, EEditMode::Sounds);
    mic->failToOpen = true;
    PressAndCountDown();
    EXPECT_FALSE(sounds->isFrameStepping());
    EXPECT_FALSE(sounds->isRecordHeld());
    EXPECT_TRUE(DialogShows("RECORDING_NO_MICROPHONE"));
    RunFor(1.0);
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(project->hasAnySound());
    sounds->OnRecordSoundReleased();  // the finger comes up later: nothing to do

    // A device that opened but gave nothing: no sound pinned, the strip back.
    Dialog::instance().Hide();
    RunFor(0.5);
    mic->failToOpen = false;
    Tap(CellCenter(1));
    PressAndCountDown();
    RunFor(1.0);
    EXPECT_EQ(selected(), 5);
    sounds->OnRecordSoundReleased();
    Frame();
    EXPECT_EQ(selected(), 1);
    EXPECT_FALSE(project->hasAnySound());
    EXPECT_TRUE(DialogShows("RECORDING_NOTHING_CAPTURED"));
}

TEST_F(SoundsEditorTest, ASecondPressWhileHeldStartsNoSecondStepping) {
    Open(20, EEditMode::Sounds);
    PressAndCountDown();
    sounds->OnRecordSoundPressed();  // the other input, while the first holds
    sounds->OnCountdownDone();       // and a stray end of a countdown
    RunFor(1.01);
    EXPECT_EQ(selected(), 5);  // one stepping routine: five steps in a second
    EXPECT_EQ(mic->starts, 1);
    mic->Write(1000);
    sounds->OnRecordSoundReleased();
    EXPECT_FALSE(sounds->isFrameStepping());
}

TEST_F(SoundsEditorTest, LeavingWhileRecordingPinsFirstAndTheBackKeySavesMoves) {
    Open(5, EEditMode::Sounds);
    Tap(CellCenter(1));
    PressAndCountDown();
    RunFor(0.45);
    mic->Write(8820);
    sounds->GoBack();  // what the back key calls: leaves for the photos editor
    Frame();
    EXPECT_FALSE(mic->recording);
    EXPECT_FALSE(sounds->gameObject().activeSelf());
    EXPECT_TRUE(navigator->_photosEditor->gameObject().activeSelf());
    ASSERT_TRUE(project->GetFrame(1)->hasSound());
    EXPECT_FALSE(project->GetFrame(3)->hasSound());

    // Back in the sounds editor: a move, then the back key; the move is stored.
    navigator->GoForward();
    Frame();
    ASSERT_TRUE(sounds->gameObject().activeSelf());
    project->MoveSound(1, 4);
    sounds->GoBack();
    EXPECT_TRUE(Stored()->GetFrame(4)->hasSound());
    EXPECT_FALSE(Stored()->GetFrame(1)->hasSound());
}

TEST_F(SoundsEditorTest, ADamagedSpeedStepsAtTheNearestSpeed) {
    Open(6, EEditMode::Sounds);
    project->setFps(0);
    PressAndCountDown();
    RunFor(0.9);
    EXPECT_EQ(selected(), 0);
    RunFor(0.15);
    EXPECT_EQ(selected(), 1);  // one frame a second
    mic->Write(100);
    sounds->OnRecordSoundReleased();
}

TEST_F(SoundsEditorTest, DraggingASoundMovesItRefusesToOverwriteAndTheTrashDeletesIt) {
    Open(8, EEditMode::Sounds);
    ASSERT_TRUE(project->SetSoundToFrame(0, Tone(0.5f)));
    ASSERT_TRUE(project->SetSoundToFrame(3, Tone(0.5f)));
    const std::string soundOf3 = *project->GetFrame(3)->soundId();
    navigator->GoBack();  // reload the editor with the sounds
    navigator->GoForward();
    Frame();
    GameObject& grip = *sounds->m_scrollPanel->_selectionDragger->_dragButton;

    // The handle under a frame without sound cannot be grabbed.
    Tap(CellCenter(1));
    EXPECT_FALSE(grip.activeSelf());

    Tap(CellCenter(0));
    ASSERT_TRUE(grip.activeInHierarchy());
    Drag(Center(grip), CellCenter(0));  // onto its own frame: nothing
    EXPECT_TRUE(project->GetFrame(0)->hasSound());
    EXPECT_FALSE(Dialog::instance().isVisible());

    Tap(CellCenter(0));
    Drag(Center(grip), CellCenter(3));  // onto a frame with a sound
    EXPECT_TRUE(DialogShows(SoundsEditor::OVERWRITE_MESSAGE));
    EXPECT_TRUE(project->GetFrame(0)->hasSound());
    EXPECT_EQ(project->GetFrame(3)->soundId(), soundOf3);
    Dialog::instance().Hide();
    RunFor(0.5);

    Tap(CellCenter(0));
    Drag(Center(grip), CellCenter(5));  // onto an empty frame
    EXPECT_FALSE(project->GetFrame(0)->hasSound());
    EXPECT_TRUE(project->GetFrame(5)->hasSound());

    // While dragging the trash shows and the recording controls fade; a drop there deletes.
    Tap(CellCenter(3));
    const Vec2 from = Center(grip);
    events->InjectPointerDown(from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        events->InjectPointerMove(from + Vec2{0, 30.0f * static_cast<float>(i)});
        Frame();
    }
    RunFor(0.4);
    EXPECT_FALSE(sounds->m_trashPanel->isHidden());
    EXPECT_LT(sounds->m_recordingGroup->alpha(), 0.1f);
    const Vec2 trash = Center(sounds->m_trashDroppable->gameObject());
    events->InjectPointerMove(trash);
    Frame();
    events->InjectPointerMove(trash);
    Frame();
    events->InjectPointerUp(trash);
    Frame();
    EXPECT_FALSE(project->GetFrame(3)->hasSound());
    EXPECT_FALSE(fs::exists(project->runtimeProjectPath() / soundOf3));
    RunFor(0.4);
    EXPECT_TRUE(sounds->m_trashPanel->isHidden());
    EXPECT_GT(sounds->m_recordingGroup->alpha(), 0.9f);
}

TEST_F(SoundsEditorTest, DeleteAsksFirstAndReturnPlaysFromTheSelectedFrame) {
    Open(6, EEditMode::Sounds);
    ASSERT_TRUE(project->SetSoundToFrame(2, Tone(0.3f)));
    // Selecting a frame plays its sound; one without sound stops it.
    AudioPlayer& preview = sounds->_previewSelectedAudio->player();
    Tap(CellCenter(2));
    ASSERT_TRUE(preview.clip());
    EXPECT_EQ(preview.clip()->samplesPerChannel(), static_cast<int>(0.3f * 44100));
    Tap(CellCenter(3));
    EXPECT_FALSE(preview.clip());
    Tap(CellCenter(2));
    Key("Delete");
    EXPECT_TRUE(DialogShows("DELETE_SOUND_TEXT"));
    Tap(Center(Dialog::instance().m_cancelButton->gameObject()));
    RunFor(0.5);
    EXPECT_TRUE(project->GetFrame(2)->hasSound());
    Key("Delete");
    Tap(Center(Dialog::instance().m_destructButton->gameObject()));
    RunFor(0.5);
    EXPECT_FALSE(project->GetFrame(2)->hasSound());

    Tap(CellCenter(4));
    Key("Return");
    ASSERT_TRUE(sounds->m_player->isPlaying());
    EXPECT_EQ(sounds->m_player->shownFrame(), 4);
    EXPECT_FALSE(sounds->m_recordSoundButton->interactable());
    EXPECT_FALSE(sounds->m_playButton->gameObject().activeSelf());
    RunFor(1.0);
    EXPECT_TRUE(sounds->m_playButton->gameObject().activeSelf());  // played to the end and stopped
    EXPECT_TRUE(sounds->m_recordSoundButton->interactable());
}

}  // namespace
}  // namespace cvx
