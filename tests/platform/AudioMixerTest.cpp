/*
 * Drives AudioMixer by hand, with no audio device involved: the tests add voices, start or fill
 * them, and pull interleaved stereo output through the Mix helper, which is the step that moves
 * voices forward. Clip voices get their samples as a shared VoiceSamples at Start, while stream
 * voices are fed through Push into a ring of fixed size. Ramp supplies values a float holds
 * exactly, so most results are compared for equality. Positions and counts are in frames, so how
 * much was mixed before a check decides the number it expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace cvx {
namespace {

// Stereo input is interleaved, so a clip of n frames needs n * channels values; nothing here
// checks that the vector's length fits.
std::shared_ptr<const VoiceSamples> Samples(int channels, int rate, std::vector<float> samples) {
    auto s = std::make_shared<VoiceSamples>();
    s->channels = channels;
    s->frequency = rate;
    s->samples = std::move(samples);
    return s;
}

// Distinct, exactly representable values: k / 64 - 0.5.
std::vector<float> Ramp(size_t count, float offset = 0) {
    std::vector<float> v(count);
    // The pattern repeats after 64 entries, so v[64] equals v[0]. Steps of 1/64 also stay exact
    // when summed or halved, which is what allows ASSERT_EQ on mixed output.
    for (size_t i = 0; i < count; ++i) v[i] = static_cast<float>(i % 64) / 64.0f - 0.5f + offset;
    return v;
}

std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
    // The buffer starts at 123, far outside the output range, so a sample that Mix leaves
    // unwritten or merely adds to fails the comparison.
    std::vector<float> out(frames * AudioMixer::kChannels, 123.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SameRateClipsPlayTheirOwnSamplesAndStopAfterTheLast) {
    AudioMixer mixer;
    const std::vector<float> mono = Ramp(100);
    const std::vector<float> stereo = Ramp(2 * 80, 0.25f);
    AudioMixer::Voice* a = mixer.AddClipVoice();
    AudioMixer::Voice* b = mixer.AddClipVoice();
    mixer.Start(a, Samples(1, 44100, mono), 0);
    EXPECT_TRUE(mixer.IsPlaying(a));

    // Alone, a mono clip sounds on both channels, sample for sample.
    std::vector<float> out = Mix(mixer, 40);
    for (size_t i = 0; i < 40; ++i) {
        ASSERT_EQ(out[2 * i], mono[i]) << i;
        ASSERT_EQ(out[2 * i + 1], mono[i]) << i;
    }
    // Position counts frames, not the 80 floats that were written.
    EXPECT_EQ(mixer.Position(a), 40);

    // A stereo clip started now joins at the next buffer; both sum.
    mixer.Start(b, Samples(2, 44100, stereo), 0);
    out = Mix(mixer, 100);
    for (size_t i = 0; i < 100; ++i) {
        // Voice a has 60 of its 100 frames left and b has 80, so frames 60 to 79 carry b alone and
        // 80 to 99 are silent. The largest sum is on the right at i = 23, 0.484375 + 0.484375 =
        // 0.96875, so clamping does not disturb the equality.
        const float left = (i < 60 ? mono[40 + i] : 0.0f) + (i < 80 ? stereo[2 * i] : 0.0f);
        const float right = (i < 60 ? mono[40 + i] : 0.0f) + (i < 80 ? stereo[2 * i + 1] : 0.0f);
        ASSERT_EQ(out[2 * i], left) << i;
        ASSERT_EQ(out[2 * i + 1], right) << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    // A voice that ran out reports 0, not its end position of 100.
    EXPECT_EQ(mixer.Position(a), 0);

    out = Mix(mixer, 10);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixer, TheSumIsClampedToPlusMinusOne) {
    struct Case {
        float a, b, want;
    };
    // The limit applies to the finished sum, so 0.75 - 0.5 passes through as 0.25. NaN fails every
    // ordered comparison, and its row pins the outcome to -1 so that no NaN reaches the output.
    const Case cases[] = {
        {0.75f, 0.5f, 1.0f},    {-0.75f, -0.5f, -1.0f}, {0.75f, -0.5f, 0.25f},
        {1.0f, 0.0f, 1.0f},     {0.5f, 0.5f, 1.0f},     {-1.0f, 0.25f, -0.75f},
        {3.0f, 0.0f, 1.0f},     {NAN, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        AudioMixer mixer;
        mixer.Start(mixer.AddClipVoice(), Samples(1, 44100, {c.a}), 0);
        mixer.Start(mixer.AddClipVoice(), Samples(1, 44100, {c.b}), 0);
        const std::vector<float> out = Mix(mixer, 1);
        EXPECT_EQ(out[0], c.want);
        EXPECT_EQ(out[1], c.want);
    }
}

TEST(AudioMixer, StartsAtAFrameSeeksAndScalesByVolume) {
    AudioMixer mixer;
    const std::vector<float> clip = Ramp(64);
    AudioMixer::Voice* v = mixer.AddClipVoice();
    // The volume is set before Start and must survive it.
    mixer.SetVolume(v, 0.5f);
    mixer.Start(v, Samples(1, 44100, clip), 10);
    std::vector<float> out = Mix(mixer, 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[2 * i], clip[10 + i] * 0.5f);

    // Seek takes an absolute frame, not a distance from the current 14. From 60, four of the 64
    // frames remain, so the second half of the next eight is silent.
    mixer.Seek(v, 60);
    out = Mix(mixer, 8);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[2 * i], clip[60 + i] * 0.5f);
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(out[2 * i], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(v));

    // A start at or past the end plays nothing.
    mixer.Start(v, Samples(1, 44100, clip), 64);
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.Stop(v);
    EXPECT_EQ(mixer.Position(v), 0);
}

TEST(AudioMixer, OtherRatesAreInterpolatedAndKeepTheirDuration) {
    // Half the rate: every source frame, then the midpoint to the next.
    {
        AudioMixer mixer;
        const std::vector<float> clip = Ramp(50);
        mixer.Start(mixer.AddClipVoice(), Samples(1, 22050, clip), 0);
        // 50 source frames at half the rate fill 100 output frames, leaving two of the 102 for the
        // silence after the end; out[200] is the left sample of frame 100.
        const std::vector<float> out = Mix(mixer, 102);
        for (size_t k = 0; k + 1 < clip.size(); ++k) {
            // Source frame k lands on output frame 2k, whose left sample is at index 4k; the
            // midpoint follows one frame later, at 4k + 2.
            ASSERT_EQ(out[4 * k], clip[k]) << k;
            ASSERT_FLOAT_EQ(out[4 * k + 2], (clip[k] + clip[k + 1]) / 2) << k;
        }
        EXPECT_EQ(out[4 * 49], clip[49]);
        EXPECT_EQ(out[4 * 49 + 2], clip[49]);  // the last frame is held, not faded
        EXPECT_EQ(out[200], 0.0f);
    }
    // 48 kHz: a 1 kHz tone stays 1 kHz and one second lasts one second.
    {
        AudioMixer mixer;
        std::vector<float> tone(48000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 48000.0));
        AudioMixer::Voice* v = mixer.AddClipVoice();
        mixer.Start(v, Samples(1, 48000, tone), 0);
        const std::vector<float> out = Mix(mixer, 44100);
        double worst = 0;
        for (size_t i = 0; i < 44100; ++i) {
            const double want = 0.5 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 44100.0);
            worst = std::max(worst, std::abs(static_cast<double>(out[2 * i]) - want));
        }
        // Straight-line interpolation of this tone is off by about 0.001 at most. Played without
        // rate conversion it would sound at 918.75 Hz and drift out of phase, with errors close to
        // 1.
        EXPECT_LT(worst, 0.003);
        EXPECT_TRUE(mixer.IsPlaying(v));  // the last source frame is still ahead
        Mix(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(v));
    }
}

TEST(AudioMixer, StreamsPlayWhatIsPushedInOrderAndPauseWithoutLosingIt) {
    AudioMixer mixer;
    AudioMixer::Voice* s = mixer.AddStreamVoice(8);
    const std::vector<float> frames = Ramp(2 * 12);
    // The capacity and the return value are in frames while the span holds two floats per frame,
    // hence the factor 2.
    EXPECT_EQ(mixer.Push(s, std::span(frames).first(2 * 5)), 5u);
    // Seven frames are offered and three fit. The other four are not kept, so the caller has to
    // push them again, as happens below from frame 8.
    EXPECT_EQ(mixer.Push(s, std::span(frames).subspan(2 * 5)), 3u);  // the ring is full at 8
    EXPECT_EQ(mixer.Buffered(s), 8u);

    mixer.SetPaused(s, true);
    std::vector<float> out = Mix(mixer, 4);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.Buffered(s), 8u);

    mixer.SetPaused(s, false);
    out = Mix(mixer, 6);
    for (size_t i = 0; i < 12; ++i) ASSERT_EQ(out[i], frames[i]) << i;
    // Pushing wraps around the ring.
    EXPECT_EQ(mixer.Push(s, std::span(frames).subspan(2 * 8)), 4u);
    // Frames 6 and 7 were still buffered when 8 to 11 arrived, so six frames play and the last two
    // of the eight are silent.
    out = Mix(mixer, 8);
    for (size_t i = 0; i < 12; ++i) ASSERT_EQ(out[i], frames[12 + i]) << i;
    for (size_t i = 12; i < 16; ++i) ASSERT_EQ(out[i], 0.0f) << "an empty stream plays silence";
    // Two runs of six frames count; the four paused frames and the two played from an empty ring
    // do not.
    EXPECT_EQ(mixer.Played(s), 12);

    mixer.Push(s, std::span(frames).first(4));
    mixer.Clear(s);
    EXPECT_EQ(mixer.Buffered(s), 0u);
    EXPECT_EQ(mixer.Played(s), 0);
    out = Mix(mixer, 2);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixer, PollStopsVoicesOfDestroyedClipsOnly) {
    AudioMixer mixer;
    AudioClip watched = CreateAudioClip("w", 1000, 1, 44100);
    AudioMixer::Voice* a = mixer.AddClipVoice();
    AudioMixer::Voice* b = mixer.AddClipVoice();
    // The last argument ties the voice to a clip whose destruction Poll looks for. Voice b is
    // started without one, so Poll must leave it running.
    mixer.Start(a, Samples(1, 44100, std::vector<float>(1000, 0.25f)), 0, watched);
    mixer.Start(b, Samples(1, 44100, std::vector<float>(1000, 0.5f)), 0);
    mixer.Poll();
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));

    watched.Destroy();
    // The voice plays its own copy until the next poll: never freed memory.
    EXPECT_EQ(Mix(mixer, 1)[0], 0.75f);
    mixer.Poll();
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    EXPECT_EQ(Mix(mixer, 1)[0], 0.5f);

    // The voice is removed while it is still playing, which has to silence it at once.
    mixer.RemoveVoice(b);
    EXPECT_EQ(Mix(mixer, 1)[0], 0.0f);
}

}  // namespace
}  // namespace cvx
