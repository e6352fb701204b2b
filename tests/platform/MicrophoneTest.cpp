/*
 * Records through Microphone from a file instead of real hardware and compares the clip's samples
 * with that file. SetUp writes a tone to disk and points SDL's disk driver at it. A test then
 * starts a recording, runs PollUntil until the position or the recording state is as wanted, and
 * reads the clip. Microphone is used through static calls, so audio is shut down before and after
 * each test to keep them apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "common/ScopedEnv.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/Microphone.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// Real samples reach the microphone through SDL's disk driver, which reads
// the raw file in the format the device was opened with (float32 mono),
// then records silence.
class MicrophoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when audio starts, so audio left open has to be closed before the
        // variables below can take effect.
        AudioOutput::Shutdown();
        m_dir = fs::temp_directory_path() / ("cvx-mic-" + NewGuid());
        fs::create_directories(m_dir);
        // A second and a half of a tone that never repeats a value twice in a row.
        m_input.resize(66150);
        // The added 1e-3 makes the first sample 0.001 and not 0, so it can be told from silence.
        for (size_t i = 0; i < m_input.size(); ++i)
            m_input[i] = 0.8f * static_cast<float>(std::sin(static_cast<double>(i) * 0.0123)) + 1e-3f;
        const fs::path in = m_dir / "in.raw";
        const auto* bytes = reinterpret_cast<const uint8_t*>(m_input.data());
        // Raw floats without a header: 66150 samples of 4 bytes make 264600 bytes.
        ASSERT_TRUE(WriteFileAtomic(in, std::span(bytes, m_input.size() * sizeof(float))));
        m_env.Set("SDL_AUDIODRIVER", "disk");
        m_env.Set("SDL_DISKAUDIOFILEIN", in.string());
        m_env.Set("SDL_DISKAUDIOFILE", (m_dir / "out.raw").string());
        // A delay of 1 ms between buffers lets the recording run faster than real time.
        m_env.Set("SDL_DISKAUDIODELAY", "1");
    }
    void TearDown() override {
        // Audio closes first, so the driver has let go of the files before the folder is removed.
        AudioOutput::Shutdown();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Polls like the frame loop until `done`; false after ten seconds.
    static bool PollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the clock, so a state already reached returns true
        // without a poll.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            AudioOutput::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    fs::path m_dir;
    std::vector<float> m_input;
    test::ScopedEnv m_env;
};

TEST_F(MicrophoneTest, RecordsTheSamplesThatArriveUntilEnded) {
    AudioClip clip = Microphone::Start(std::nullopt, false, 3, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->samplesPerChannel(), 3 * 44100);
    EXPECT_TRUE(Microphone::IsRecording(std::nullopt));

    // Waits for the file's 66150 samples; the clip has room for 132300, so it does not fill up
    // first.
    ASSERT_TRUE(PollUntil([&] { return Microphone::GetPosition(std::nullopt) >= static_cast<int>(m_input.size()); }));
    // Has to be read before End, after which the position is 0.
    const int position = Microphone::GetPosition(std::nullopt);
    Microphone::End(std::nullopt);
    EXPECT_FALSE(Microphone::IsRecording(std::nullopt));
    EXPECT_EQ(Microphone::GetPosition(std::nullopt), 0);

    // Exact equality can be asked for because the file already holds mono floats, the form the
    // clip stores.
    for (size_t i = 0; i < m_input.size(); ++i) ASSERT_EQ(clip->samples[i], m_input[i]) << i;
    // After the file the driver records silence; nothing past the position.
    for (size_t i = m_input.size(); i < clip->samples.size(); ++i) ASSERT_EQ(clip->samples[i], 0.0f) << i;
    EXPECT_LE(static_cast<size_t>(position), clip->samples.size());
}

TEST_F(MicrophoneTest, AFullBufferStopsTheRecordingByItself) {
    AudioClip clip = Microphone::Start(std::nullopt, false, 1, 44100);
    ASSERT_TRUE(clip);
    // End is not called here: 44100 samples fill the clip while the file still has 22050 to give.
    ASSERT_TRUE(PollUntil([] { return !Microphone::IsRecording(std::nullopt); }));
    EXPECT_EQ(Microphone::GetPosition(std::nullopt), 0);
    ASSERT_EQ(clip->samples.size(), 44100u);
    for (size_t i = 0; i < clip->samples.size(); ++i) ASSERT_EQ(clip->samples[i], m_input[i]) << i;
}

TEST_F(MicrophoneTest, ALoopingRecordingWrapsToTheClipsStart) {
    AudioClip clip = Microphone::Start(std::nullopt, true, 1, 44100);
    ASSERT_TRUE(clip);
    int last = 0;
    bool wrapped = false;
    ASSERT_TRUE(PollUntil([&] {
        const int now = Microphone::GetPosition(std::nullopt);
        // A position below the last one seen means the clip's end was passed, for instance from
        // 44000 to 500.
        wrapped = wrapped || now < last;
        last = now;
        // The first pass leaves 66150 - 44100 = 22050 samples of the file, so waiting for this
        // position puts the whole rest of the tone at the clip's start.
        return wrapped && now >= 22050;
    }));
    EXPECT_TRUE(Microphone::IsRecording(std::nullopt));
    Microphone::End(std::nullopt);
    // The second pass overwrote the start with the rest of the file (and
    // silence after it); beyond its position the first pass remains.
    for (size_t i = 0; i < 22050; ++i) ASSERT_EQ(clip->samples[i], m_input[44100 + i]) << i;
    // Ending drains what was captured since the last poll, so the second
    // pass may reach past `last`: find where it stopped.
    auto secondPass = [&](size_t i) { return 44100 + i < m_input.size() ? m_input[44100 + i] : 0.0f; };
    // The samples before this index are checked already; from here on the second pass holds
    // silence.
    size_t end = 22050;
    while (end < 44100 && clip->samples[end] == secondPass(end)) ++end;
    EXPECT_GE(end, static_cast<size_t>(last));
    for (size_t i = end; i < 44100; ++i) ASSERT_EQ(clip->samples[i], m_input[i]) << i;
}

TEST_F(MicrophoneTest, DestroyingTheClipEndsTheRecording) {
    AudioClip clip = Microphone::Start(std::nullopt, false, 2, 44100);
    ASSERT_TRUE(clip);
    clip.Destroy();
    // Gives the microphone one poll to notice that its clip is gone.
    Microphone::Poll();
    EXPECT_FALSE(Microphone::IsRecording(std::nullopt));
}

TEST_F(MicrophoneTest, RefusesBadRequestsWithALogLine) {
    struct Case {
        const char* name;
        Microphone::DeviceName device;
        int seconds, rate;
        const char* logged;
    };
    const Case cases[] = {
        {"no length", std::nullopt, 0, 44100, "cannot record 0 s"},
        {"too long", std::nullopt, 3601, 44100, "cannot record 3601 s"},
        {"no rate", std::nullopt, 1, 0, "at 0 Hz"},
        {"unknown device", std::string("no such microphone"), 1, 44100, "cannot open \"no such microphone\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case keeps a line from an earlier request from counting for this one.
        LogCapture log;
        EXPECT_FALSE(Microphone::Start(c.device, false, c.seconds, c.rate));
        EXPECT_FALSE(Microphone::IsRecording(c.device));
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(MicrophoneTest, StartingAgainEndsTheRunningRecording) {
    AudioClip first = Microphone::Start(std::nullopt, false, 2, 44100);
    // Waits for at least one sample, so the check of samples[0] below can show that the first clip
    // keeps its data after the second recording starts.
    ASSERT_TRUE(PollUntil([] { return Microphone::GetPosition(std::nullopt) > 0; }));
    AudioClip second = Microphone::Start(std::nullopt, false, 2, 22050);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(first == second);
    EXPECT_EQ(second->frequency, 22050);
    EXPECT_TRUE(Microphone::IsRecording(std::nullopt));
    EXPECT_EQ(first->samples[0], m_input[0]);
    EXPECT_FALSE(Microphone::devices().empty());
}

}  // namespace
}  // namespace cvx
