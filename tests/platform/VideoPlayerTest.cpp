/*
 * Plays short movies, written by the tests themselves, through VideoPlayer and checks pictures,
 * time, events and sound. WriteMovie gives each picture its own grey level, and IndexOf turns a
 * decoded picture back into its number. The player takes its time from m_now, which moves only
 * when a test moves it, while decoding runs in real time; PollUntil bridges the two by polling
 * until a condition holds. The player's callbacks raise counters in the fixture, which show how
 * often an event came.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/os/Files.h"
#include "platform/os/Guid.h"
#include "platform/os/Log.h"
#include "platform/video/MovieWriter.h"
#include "platform/video/VideoPlayer.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 64, kHeight = 48;
// Picture i is due from i / 6 s on, so the picture at time t is the whole part of 6 t: 2.5 s shows
// picture 15. The numbers expected in the tests follow from this.
constexpr int kFps = 6, kFrames = 24;  // 4 s
constexpr double kToneHz = 440;

// Picture i is flat grey at luma 20 + 9 i, so a decoded picture names itself.
int LumaOf(int index) { return 20 + 9 * index; }

// Reads the green byte of the centre pixel, which equals red and blue in a grey picture, and
// undoes LumaOf. Picture 6 has luma 74, which is about 68 in RGB; that goes back to 74.4 and
// rounds to 6. The step of 9 between pictures leaves about 4 levels for coding errors. No picture
// gives -1, which matches no index.
int IndexOf(const Picture& picture) {
    if (!picture) return -1;
    const uint8_t* px = picture->pixels() + (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
    const double luma = px[1] * 219.0 / 255.0 + 16.0;  // video range BT.601 grey
    return static_cast<int>(std::lround((luma - 20.0) / 9.0));
}

// A movie made with our own writer: kFrames grey pictures, with a 440 Hz
// tone at half scale over the same 4 s when `withSound`.
void WriteMovie(const fs::path& path, bool withSound) {
    // The ASSERT macros leave the function with a plain return, so this helper has to return void.
    MovieWriter writer;
    MovieFormat format;
    format.width = kWidth;
    format.height = kHeight;
    format.fps = kFps;
    format.withSound = withSound;
    format.encoderThreads = 1;
    std::string error;
    ASSERT_TRUE(writer.Open(path, format, &error)) << error;
    ff::FramePtr frame(av_frame_alloc());
    frame->width = kWidth;
    frame->height = kHeight;
    frame->format = AV_PIX_FMT_YUV420P;
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // Multiplying before dividing keeps the count exact where the rate is no multiple of kFps.
    const int64_t totalSamples = int64_t{kFrames} * MovieWriter::kSoundRate / kFps;
    std::vector<float> piece(static_cast<size_t>(writer.soundFrameSize()));
    int64_t written = 0;
    for (int i = 0; i < kFrames; ++i) {
        // The encoder may still hold a reference to the buffers of the previous picture. This call
        // gives the frame buffers of its own in that case, so drawing the next grey does not
        // change a picture still waiting to be encoded.
        ASSERT_GE(av_frame_make_writable(frame.get()), 0);
        for (int y = 0; y < kHeight; ++y) {
            // Rows are linesize bytes apart, which can be more than the width because of
            // alignment. The last picture has luma 20 + 9 * 23 = 227, still inside the video range
            // of 16 to 235.
            std::fill_n(frame->data[0] + y * frame->linesize[0], kWidth, static_cast<uint8_t>(LumaOf(i)));
            // In YUV420P the two colour planes have half the width and half the height, so they
            // end after 24 rows of 32 bytes. The value 128 means no colour.
            if (y < kHeight / 2) {
                std::fill_n(frame->data[1] + y * frame->linesize[1], kWidth / 2, uint8_t{128});
                std::fill_n(frame->data[2] + y * frame->linesize[2], kWidth / 2, uint8_t{128});
            }
        }
        ASSERT_TRUE(writer.WriteVideo(*frame, &error)) << error;
        // The sample count at the end of picture i. Sound is written up to it after each picture,
        // so the two tracks advance together in the file. A piece may run past it, and the next
        // picture then needs less.
        const int64_t until = int64_t{i + 1} * MovieWriter::kSoundRate / kFps;
        while (withSound && written < until) {
            // The last piece is cut short at totalSamples, so the tone ends with the last picture.
            // For the last picture until equals totalSamples, so n never reaches 0 inside the
            // loop.
            const int n = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(piece.size()), totalSamples - written));
            // The phase comes from the sample's position in the whole track, so the tone runs on
            // without a jump from piece to piece.
            for (int k = 0; k < n; ++k)
                piece[static_cast<size_t>(k)] = 0.5f * static_cast<float>(std::sin(
                    2 * M_PI * kToneHz * static_cast<double>(written + k) / MovieWriter::kSoundRate));
            ASSERT_TRUE(writer.WriteSound(piece.data(), n, &error)) << error;
            written += n;
        }
    }
    ASSERT_TRUE(writer.Finish(&error)) << error;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh name for each test keeps runs at the same time out of each other's files.
        m_dir = fs::temp_directory_path() / ("cvx-video-" + NewGuid());
        fs::create_directories(m_dir);
        m_movie = m_dir / "tutorial.mp4";
        WriteMovie(m_movie, true);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A player on the test clock and a mixer nobody else pulls, counting
    // its events.
    std::unique_ptr<VideoPlayer> MakePlayer(std::shared_ptr<AudioMixer> mixer = nullptr) {
        VideoPlayer::Options options;
        // The callbacks and the clock hold this, so the player must not outlive the fixture. Each
        // test keeps it in a local, which goes first.
        options.clock = [this] { return m_now; };
        options.mixer = mixer ? std::move(mixer) : std::make_shared<AudioMixer>();
        auto player = std::make_unique<VideoPlayer>(std::move(options));
        player->prepareCompleted = [this] { ++m_prepared; };
        player->started = [this] { ++m_started; };
        player->seekCompleted = [this] { ++m_seeks; };
        player->endReached = [this] { ++m_ends; };
        player->errorReceived = [this](const std::string& e) {
            ++m_errors;
            m_lastError = e;
        };
        return player;
    }

    // Polls like the frame loop, the test clock standing still, until
    // `done` (the decoder works in real time meanwhile).
    static bool PollUntil(VideoPlayer& player, const std::function<bool()>& done) {
        // The limit uses the real clock, since m_now stands still in here and would never reach
        // it. Poll comes before the check, so at least one poll always happens.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            player.Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Moves the clock to `t` and polls until the picture due then is shown.
    bool ShowsAt(VideoPlayer& player, double t, int expected) {
        // The clock stays at t afterwards. Since t is passed by value, callers may give it
        // relative to m_now, as in m_now + 0.5.
        m_now = t;
        return PollUntil(player, [&] { return IndexOf(player.picture()) == expected; });
    }

    fs::path m_dir, m_movie;
    double m_now = 100.0;  // any start: only differences count
    int m_prepared = 0, m_started = 0, m_seeks = 0, m_ends = 0, m_errors = 0;
    std::string m_lastError;
};

TEST_F(VideoPlayerTest, PreparesWithTheFirstPictureAndTheLength) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->canSetTime());
    EXPECT_EQ(player->length(), 0.0);
    player->Prepare();
    // Prepare returns at once and leaves the opening to later polls, so the results are read only
    // after the wait.
    EXPECT_EQ(player->state(), VideoPlayer::State::Preparing);
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPrepared(); }));
    // PollUntil stops right after the poll that finished preparing, so the flag set by that poll
    // can still be seen here.
    EXPECT_TRUE(player->hasNewFrame());
    EXPECT_EQ(m_prepared, 1);
    EXPECT_EQ(m_started, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPaused());
    // The tolerance leaves room for a last sound block that runs past the pictures.
    EXPECT_NEAR(player->length(), 4.0, 0.03);
    EXPECT_TRUE(player->canSetTime());
    EXPECT_EQ(player->width(), kWidth);
    EXPECT_EQ(player->height(), kHeight);
    ASSERT_TRUE(player->picture());
    EXPECT_EQ(player->picture()->format(), PixelFormat::RGB24);
    EXPECT_EQ(player->picture()->width(), kWidth);
    EXPECT_EQ(IndexOf(player->picture()), 0);
    EXPECT_EQ(player->time(), 0.0);

    player->Poll();
    EXPECT_FALSE(player->hasNewFrame()) << "the flag holds for one poll";
    EXPECT_EQ(m_prepared, 1);
}

TEST_F(VideoPlayerTest, PlaysEveryPictureInOrderAgainstTheClockAndEndsOnce) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    player->Play();  // prepares first
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    EXPECT_EQ(m_started, 1);
    // The clock has not moved since playing began, so this moment is time 0 of the movie.
    const double start = m_now;
    const Picture picture = player->picture();

    // Each step is half a picture, so even steps land exactly on a change and odd ones in the
    // middle. Step 3 is 0.25 s, inside picture 1, which lasts from 0.167 to 0.333 s. The last
    // step, 47, is about 3.92 s and shows picture 23.
    for (int step = 1; step < 2 * kFrames; ++step) {
        const double t = step / (2.0 * kFps);
        const int due = step / 2;
        ASSERT_TRUE(ShowsAt(*player, start + t, due)) << "at " << t << " s";
        EXPECT_NEAR(player->time(), t, 1e-9);
        // One more poll with the clock standing still would reveal a picture shown before its
        // time.
        player->Poll();
        EXPECT_EQ(IndexOf(player->picture()), due) << "never ahead of the clock, at " << t << " s";
    }
    EXPECT_TRUE(player->picture() == picture) << "one picture object, reused";
    EXPECT_EQ(m_ends, 0);

    // The end comes when the last picture and the sound are over (AAC's
    // last block runs a little past the pictures).
    m_now = start + 4.05;
    ASSERT_TRUE(PollUntil(*player, [&] { return m_ends > 0; }));
    EXPECT_EQ(player->state(), VideoPlayer::State::Ended);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isPrepared());
    // The time stops at the length, although the clock has gone on to 4.05 s.
    EXPECT_NEAR(player->time(), player->length(), 1e-9);
    EXPECT_EQ(IndexOf(player->picture()), kFrames - 1);
    // Ten more seconds and twenty polls give a second end event every chance to appear.
    m_now += 10;
    for (int i = 0; i < 20; ++i) player->Poll();
    EXPECT_EQ(m_ends, 1);

    // Play after the end starts again from the first picture.
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(PollUntil(*player, [&] { return IndexOf(player->picture()) == 0; }));
    EXPECT_EQ(m_started, 2);
    EXPECT_NEAR(player->time(), 0.0, 1e-9);
}

TEST_F(VideoPlayerTest, LatePollsSkipToThePictureDueNow) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    const double start = m_now;
    // 2.6 s is 15.6 pictures in, so 15 is due; 3.99 s gives 23.94, so 23. The clock jumps there in
    // one go, past many pictures that were never due at a poll.
    ASSERT_TRUE(ShowsAt(*player, start + 2.6, 15));
    ASSERT_TRUE(ShowsAt(*player, start + 3.99, 23));
}

TEST_F(VideoPlayerTest, SeeksToThePictureShowingAtTheTimeAndReportsIt) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    player->Pause();  // prepares, then holds the first picture
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPaused(); }));
    EXPECT_EQ(m_started, 0);

    struct Case {
        double to;
        int shows;
    };
    // The targets go forwards and backwards. 0.9 s is 5.4 pictures in and shows 5, while 1.0 s
    // falls exactly on the start of 6. Targets outside the movie are clamped: 99 shows the last
    // picture and -5 the first.
    const Case cases[] = {{2.5, 15}, {0.9, 5}, {1.0, 6}, {0.0, 0}, {3.95, 23}, {99.0, 23}, {-5.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The counter runs on through all cases, so each one compares with its value before the
        // seek.
        const int seeks = m_seeks;
        player->setTime(c.to);
        EXPECT_NEAR(player->time(), std::clamp(c.to, 0.0, player->length()), 1e-9) << "the target at once";
        ASSERT_TRUE(PollUntil(*player, [&] { return m_seeks > seeks; }));
        EXPECT_EQ(m_seeks, seeks + 1);
        // Set even if the picture number stays the same, as from 3.95 to 99, where both show 23.
        EXPECT_TRUE(player->hasNewFrame());
        EXPECT_EQ(IndexOf(player->picture()), c.shows);
        EXPECT_TRUE(player->isPaused()) << "a seek keeps the video paused";
    }

    // Playing goes on from the sought time; a seek while playing too.
    player->setTime(2.0);
    ASSERT_TRUE(PollUntil(*player, [&] { return IndexOf(player->picture()) == 12; }));
    player->Play();
    // Playing resumes at 2.0 s, so half a second later 2.5 s is reached and picture 15 is due.
    const double start = m_now;
    ASSERT_TRUE(ShowsAt(*player, start + 0.5, 15));
    player->setTime(1.0);
    // Were these five seconds counted, the time would be 6 s, past the end, and neither picture 6
    // nor the playing state would hold.
    m_now += 5;  // the clock holds during the seek
    ASSERT_TRUE(PollUntil(*player, [&] { return IndexOf(player->picture()) == 6; }));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 1.0, 1e-9);
    ASSERT_TRUE(ShowsAt(*player, m_now + 1.0 / kFps, 7));
}

TEST_F(VideoPlayerTest, PauseHoldsTimeAndPictureUntilPlayResumes) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    ASSERT_TRUE(ShowsAt(*player, m_now + 1.0, 6));
    player->Pause();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->time(), 1.0, 1e-9);
    // Thirty seconds are far more than the movie has left, so a clock still running in the pause
    // would bring the end and raise m_ends.
    m_now += 30;
    for (int i = 0; i < 20; ++i) player->Poll();
    EXPECT_NEAR(player->time(), 1.0, 1e-9);
    EXPECT_EQ(IndexOf(player->picture()), 6);
    EXPECT_EQ(m_ends, 0);

    player->Play();
    // The pause does not count: 1.0 s plus 0.5 s is 1.5 s, which is picture 9.
    ASSERT_TRUE(ShowsAt(*player, m_now + 0.5, 9));
    EXPECT_EQ(m_started, 2) << "started is raised at every start, also a resume";
}

// The sound arrives in the mixer resampled to its rate, in time with the
// pictures, and stops while paused.
TEST_F(VideoPlayerTest, PlaysTheSoundThroughTheMixer) {
    auto mixer = std::make_shared<AudioMixer>(48000);
    auto player = MakePlayer(mixer);
    player->setUrl(m_movie.string());
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    const double start = m_now;

    // 10 ms per app frame; the mixer pulled for the same 10 ms each time.
    std::vector<float> heard;
    // 480 frames at 48000 Hz are 10 ms, the same as one step of the clock, so sound is taken out
    // as fast as the movie plays.
    std::vector<float> buffer(480 * AudioMixer::kChannels);
    for (int frame = 1; frame <= 150; ++frame) {
        // 150 steps make 1.5 s of movie. The small addition in the check below guards a picture
        // change, such as the one to picture 3 at 0.5 s, against a product rounded to just under
        // the whole number.
        m_now = start + frame * 0.01;
        // Let the decoder keep up with the test clock, as it would in real time.
        ASSERT_TRUE(PollUntil(*player, [&] { return IndexOf(player->picture()) == static_cast<int>((m_now - start) * kFps + 1e-6); }));
        mixer->Mix(buffer.data(), 480);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    // Skip the start, where the first buffer may come in a little late.
    const std::span<const float> steady = std::span(heard).subspan(2 * 4800);
    // What is left is 1.4 s of interleaved stereo, after 4800 frames of two samples, or 0.1 s,
    // were skipped. The loop takes level and sign changes from the left channel, having checked
    // that the right one is equal.
    double sum = 0;
    int crossings = 0;
    for (size_t i = 0; i < steady.size(); i += 2) {
        EXPECT_EQ(steady[i], steady[i + 1]) << "a mono track sounds on both channels";
        sum += static_cast<double>(steady[i]) * static_cast<double>(steady[i]);
        if (i >= 2 && (steady[i - 2] < 0) != (steady[i] < 0)) ++crossings;
    }
    const double seconds = static_cast<double>(steady.size() / 2) / 48000.0;
    // A sine of height 0.5 has an effective level of 0.5 / sqrt(2), about 0.354, so this catches a
    // wrong volume as well as gaps.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(steady.size() / 2)), 0.5 / std::sqrt(2.0), 0.03);
    // A sine changes sign twice in each period, so 440 Hz gives 880 crossings a second. A 44100 Hz
    // track played at 48000 Hz without resampling would give about 958.
    EXPECT_NEAR(crossings / seconds, 2 * kToneHz, 10) << "the tone keeps its pitch at the mixer's rate";

    player->Pause();
    player->Poll();
    // The buffer still holds the tone from the last pull, so zeros here show that Mix wrote
    // silence over it.
    mixer->Mix(buffer.data(), 480);
    for (float v : buffer) ASSERT_EQ(v, 0.0f);
}

TEST_F(VideoPlayerTest, AMovieWithoutSoundPlaysToItsEnd) {
    const fs::path silent = m_dir / "silent.mp4";
    WriteMovie(silent, false);
    auto player = MakePlayer();
    player->setUrl(silent.string());
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    ASSERT_TRUE(ShowsAt(*player, m_now + 2.0, 12));
    // This brings the time to 4.0 s exactly. No sound runs past the pictures here, so the end
    // needs no extra margin like the 4.05 s of the movie with sound.
    m_now += 2.0;
    ASSERT_TRUE(PollUntil(*player, [&] { return m_ends == 1; }));
}

TEST_F(VideoPlayerTest, UnreadableSourcesFailClearly) {
    const fs::path garbage = m_dir / "garbage.mp4";
    const std::vector<uint8_t> noise(4096, 0x5A);
    ASSERT_TRUE(WriteFileAtomic(garbage, std::span(noise)));
    const fs::path text = m_dir / "notes.mp4";
    ASSERT_TRUE(WriteFileAtomic(text, std::string_view("not a movie at all\n")));
    struct Case {
        const char* name;
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", (m_dir / "missing.mp4").string(), "missing.mp4"},
        {"noise", garbage.string(), "garbage.mp4"},
        {"text", text.string(), "notes.mp4"},
        {"no source", "", "no video source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and outlive each player, so this one starts afresh
        // for each case. m_prepared needs no reset, since none of these sources gets that far.
        m_errors = 0;
        LogCapture log;
        auto player = MakePlayer();
        player->setUrl(c.url);
        player->Play();
        ASSERT_TRUE(PollUntil(*player, [&] { return player->state() == VideoPlayer::State::Failed; }));
        EXPECT_EQ(m_errors, 1);
        EXPECT_NE(m_lastError.find(c.reason), std::string::npos) << m_lastError;
        EXPECT_EQ(player->error(), m_lastError);
        EXPECT_TRUE(log.Contains("VideoPlayer: "));
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->picture());
        EXPECT_EQ(m_prepared, 0);
        player->setTime(1.0);  // refused, logged
        EXPECT_TRUE(log.Contains("cannot set the time"));
        for (int i = 0; i < 5; ++i) player->Poll();
        EXPECT_EQ(m_errors, 1) << "reported once";
    }
}

TEST_F(VideoPlayerTest, ATruncatedMovieFailsOrEndsWithoutCrashing) {
    const auto bytes = ReadFileBytes(m_movie);
    ASSERT_TRUE(bytes);
    for (double part : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        const fs::path cut = m_dir / "cut.mp4";
        ASSERT_TRUE(WriteFileAtomic(cut, std::span(*bytes).first(static_cast<size_t>(static_cast<double>(bytes->size()) * part))));
        // Both counters are cleared because either event ends the wait below, and one left from
        // the previous length would end it at once.
        m_ends = m_errors = 0;
        auto player = MakePlayer();
        player->setUrl(cut.string());
        player->Play();
        ASSERT_TRUE(PollUntil(*player, [&] {
            // The clock has to move on with each poll: a cut movie that still opens must play on
            // to reach its end or the damaged place.
            m_now += 0.05;
            return m_ends == 1 || m_errors == 1;
        }));
    }
}

TEST_F(VideoPlayerTest, CallbacksMayStopOrRestartThePlayer) {
    auto player = MakePlayer();
    player->setUrl(m_movie.string());
    // The tutorials close the player when the video ends.
    player->endReached = [&] { player->Stop(); };
    player->started = [&] { ++m_started; };
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    // Five seconds are past the whole movie, so the next polls reach the end. Stop then clears
    // time and length but keeps the source, since Play is called again below without a new setUrl.
    m_now += 5;
    ASSERT_TRUE(PollUntil(*player, [&] { return player->state() == VideoPlayer::State::Idle; }));
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_EQ(player->length(), 0.0);

    // Stopping inside prepareCompleted drops the started event queued after it.
    m_started = 0;
    player->prepareCompleted = [&] { player->Stop(); };
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->state() == VideoPlayer::State::Idle; }));
    for (int i = 0; i < 5; ++i) player->Poll();
    EXPECT_EQ(m_started, 0);

    // And a new source from inside a callback plays.
    const fs::path again = m_dir / "again.mp4";
    WriteMovie(again, false);
    // Without this the earlier callback would stop the player again as soon as it is prepared.
    player->prepareCompleted = nullptr;
    player->endReached = [&] {
        player->setUrl(again.string());
        player->Play();
    };
    player->Play();
    ASSERT_TRUE(PollUntil(*player, [&] { return player->isPlaying(); }));
    m_now += 5;
    // The url alone would already match inside the callback; isPlaying shows that the new movie
    // was also prepared and started.
    ASSERT_TRUE(PollUntil(*player, [&] { return player->url() == again.string() && player->isPlaying(); }));
}

}  // namespace
}  // namespace cvx
