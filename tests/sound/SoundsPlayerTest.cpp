/*
 * Checks how UI sounds are started on a small fixed set of audio players, and how their clips are
 * loaded from files. Play looks up the first entry for a sound and starts its clip on a player
 * that is not playing; with none free the sound is dropped. In most tests time passes only when
 * Pull mixes frames, so positions can be compared exactly. The last test instead runs on a real
 * output device with a silent driver, where playback moves on by itself and has to be polled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Log.h"
#include "sound/SoundsPlayer.h"
#include "sound/UiSoundClips.h"

namespace cvx {
namespace {

AudioClip Clip(const char* name, int frames) {
    AudioClip c = CreateAudioClip(name, frames, 1, 44100);
    // A constant level is enough, since these tests look at clip identity and play position and
    // not at the mixed output.
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.25f;
    return c;
}

// A sound player on a private mixer that nothing pulls unless the test does,
// so sounds play exactly as long as the test says.
class SoundsPlayerTest : public test::EngineTest {
protected:
    SoundsPlayer& Build(int players) {
        GameObject* object = engine().activeScene().CreateGameObject("UiSounds");
        // The audio players are added first, so they are already on the object when the
        // SoundsPlayer arrives, and m_sources keeps them in the same order.
        for (int i = 0; i < players; ++i)
            m_sources.push_back(object->AddComponent<AudioPlayerComponent>(m_mixer));
        SoundsPlayer* player = object->AddComponent<SoundsPlayer>();
        player->m_sounds = {
            {ESound::BUTTON, m_click, 1.0f},
            {ESound::CAMERA, m_shutter, 0.8f},
            {ESound::COUNTDOWN, m_tick, 0.5f},
            {ESound::BUTTON, m_tick, 1.0f},  // a later entry for the same sound is never used
        };
        return *player;
    }
    void Pull(size_t frames) {
        // The mixed audio is thrown away; the call matters because it moves every playing source
        // on by that many frames.
        std::vector<float> out(frames * AudioMixer::kChannels);
        m_mixer->Mix(out.data(), frames);
    }
    AudioPlayer& Source(size_t i) { return m_sources[i]->player(); }

    std::shared_ptr<AudioMixer> m_mixer = std::make_shared<AudioMixer>();
    std::vector<AudioPlayerComponent*> m_sources;
    // At 44100 Hz, 2205 frames last 0.05 s and 4410 frames 0.1 s, so a click started together with
    // a shutter ends halfway through it.
    AudioClip m_click = Clip("click", 2205), m_shutter = Clip("shutter", 4410), m_tick = Clip("tick", 4410);
};

TEST_F(SoundsPlayerTest, EachSoundStartsItsFirstConfiguredClipOnAFreePlayer) {
    SoundsPlayer& sounds = Build(2);
    EXPECT_EQ(sounds.audioPlayerCount(), 2u);
    EXPECT_EQ(&SoundsPlayer::instance(), &sounds);

    SoundsPlayer::Play(ESound::BUTTON);
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_EQ(Source(0).clip(), m_click);
    EXPECT_FLOAT_EQ(Source(0).volume(), 1.0f);

    SoundsPlayer::Play(ESound::CAMERA);
    EXPECT_TRUE(Source(1).isPlaying());
    EXPECT_EQ(Source(1).clip(), m_shutter);
    EXPECT_FLOAT_EQ(Source(1).volume(), 0.8f);

    // The click ends first; its player is the free one for the next sound.
    Pull(2205);
    // The shutter still has 2205 of its 4410 frames left, so only the first player is free.
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_TRUE(Source(1).isPlaying());
    SoundsPlayer::Play(ESound::COUNTDOWN);
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_EQ(Source(0).clip(), m_tick);
    EXPECT_FLOAT_EQ(Source(0).volume(), 0.5f);
    EXPECT_EQ(Source(1).clip(), m_shutter);
}

TEST_F(SoundsPlayerTest, WhenEveryPlayerIsBusyTheNewSoundIsDroppedAndNoneIsCut) {
    Build(2);
    SoundsPlayer::Play(ESound::BUTTON);
    // Puts the two clicks 441 frames apart: by the comparison below the first has played 882
    // frames and the second 441, both short of the 2205 at which a click ends.
    Pull(441);
    SoundsPlayer::Play(ESound::BUTTON);
    Pull(441);
    const double first = Source(0).time(), second = Source(1).time();
    EXPECT_GT(first, second);

    SoundsPlayer::Play(ESound::BUTTON);  // a third quick click
    SoundsPlayer::Play(ESound::CAMERA);
    EXPECT_EQ(Source(0).clip(), m_click);
    EXPECT_EQ(Source(1).clip(), m_click);
    // Nothing has been pulled since the times were read, so a restart would show as a jump back to
    // 0.
    EXPECT_DOUBLE_EQ(Source(0).time(), first);
    EXPECT_DOUBLE_EQ(Source(1).time(), second);
}

TEST_F(SoundsPlayerTest, NoneAnUnconfiguredSoundAndAPlayerWithoutLayoutPlayNothing) {
    SoundsPlayer& sounds = Build(1);
    sounds.m_sounds.erase(sounds.m_sounds.begin() + 2);  // no COUNTDOWN entry any more
    SoundsPlayer::Play(ESound::NONE);
    SoundsPlayer::Play(ESound::COUNTDOWN);
    // A value with no entry in the list, reached by a cast, has to be handled like an unconfigured
    // sound.
    SoundsPlayer::Play(static_cast<ESound>(7));
    EXPECT_FALSE(Source(0).isPlaying());
    // An empty clip shows that nothing was assigned either, which a check for playing alone would
    // miss.
    EXPECT_FALSE(Source(0).clip());

    // A destroyed audio player is skipped, not used.
    engine().DestroyImmediate(m_sources[0]);
    // Nothing is checked afterwards: the pointer in m_sources is dead, and the call only has to
    // return.
    SoundsPlayer::Play(ESound::BUTTON);
}

TEST(SoundsPlayerOnDemand, AnInstanceMadeOnDemandHasNoPlayersAndStaysSilent) {
    // This test has no fixture, so it makes its own engine and resets it at the end, taking the
    // on-demand instance away.
    Engine::Reset(std::make_shared<ManualClock>());
    SoundsPlayer::Play(ESound::BUTTON);
    ASSERT_TRUE(SoundsPlayer::exists());
    EXPECT_EQ(SoundsPlayer::instance().audioPlayerCount(), 0u);
    EXPECT_TRUE(SoundsPlayer::instance().m_sounds.empty());
    Engine::Reset();
}

TEST(UiSoundClips, TheShippedFilesAreShortMonoClipsThatSound) {
    LogCapture log;
    const std::vector<SoundToClip> sounds = LoadUiSoundClips();
    // Fatal, because the loop below pairs the clips with the expected sounds by index.
    ASSERT_EQ(sounds.size(), UiSoundFiles().size()) << (log.lines().empty() ? "" : log.lines()[0].text);
    const ESound expected[] = {ESound::BUTTON, ESound::CAMERA, ESound::COUNTDOWN};
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundToClip& s = sounds[i];
        SCOPED_TRACE(s.clip->name);
        EXPECT_EQ(s.sound, expected[i]);
        EXPECT_EQ(s.clip->channels, 1);
        EXPECT_EQ(s.clip->frequency, 44100);
        EXPECT_GT(s.clip->length(), 0.02f);
        EXPECT_LT(s.clip->length(), 0.5f);
        float peak = 0;
        // Takes the absolute value, so a clip whose loudest point is negative is measured
        // correctly.
        for (float v : s.clip->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.99f);  // headroom: never clipped
        EXPECT_EQ(s.clip->samples.front(), 0.0f);  // starts and ends without a pop
        EXPECT_EQ(s.clip->samples.back(), 0.0f);
    }
    EXPECT_EQ(sounds[0].clip->name, "click");
}

TEST(UiSoundClips, AMissingOrBrokenFileIsLoggedAndItsSoundStaysSilent) {
    test::TempDir dir;
    AudioClip tone = CreateAudioClip("c", 441, 1, 44100);
    tone->samples.assign(441, 0.5f);
    const auto wav = EncodeWav(*tone);
    ASSERT_TRUE(wav);
    dir.Write("click.wav", std::string(wav->begin(), wav->end()));
    // The RIFF and WAVE marks stand where a real header has them, but no usable chunk follows, so
    // the signature alone must not be enough to accept the file.
    dir.Write("shutter.wav", "RIFF....WAVEjunk");
    LogCapture log;
    const std::vector<SoundToClip> sounds = LoadUiSoundClips(dir.path());
    // Failed files leave no entry at all, so the list can be shorter than the list of files and
    // must be searched by sound.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].sound, ESound::BUTTON);
    EXPECT_EQ(sounds[0].clip->samplesPerChannel(), 441);
    EXPECT_TRUE(log.Contains("UI sound unreadable: " + (dir / "shutter.wav").string()));
    EXPECT_TRUE(log.Contains("UI sound missing: " + (dir / "countdown.wav").string()));
}

bool WaitUntilSilent(const std::vector<AudioPlayerComponent*>& players) {
    // The device plays on its own in real time, so this polls the wall clock, not engine frames.
    // Ten seconds only bounds a hang; the clips are each shorter than half a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool any = false;
        for (const auto* p : players) any = any || p->player().isPlaying();
        if (!any) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The shipped layout on the silent driver: real device timing, real clips.
TEST_F(SoundsPlayerTest, TheBuiltPlayerPlaysTheShippedClipsThroughTheSilentDevice) {
    test::ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    // Closes any output that is already open, so that the next one is opened with the driver named
    // in the variable.
    AudioOutput::Shutdown();
    GameObject* object = engine().activeScene().CreateGameObject("UiSounds");
    BuildSoundsPlayer(*object, 2);
    SoundsPlayer& sounds = SoundsPlayer::instance();
    ASSERT_EQ(&sounds.gameObject(), object);
    ASSERT_EQ(sounds.m_sounds.size(), 3u);

    std::vector<AudioPlayerComponent*> players;
    // Component order is kept, so players[0] is the one tried first when all are free.
    for (const auto& c : object->components())
        if (auto* p = dynamic_cast<AudioPlayerComponent*>(c.get())) players.push_back(p);
    ASSERT_EQ(players.size(), 2u);

    // Three requests meet two players, so the third is dropped and exactly two are playing below.
    for (int i = 0; i < 3; ++i) SoundsPlayer::Play(ESound::BUTTON);  // 60 ms each: far longer than the calls
    EXPECT_EQ(AudioOutput::driverName(), "dummy");
    int playing = 0;
    for (auto* p : players) {
        playing += p->player().isPlaying() ? 1 : 0;
        EXPECT_EQ(p->player().clip()->name, "click");
    }
    EXPECT_EQ(playing, 2);

    ASSERT_TRUE(WaitUntilSilent(players));
    // With everything silent again the first player is free, and its old click clip is replaced by
    // the shutter.
    SoundsPlayer::Play(ESound::CAMERA);
    EXPECT_TRUE(players[0]->player().isPlaying());
    EXPECT_EQ(players[0]->player().clip()->name, "shutter");
    object->SetActive(false);  // disabling the players stops them
    EXPECT_FALSE(players[0]->player().isPlaying());
    // Closes the silent device so that it is not left open for later tests.
    AudioOutput::Shutdown();
}

}  // namespace
}  // namespace cvx
