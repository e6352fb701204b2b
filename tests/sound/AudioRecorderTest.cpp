/*
 * Drives AudioRecorder against a fake microphone whose samples the test writes, so that lengths,
 * levels and failures are exact, and once through SDL's disk driver for the real capture path. A
 * fixture test builds a recorder, starts it, writes samples, and then either stops it or runs a
 * frame that notices the full buffer. The result arrives through the callback, which counts its
 * calls and keeps the clip in the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <span>
#include <thread>
#include <vector>

#include "../platform/engine/EngineFixture.h"
#include "FakeMicrophone.h"
#include "common/ScopedEnv.h"
#include "common/TempDataDir.h"
#include "model/AppSettings.h"
#include "model/Project.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/desktop/Permissions.h"
#include "sound/AudioRecorder.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

class AudioRecorderTest : public test::EngineTest {
protected:
    // Every call adds another recorder to the active scene, and they all share m_mic. The looping
    // tests use this to begin each round with a recorder that has no past failure or clip.
    AudioRecorder& Build() {
        GameObject* object = engine().activeScene().CreateGameObject("Recorder");
        auto* recorder = object->AddComponent<AudioRecorder>(m_mic);
        Frame();  // the real-time clock starts with the first frame
        return *recorder;
    }
    // Starts a recording that collects what the callback hands over.
    void Start(AudioRecorder& recorder) {
        // The callback captures the fixture, and m_calls tells "called with an empty clip" apart
        // from "not called", which m_received alone could not.
        ASSERT_TRUE(recorder.StartRecording([this](AudioClip c) {
            ++m_calls;
            m_received = std::move(c);
        }));
    }

    std::shared_ptr<test::FakeMicrophone> m_mic = std::make_shared<test::FakeMicrophone>();
    int m_calls = 0;
    AudioClip m_received;
};

TEST_F(AudioRecorderTest, AStopCutsTheBufferToTheSamplesWritten) {
    AudioRecorder& recorder = Build();
    Start(recorder);
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_EQ(m_mic->lastDevice, std::nullopt);  // the default input device
    EXPECT_FALSE(m_mic->lastLoop);
    // The buffer is made at full size when recording starts: 180 s at 44100 Hz is 7938000 samples.
    // The fake's rate is 0 here, so the default frequency applies.
    EXPECT_EQ(m_mic->buffer->samplesPerChannel(), 180 * 44100);

    // 88183 samples is deliberately no whole number of seconds, so a cut rounded to seconds would
    // show. The frame after it must not end a recording whose buffer still has room.
    m_mic->Write(2 * 44100 - 17);
    Frame();
    EXPECT_EQ(m_calls, 0);
    recorder.StopRecording();
    ASSERT_EQ(m_calls, 1);
    ASSERT_TRUE(m_received);
    EXPECT_EQ(m_received->name, "recording");
    EXPECT_EQ(m_received->frequency, 44100);
    EXPECT_EQ(m_received->channels, 1);
    ASSERT_EQ(m_received->samplesPerChannel(), 2 * 44100 - 17);
    // Comparing every sample with the ramp shows that the cut keeps the start of the buffer and
    // drops only the unused tail.
    for (int i = 0; i < m_received->samplesPerChannel(); ++i)
        ASSERT_EQ(m_received->samples[static_cast<size_t>(i)], test::FakeMicrophone::Sample(i)) << i;
    // The recorder and the callback's receiver share one set of samples, so a change made through
    // one clip is seen through the other.
    EXPECT_EQ(recorder.clip.get(), m_received.get());
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(m_mic->recording);

    // Stopping again, with nothing running, calls nobody.
    recorder.StopRecording();
    EXPECT_EQ(m_calls, 1);
}

TEST_F(AudioRecorderTest, RecordsAtTheDevicesOwnRate) {
    // A rate of 0 means the device names no rate, and the recorder then falls back to AUDIO_FREQ.
    for (const int deviceRate : {48000, 0}) {
        m_mic->rate = deviceRate;
        AudioRecorder& recorder = Build();
        Start(recorder);
        const int expected = deviceRate > 0 ? deviceRate : AppSettings::AUDIO_FREQ;
        EXPECT_EQ(m_mic->buffer->frequency, expected);
        // Half a second of samples at either rate, 24000 of 48000 for example, so the length comes
        // out as 0.5 s only if the clip carries the rate it was recorded at.
        m_mic->Write(expected / 2);
        recorder.StopRecording();
        ASSERT_TRUE(m_received);
        EXPECT_EQ(m_received->frequency, expected);
        EXPECT_FLOAT_EQ(m_received->length(), 0.5f);
    }
}

TEST_F(AudioRecorderTest, AFullBufferStopsByItselfAndHandsOverAllOfIt) {
    AudioRecorder& recorder = Build();
    Start(recorder);
    EXPECT_FALSE(recorder.StartRecording([](AudioClip) {}));  // one at a time
    EXPECT_EQ(m_mic->starts, 1);
    // Five samples more than fit: the fake drops them and stops recording. The callback still
    // waits for the recorder's next frame, which is where the stopped device is noticed.
    m_mic->Write(AppSettings::AUDIO_MAX_LEN_SECONDS * AppSettings::AUDIO_FREQ + 5);
    EXPECT_EQ(m_calls, 0);
    Frame();
    ASSERT_EQ(m_calls, 1);
    ASSERT_TRUE(m_received);
    EXPECT_EQ(m_received->samplesPerChannel(), 7938000);
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(AudioRecorderTest, AMicrophoneThatCannotStartIsReportedAndNothingRuns) {
    // The two failures show up at different points: a refusal in IsAuthorized, a device that won't
    // open in the empty clip that Start returns. Each has its own term.
    struct Case {
        const char* name;
        bool refused, failToOpen;
        const char* term;
    };
    for (const Case& c : {Case{"refused", true, false, "RECORDING_NOT_ALLOWED"},
                          Case{"no device", false, true, "RECORDING_NO_MICROPHONE"}}) {
        SCOPED_TRACE(c.name);
        m_calls = 0;
        m_mic->refused = c.refused;
        m_mic->failToOpen = c.failToOpen;
        AudioRecorder& recorder = Build();
        // Created before the call so that it catches the message, and anew in each round so that
        // the first round's message can't satisfy the second.
        LogCapture log;
        EXPECT_FALSE(recorder.StartRecording([this](AudioClip) { ++m_calls; }));
        EXPECT_TRUE(log.Contains("Recoding failed!"));
        EXPECT_EQ(recorder.failureTerm(), c.term);
        EXPECT_FALSE(recorder.IsRecording());
        // After a failed start neither a frame nor a stop may bring a late callback.
        Frame();
        recorder.StopRecording();
        EXPECT_EQ(m_calls, 0);

        // Once the device works, the next start clears the failure.
        m_mic->refused = m_mic->failToOpen = false;
        Start(recorder);
        EXPECT_EQ(recorder.failureTerm(), "");
        recorder.StopRecording();
    }
}

TEST_F(AudioRecorderTest, ARecordingThatCapturedNothingHandsOverNone) {
    // The two times lie on either side of FAILED_AFTER_SECONDS. Both end in one callback with an
    // empty clip, but the short press leaves the failure term empty.
    for (const double held : {0.1, 2.0}) {
        AudioRecorder& recorder = Build();
        m_calls = 0;
        Start(recorder);
        Frame(held);
        LogCapture log;
        recorder.StopRecording();
        ASSERT_EQ(m_calls, 1);
        EXPECT_FALSE(m_received);
        EXPECT_FALSE(recorder.clip);
        EXPECT_TRUE(log.Contains("Recoding failed!"));
        // Only a device that stayed silent for a while counts as failing.
        EXPECT_EQ(recorder.failureTerm(), held > AudioRecorder::FAILED_AFTER_SECONDS ? "RECORDING_NOTHING_CAPTURED" : "");
    }
}

TEST_F(AudioRecorderTest, TheLevelIsThePeakOfTheLastFiftyMilliseconds) {
    AudioRecorder& recorder = Build();
    EXPECT_EQ(recorder.CurrentLevel(), 0.0f);
    Start(recorder);
    EXPECT_EQ(recorder.CurrentLevel(), 0.0f);
    m_mic->Write(44100);
    // Fifty milliseconds at 44100 Hz are 2205 samples, so the window covers indexes 41895 to
    // 44099. Full scale at 41894 would give a level of 1 if the window were one sample too long.
    m_mic->buffer->samples[44100 - 2205 - 1] = -1.0f;  // just outside the window
    for (size_t i = 44100 - 2205; i < 44100; ++i) m_mic->buffer->samples[i] = 0.25f;
    // The peak is negative, so the level is right only if it is taken from absolute values.
    m_mic->buffer->samples[44100 - 100] = -0.75f;
    EXPECT_FLOAT_EQ(recorder.CurrentLevel(), 0.75f);
    m_mic->buffer->samples[44100 - 100] = 0.25f;
    EXPECT_FLOAT_EQ(recorder.CurrentLevel(), 0.25f);
    recorder.StopRecording();
    EXPECT_EQ(recorder.CurrentLevel(), 0.0f);
}

TEST_F(AudioRecorderTest, SwitchingTheRecorderOffEndsTheDeviceWithoutACallback) {
    AudioRecorder& recorder = Build();
    Start(recorder);
    m_mic->Write(1000);
    // The 1000 samples captured so far are dropped: the device ends, but no clip is handed over.
    recorder.gameObject().SetActive(false);
    EXPECT_FALSE(m_mic->recording);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(m_calls, 0);
    recorder.gameObject().SetActive(true);
    Start(recorder);  // and it records again
    recorder.StopRecording();
    EXPECT_EQ(m_calls, 1);
}

// Real samples through SDL's disk driver, which reads the raw file as the
// float32 mono the microphone opens, then records silence.
TEST(AudioRecorderDevice, TheDiskDriversSamplesReachTheProjectsWavFile) {
    test::TempDataDir data;
    // SDL chooses its driver when its audio starts, so audio is shut down before the variables are
    // set, and again at the end so that later tests don't inherit the disk driver.
    AudioOutput::Shutdown();
    const fs::path dir = data.path() / "audio";
    fs::create_directories(dir);
    // The sine peaks at 0.7 + 0.01 = 0.71, below full scale, so the 16-bit file written later
    // doesn't clip it.
    std::vector<float> input(30000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.7f * static_cast<float>(std::sin(static_cast<double>(i) * 0.031)) + 0.01f;
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    ASSERT_TRUE(WriteFileAtomic(dir / "in.raw", std::span(bytes, input.size() * sizeof(float))));
    test::ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILEIN", (dir / "in.raw").string());
    env.Set("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    env.Set("SDL_DISKAUDIODELAY", "1");
    Permissions::ClearTestOverrides();

    Engine::Reset();
    GameObject* object = Engine::Instance().activeScene().CreateGameObject("Recorder");
    auto* recorder = object->AddComponent<AudioRecorder>();
    AudioClip received;
    ASSERT_TRUE(recorder->StartRecording([&](AudioClip c) { received = std::move(c); }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waiting for 500 samples past the input makes sure that some of the silence after it is
    // captured too. The driver runs on real time, hence the sleep and a deadline in place of
    // manual frames.
    while (Microphone::GetPosition(AudioRecorder::MIC_NAME) < static_cast<int>(input.size()) + 500) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        AudioOutput::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    recorder->StopRecording();
    ASSERT_TRUE(received);
    ASSERT_GE(received->samplesPerChannel(), static_cast<int>(input.size()));
    // Capture must pass the floats through unchanged, so this comparison is exact.
    for (size_t i = 0; i < input.size(); ++i) ASSERT_EQ(received->samples[i], input[i]) << i;
    for (size_t i = input.size(); i < received->samples.size(); ++i) ASSERT_EQ(received->samples[i], 0.0f) << i;

    Project project;
    const auto soundId = project.SaveSound(received);
    ASSERT_TRUE(soundId);
    const auto wav = ReadFileBytes(project.runtimeProjectPath() / *soundId);
    ASSERT_TRUE(wav);
    EXPECT_EQ((*wav)[34], 16);  // bits per sample in the format chunk
    AudioClip stored = DecodeWav(*wav, "stored");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->samplesPerChannel(), received->samplesPerChannel());
    EXPECT_EQ(stored->frequency, received->frequency);
    // Storing as 16 bits rounds each sample, so the decoded file may differ by one step.
    for (size_t i = 0; i < input.size(); ++i) ASSERT_NEAR(stored->samples[i], input[i], 1.0 / 32767) << i;
    Engine::Reset();
    AudioOutput::Shutdown();
}

}  // namespace
}  // namespace cvx
