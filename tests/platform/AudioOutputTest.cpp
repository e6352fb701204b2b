/*
 * Tests sound output without needing a sound card, by choosing SDL's audio driver through
 * environment variables. Depending on the test, the result is read from a file the driver writes,
 * from the log or from stderr. AudioOutput is shared by the whole process, so the fixture shuts it
 * down around every test, and the variables have to be set before the device is opened.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/ScopedEnv.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A device still open from earlier would keep its driver, and the one chosen by the test
        // would not be used.
        AudioOutput::Shutdown();
        m_dir = fs::temp_directory_path() / ("cvx-audio-" + NewGuid());
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        AudioOutput::Shutdown();
        // With an error code, a directory that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Playback ends on the audio thread, so the state is polled. After ten seconds it gives up and
    // returns false, and the test fails where it would otherwise hang.
    static bool WaitUntilStopped(const AudioPlayer& player) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (player.isPlaying()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    fs::path m_dir;
    // Members are destroyed after TearDown has run, so the device is closed while this still
    // exists.
    test::ScopedEnv m_env;
};

// The disk driver writes what the device plays into a file: the whole path
// from the player through SDL's audio thread, sample for sample.
TEST_F(AudioOutputTest, TheDevicePlaysTheMixAsFloatStereo) {
    const fs::path out = m_dir / "out.raw";
    m_env.Set("SDL_AUDIODRIVER", "disk");
    m_env.Set("SDL_DISKAUDIOFILE", out.string());
    // Milliseconds the disk driver waits between buffers, in place of their real playing time.
    m_env.Set("SDL_DISKAUDIODELAY", "2");

    AudioClip clip = CreateAudioClip("tone", 4410, 1, 44100);
    // The values run from 1/256 to 200/256. A float holds these exactly, so the samples can be
    // compared for equality, and as none is 0 the start of the clip can be told from silence.
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<float>(i % 200 + 1) / 256.0f;  // never 0
    AudioPlayer player;
    player.setClip(clip);
    player.Play();
    EXPECT_TRUE(AudioOutput::IsOpen());
    EXPECT_EQ(AudioOutput::driverName(), "disk");
    ASSERT_TRUE(WaitUntilStopped(player));
    // Closes the device and with it the output file, so that everything played can be read back.
    AudioOutput::Shutdown();
    EXPECT_FALSE(AudioOutput::IsOpen());
    EXPECT_EQ(AudioOutput::driverName(), "");

    const auto bytes = ReadFileBytes(out);
    ASSERT_TRUE(bytes);
    std::vector<float> played(bytes->size() / sizeof(float));
    std::memcpy(played.data(), bytes->data(), played.size() * sizeof(float));
    // The device may write silence before the clip starts, so the first nonzero value marks its
    // beginning.
    size_t first = 0;
    while (first < played.size() && played[first] == 0.0f) ++first;
    // Left and right samples alternate, so a start at an odd index would mean that the clip began
    // on the right channel.
    ASSERT_EQ(first % 2, 0u);
    ASSERT_GE(played.size(), first + 2 * clip->samples.size());
    // The clip is mono and must appear on both channels: sample 3 is expected at first + 6 and
    // first + 7.
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        ASSERT_EQ(played[first + 2 * i], clip->samples[i]) << i;
        ASSERT_EQ(played[first + 2 * i + 1], clip->samples[i]) << i;
    }
    for (size_t i = first + 2 * clip->samples.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0.0f);
}

TEST_F(AudioOutputTest, FallsBackToTheSilentDriverAndSoundsStillEnd) {
    struct Case {
        const char* name;
        const char* driver;
        bool unwritableOutput;  // the disk driver then fails to open its device
    };
    const Case cases[] = {
        {"unknown driver", "no-such-driver", false},
        {"device that does not open", "disk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Belongs to one case, so that its variables are not shared with the next.
        test::ScopedEnv env;
        env.Set("SDL_AUDIODRIVER", c.driver);
        if (c.unwritableOutput) env.Set("SDL_DISKAUDIOFILE", m_dir.string());  // a directory
        LogCapture log;
        ASSERT_TRUE(AudioOutput::EnsureOpen());
        EXPECT_EQ(AudioOutput::driverName(), "dummy");
        EXPECT_TRUE(log.Contains("running silent"));

        AudioPlayer player;
        player.setClip(CreateAudioClip("short", 2205, 1, 44100));
        player.Play();
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(WaitUntilStopped(player)) << "the silent device still consumes the mix";
        AudioOutput::Shutdown();
    }
}

// The text is caught at descriptor 2, because a C library writes there directly and redirecting a
// C++ stream would miss it.
TEST_F(AudioOutputTest, WithoutASoundCardOnlyOurLineReachesStderr) {
    // ALSA on a machine whose sound card is missing (as here, and on build
    // machines): its library must not print its own lines.
    if (std::filesystem::exists("/dev/snd/controlC0")) GTEST_SKIP() << "this machine has a sound card";
    test::ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "alsa");
    const fs::path errFile = m_dir / "stderr.txt";
    // Text still buffered belongs to the old stderr and must not land in the file.
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    // The result does not matter here, as the test looks only at what gets printed.
    AudioOutput::EnsureOpen();
    // Flushed before descriptor 2 is put back, or buffered lines would miss the file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

}  // namespace
}  // namespace cvx
