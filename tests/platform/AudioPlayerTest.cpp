/*
 * Checks AudioPlayer against a mixer that the test pulls itself, so time advances only by the
 * frames asked for and no device is needed. The fixture owns the mixer and hands it to each
 * player; Pull mixes the next frames and returns the left channel. Player calls change state
 * between pulls, and the samples that follow show which clip frame is really sounding. Clip
 * contents follow a known pattern, so they can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

// A mono clip whose sample i is (i % 64) / 64 - 0.5, exactly.
AudioClip Clip(int frames, int rate = 44100, int channels = 1) {
    // The parameter order differs from CreateAudioClip, which takes channels before rate.
    AudioClip c = CreateAudioClip("clip", frames, channels, rate);
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = static_cast<float>(i % 64) / 64.0f - 0.5f;
    return c;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    // The left channel of the next `frames` frames of the mix.
    std::vector<float> Pull(size_t frames) {
        std::vector<float> out(frames * AudioMixer::kChannels);
        m_mixer->Mix(out.data(), frames);
        std::vector<float> left(frames);
        for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
        return left;
    }

    std::shared_ptr<AudioMixer> m_mixer = std::make_shared<AudioMixer>();
};

TEST_F(AudioPlayerTest, PlaysFromTheStartOrFromTheTimeSetAndReportsTime) {
    AudioPlayer player(m_mixer);
    AudioClip clip = Clip(44100);  // 1 s
    player.setClip(clip);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0);

    player.Play();
    EXPECT_TRUE(player.isPlaying());
    Pull(4410);
    EXPECT_DOUBLE_EQ(player.time(), 0.1);

    player.setTime(0.5);  // a seek while playing
    EXPECT_DOUBLE_EQ(player.time(), 0.5);
    std::vector<float> left = Pull(3);
    // 0.5 s at 44100 Hz is frame 22050, and the seek takes effect with the very next frame.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(left[i], clip->samples[22050 + i]);

    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0);
    EXPECT_EQ(Pull(1)[0], 0.0f);

    // The time set before Play is where it starts; so does Play(offset).
    player.setTime(0.25);
    EXPECT_DOUBLE_EQ(player.time(), 0.25);
    player.Play();
    EXPECT_EQ(Pull(1)[0], clip->samples[11025]);
    // Play on a player that is already playing restarts it at the offset: 0.75 * 44100 = 33075.
    player.Play(0.75);
    EXPECT_DOUBLE_EQ(player.time(), 0.75);
    EXPECT_EQ(Pull(1)[0], clip->samples[33075]);

    // At the end it stops by itself and time is 0 again.
    Pull(11025);
    // One frame was pulled after the restart, leaving 11024, so pulling 11025 goes past the end.
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0);
}

TEST_F(AudioPlayerTest, TimeIsInTheClipsOwnSeconds) {
    AudioPlayer player(m_mixer);
    player.setClip(Clip(22050, 22050));  // 1 s at half the mixer's rate
    player.Play(0.5);
    Pull(4410);  // 0.1 s of output
    // 0.1 s of output uses up 2205 source frames at 22050 Hz, so time moves from 0.5 to 0.6.
    // Counting output frames instead would give 0.7.
    EXPECT_NEAR(player.time(), 0.6, 1e-4);
    player.setTime(5.0);  // clamped to the end: playback ends
    Pull(1);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AudioPlayerTest, PlaysACopySoTheClipMayChangeOrBeDestroyedMeanwhile) {
    AudioPlayer player(m_mixer);
    AudioClip clip = Clip(1000);
    const std::vector<float> original = clip->samples;
    player.setClip(clip);
    player.Play();
    clip->samples.assign(clip->samples.size(), 0.9f);  // an edit after Play
    // The first ramp value is -0.5, so hearing 0.9 here would mean the voice reads the clip's live
    // samples.
    EXPECT_EQ(Pull(1)[0], original[0]);

    clip.Destroy();
    EXPECT_FALSE(player.isPlaying()) << "a destroyed clip reads as not playing at once";
    EXPECT_EQ(Pull(1)[0], original[1]) << "its voice sounds from its own copy until the poll";
    // Poll is what ends the voice of a destroyed clip; until then the player and the mixer
    // disagree about whether it plays.
    m_mixer->Poll();
    EXPECT_EQ(Pull(1)[0], 0.0f);

    player.Play();  // nothing to play any more
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AudioPlayerTest, NewClipStopsAndInvalidClipsDoNotPlay) {
    AudioPlayer player(m_mixer);
    player.setClip(Clip(1000));
    player.Play();
    player.setClip(Clip(1000));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(Pull(1)[0], 0.0f);

    LogCapture log;
    // Zero channels make the clip unplayable, which is logged by clip name. The clip without
    // frames and the empty handle below must also leave the player stopped.
    player.setClip(CreateAudioClip("broken", 100, 0, 44100));
    player.Play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(log.Contains("cannot play clip broken"));

    player.setClip(CreateAudioClip("empty", 0, 1, 44100));
    player.Play();
    EXPECT_FALSE(player.isPlaying());

    player.setClip(AudioClip{});
    player.Play();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AudioPlayerTest, SeveralPlayersSumAndVolumeIsClamped) {
    AudioPlayer a(m_mixer), b(m_mixer);
    AudioClip quarter = CreateAudioClip("q", 100, 1, 44100);
    quarter->samples.assign(100, 0.25f);
    a.setClip(quarter);
    b.setClip(quarter);
    // Volume is limited to 0 through 1, and the getter reports the limited value.
    a.setVolume(2.0f);
    EXPECT_EQ(a.volume(), 1.0f);
    b.setVolume(0.5f);
    a.Play();
    b.Play();
    // Both players share one clip but keep their own volume: 0.25 * 1 + 0.25 * 0.5 = 0.375.
    EXPECT_EQ(Pull(1)[0], 0.25f + 0.125f);
    b.setVolume(-1.0f);
    EXPECT_EQ(b.volume(), 0.0f);
    EXPECT_EQ(Pull(1)[0], 0.25f);
}

}  // namespace
}  // namespace cvx
