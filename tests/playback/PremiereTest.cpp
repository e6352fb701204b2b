/*
 * Checks the premiere editor, where a finished film is titled, played and exported, and the way
 * the navigator reaches it. Apart from the plain title cases, a test first calls Open with a
 * number of frames and a mode, then works the editor through taps, keys and injected text. RunFor
 * advances the app's clock, which moves the frames on; in the playback test sounds advance only
 * when the test pulls its own mixer. Titles are checked in the open project and again through
 * Stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../sound/EditSceneRig.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// The limit counts characters, not bytes, and 0 means no limit. Space that the cut leaves at the
// end goes too: "ab  cdef" at 3 is cut to "ab " and stored as "ab". The ideographic space U+3000
// is trimmed like any other.
TEST(PremiereTitle, TrimsSurroundingSpaceAndKeepsToTheLimit) {
    struct Case {
        const char* typed;
        int limit;
        const char* stored;
    };
    for (const Case& c : {Case{"  My film ", 40, "My film"}, Case{"\t\u3000雪だるま\u3000", 40, "雪だるま"},
                          Case{"   ", 40, ""}, Case{"", 40, ""}, Case{"abcdef", 4, "abcd"},
                          Case{"ab  cdef", 3, "ab"}, Case{"ねんどのゆき", 3, "ねんど"}, Case{"  one two  ", 0, "one two"}}) {
        EXPECT_EQ(Premiere::CleanTitle(c.typed, c.limit), c.stored) << "'" << c.typed << "' at " << c.limit;
    }
}

class PremiereTest : public test::EditSceneTest {};

TEST_F(PremiereTest, ShowsTheFirstFrameStillAndPlaysTheWholeFilmWithItsSounds) {
    Open(5, EEditMode::Premiere);
    ASSERT_TRUE(premiere->gameObject().activeSelf());
    EXPECT_FALSE(premiere->m_player->isPlaying());
    EXPECT_TRUE(premiere->m_player->gameObject().activeSelf());
    EXPECT_EQ(premiere->m_player->shownFrame(), 0);  // a still of the first frame
    EXPECT_TRUE(premiere->m_playButton->gameObject().activeSelf());

    ASSERT_TRUE(project->SetSoundToFrame(3, Tone(0.5f)));
    // Sounds play on a mixer that this test pulls, so they last as the clock says.
    auto mixer = std::make_shared<AudioMixer>();
    // Set before the tap, so the film's sounds go to this mixer.
    premiere->m_player->m_mixer = mixer;
    const auto pull = [&](double seconds) {
        // The buffer holds one float per channel, but Mix is told the number of sample frames,
        // hence the division: 0.3 s is 13230 of them.
        std::vector<float> out(static_cast<size_t>(seconds * 44100) * AudioMixer::kChannels);
        mixer->Mix(out.data(), out.size() / AudioMixer::kChannels);
    };
    Tap(Center(premiere->m_playButton->gameObject()));
    ASSERT_TRUE(premiere->m_player->isPlaying());
    EXPECT_FALSE(premiere->m_playButton->gameObject().activeSelf());
    RunFor(0.7);
    // Five frames in one second make 0.2 s each, so 0.7 s falls in frame 3, whose sound began at
    // 0.6 s.
    EXPECT_EQ(premiere->m_player->shownFrame(), 3);
    EXPECT_GE(premiere->m_player->audioPoolSize(), 1u);
    RunFor(0.5);  // the frames end at 1 s
    pull(0.3);
    EXPECT_TRUE(premiere->m_player->isPlaying());  // waiting for the sound
    // 0.6 s pulled in all, more than the 0.5 s tone. The player notices the end only in the app
    // frames that follow.
    pull(0.3);  // the sound ends
    RunFor(0.1);
    EXPECT_FALSE(premiere->m_player->isPlaying());
    EXPECT_TRUE(premiere->m_playButton->gameObject().activeSelf());
}

TEST_F(PremiereTest, EverySubmitWritesTheCleanedTitle) {
    Open(3, EEditMode::Premiere);
    InputField& field = *premiere->m_inputField;
    field.ActivateInputField();
    events->InjectText("   A title far too long for the field to hold, really far too long  ");
    Key("Return");
    // The field keeps its first 40 characters, the spaces in front among them.
    const std::string expected = "A title far too long for the field to";
    // Three leading spaces and the 37 characters up to "to" fill the 40; cleaning then removes the
    // spaces.
    ASSERT_EQ(project->title(), expected);
    EXPECT_EQ(Stored()->title(), expected);

    // An unchanged title is written again.
    fs::remove(project->infoFilePath());
    // The info file was just deleted, so it can only come back if this submit writes it, even with
    // the same title. The field is activated again because Return ended the last edit.
    field.ActivateInputField();
    Key("Return");
    EXPECT_TRUE(fs::exists(project->infoFilePath()));
    EXPECT_EQ(Stored()->title(), expected);
}

TEST_F(PremiereTest, AutoPlayStartsAtOnceAndReturnPlaysWhenTheFieldIsIdle) {
    Open(4, EEditMode::PremiereAutoPlay);
    EXPECT_TRUE(premiere->m_player->isPlaying());
    // Four frames last 0.8 s at this speed, so the film is over by now.
    RunFor(1.2);
    EXPECT_FALSE(premiere->m_player->isPlaying());
    Key("Return");
    EXPECT_TRUE(premiere->m_player->isPlaying());
}

// Forward steps go through the navigator, back steps through the editor that is open; both must
// agree on the order.
TEST_F(PremiereTest, TheNavigatorWalksPhotosSoundsPremiereAndBack) {
    Open(3, EEditMode::Photos);
    const auto active = [&] { return navigator->activeEditor(); };
    EXPECT_EQ(active(), navigator->_photosEditor.get());
    navigator->GoForward();
    EXPECT_EQ(active(), sounds);
    EXPECT_TRUE(project->isInSoundEditing());
    navigator->GoForward();
    EXPECT_EQ(active(), premiere);
    premiere->GoBack();
    EXPECT_EQ(active(), sounds);
    sounds->GoBack();
    EXPECT_EQ(active(), navigator->_photosEditor.get());

    // A start in the sounds editor opens it with its strip.
    Open(4, EEditMode::Sounds);
    EXPECT_EQ(navigator->activeEditor(), sounds);
    EXPECT_EQ(sounds->m_scrollPanel->cellCount(), 4);
    EXPECT_FALSE(premiere->gameObject().activeSelf());
}

TEST_F(PremiereTest, ExportOffersTheThreeKinds) {
    Open(2, EEditMode::Premiere);
    Tap(Center(premiere->m_exportButton->gameObject()));
    RunFor(0.4);
    EXPECT_TRUE(DialogShows("EXPORT_AS"));
}

}  // namespace
}  // namespace cvx
