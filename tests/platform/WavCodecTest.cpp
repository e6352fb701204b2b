/*
 * Checks the WAV encoder and decoder against each other and against files that libsndfile writes
 * directly. A clip goes through EncodeWav into bytes, the header fields are read straight from
 * those bytes, and DecodeWav turns them back into a clip for comparison. Inputs that must be
 * refused come from cutting an encoded file short, from overwriting header fields at fixed
 * offsets, or from having libsndfile write other formats and shapes. A LogCapture has to exist
 * before the calls whose messages it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/SndfileMemoryIo.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

// A file libsndfile writes from float samples, in any format it offers.
std::vector<uint8_t> WriteWithSndfile(int format, int channels, int rate, const std::vector<float>& samples) {
    SndfileMemoryWriter writer;
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SndfileHandle file = writer.Open(info);
    EXPECT_TRUE(file) << sf_strerror(nullptr);
    if (!file) return {};
    // A frame is one sample for each channel, so 8 samples in 2 channels make 4 frames. The count
    // must divide evenly, or the division drops the rest.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    EXPECT_EQ(sf_writef_float(file.get(), samples.data(), frames), frames);
    // Closing the handle lets libsndfile complete the header with the final sizes, so the bytes
    // are taken only after this.
    file.reset();
    return writer.bytes();
}

// Overwrites two bytes in place, low byte first, so 0x1234 is stored as 34 12. The vector does not
// grow, so at + 1 must already lie inside it.
void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened to 32 bits unsigned before its shift. As a plain int, a top byte of
    // 0x80 or more shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(WavCodec, RoundTripKeepsShapeAndSamplesWithinOneStep) {
    struct Case {
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // The first case ends with 1.5 and -2.0, which are beyond full scale and must come back as 1.0
    // and -1.0. The last case has no samples at all: it must still give a complete header and
    // decode to an empty clip, not to none.
    const Case cases[] = {
        {1, 44100, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.333333f, -0.0001f, 0.99999f, 1.5f, -2.0f}},
        {2, 48000, {0.25f, -0.25f, 0.75f, -0.999f, 0.1f, 0.2f, 1.0f, -1.0f}},
        {1, 8000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        AudioClipData clip("rec", 0, c.channels, c.rate);
        clip.samples = c.samples;
        const auto bytes = EncodeWav(clip);
        ASSERT_TRUE(bytes);
        // 16-bit PCM RIFF WAVE with the clip's shape.
        ASSERT_GE(bytes->size(), 44u);
        // The fixed offsets hold when the fmt chunk directly follows the 12-byte RIFF header. Its
        // body then starts at 20 with the format tag, followed by the channels at 22, the rate at
        // 24 and the bits per sample at 34.
        EXPECT_EQ(std::memcmp(bytes->data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(bytes->data() + 8, "WAVE", 4), 0);
        EXPECT_EQ(Le16(*bytes, 20), 1);  // PCM
        EXPECT_EQ(Le16(*bytes, 22), c.channels);
        EXPECT_EQ(Le32(*bytes, 24), static_cast<uint32_t>(c.rate));
        EXPECT_EQ(Le16(*bytes, 34), 16);

        AudioClip back = DecodeWav(*bytes, "wav");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, "wav");
        EXPECT_EQ(back->channels, c.channels);
        EXPECT_EQ(back->frequency, c.rate);
        ASSERT_EQ(back->samples.size(), c.samples.size());
        // The tolerance is one 16-bit step. Full scale needs it, since the largest 16-bit value is
        // 32767 and 32767/32768 is one step short of 1.0.
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(back->samples[i], std::clamp(c.samples[i], -1.0f, 1.0f), 1.0 / 32768) << "sample " << i;
    }
}

TEST(WavCodec, EncodeRefusesClipsItCouldNotReadBack) {
    LogCapture log;
    AudioClipData noChannels("a", 4, 1, 44100);
    // Zeroed only after construction, so that it is EncodeWav and not the constructor that meets
    // the bad count.
    noChannels.channels = 0;
    EXPECT_FALSE(EncodeWav(noChannels));
    EXPECT_FALSE(EncodeWav(AudioClipData("b", 4, kWavMaxChannels + 1, 44100)));
    EXPECT_FALSE(EncodeWav(AudioClipData("c", 4, 1, 0)));
    AudioClipData partialFrame("d", 3, 2, 44100);
    // Leaves the last stereo frame with only one of its two samples.
    partialFrame.samples.pop_back();
    EXPECT_FALSE(EncodeWav(partialFrame));
    EXPECT_EQ(log.Count("Cannot write WAV"), 4u);
}

TEST(WavCodec, DecodesOtherSampleFormats) {
    struct Case {
        const char* what;
        int format;
        double tolerance;
    };
    // The tolerances follow the resolution of each format: 1/128 for 8 bits and 1/8388608, or
    // 2^-23, for 24 bits. The float formats must return the exact values, which also works through
    // 64 bits because a double holds every float exactly.
    const Case cases[] = {
        {"8-bit unsigned", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1.0 / 128},
        {"24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1.0 / 8388608},
        {"32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1e-7},
        {"32-bit float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0},
        {"64-bit float", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0.0},
        {"24-bit extensible", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1.0 / 8388608},
    };
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.7f, -0.3f, 0.125f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = WriteWithSndfile(c.format, 2, 22050, samples);
        AudioClip clip = DecodeWav(bytes, "wav");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 2);
        EXPECT_EQ(clip->frequency, 22050);
        ASSERT_EQ(clip->samples.size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->samples[i], samples[i], c.tolerance) << i;
    }
}

TEST(WavCodec, FloatSamplesOutsideTheClipRangeAreClamped) {
    const float nan = std::nanf("");
    const auto bytes = WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, {2.0f, -3.0f, nan, 0.5f});
    AudioClip clip = DecodeWav(bytes, "wav");
    ASSERT_TRUE(clip);
    // The comparison is exact, and NaN is not equal even to itself, so the third sample must
    // really have become 0.0.
    EXPECT_EQ(clip->samples, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
}

TEST(WavCodec, GarbageAndOtherContainersDecodeToNone) {
    LogCapture log;
    const std::string text = "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    std::vector<uint8_t> random(512);
    uint32_t seed = 12345;
    // Takes the top byte of a linear congruential generator with a fixed seed, so the 512 bytes
    // are the same on each run. The recurrence relies on unsigned arithmetic wrapping around.
    for (auto& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    // The last two are valid files that libsndfile itself can read, so the decoder has to turn
    // them down for their container and their sample encoding.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<uint8_t>(text.begin(), text.end()),
        random,
        WriteWithSndfile(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, {0.1f, 0.2f}),
        WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 44100, {0.1f, 0.2f}),
    };
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_FALSE(DecodeWav(inputs[i], "wav")) << "input " << i;
    EXPECT_EQ(log.Count("Cannot read WAV wav"), inputs.size());
}

TEST(WavCodec, EveryTruncationDecodesToNone) {
    AudioClipData clip("rec", 6, 2, 44100);
    const auto bytes = EncodeWav(clip);
    ASSERT_TRUE(bytes);
    LogCapture log;  // keeps the refusals off the test output
    // Tries each length from 0 up to one byte short of the whole file. A cut inside the samples
    // must give none as well, not a shorter clip.
    for (size_t size = 0; size < bytes->size(); ++size)
        EXPECT_FALSE(DecodeWav(std::span(bytes->data(), size), "wav")) << "cut at " << size;
}

// Headers that would make a trusting reader allocate far more than the file
// holds, or take shapes we do not play.
TEST(WavCodec, HostileHeadersDecodeToNone) {
    LogCapture log;
    AudioClipData clip("rec", 4, 1, 44100);
    const auto base = *EncodeWav(clip);
    auto withRate = [&](uint32_t rate) {
        auto b = base;
        PutLe32(b, 24, rate);
        // The byte rate moves along with the sample rate, at 2 bytes for a 16-bit mono frame, so
        // the two fields still agree.
        PutLe32(b, 28, rate * 2);
        return b;
    };
    auto withChannels = [&](uint16_t channels) {
        auto b = base;
        PutLe16(b, 22, channels);
        // The frame size follows the channel count in the same way. For 65535 channels the product
        // 131070 does not fit 16 bits and is stored as 65534.
        PutLe16(b, 32, static_cast<uint16_t>(channels * 2));
        return b;
    };
    auto withDataSize = [&](uint32_t size) {
        auto b = base;
        PutLe32(b, 40, size);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last two cases lie just past a limit: nine channels where eight are read below, and 3601
    // mono samples at 1 Hz, which last 3601 seconds in a file of only a few kilobytes.
    const Case cases[] = {
        {"no channels", withChannels(0)},
        {"65535 channels", withChannels(65535)},
        {"no sample rate", withRate(0)},
        {"a data chunk larger than the file", withDataSize(0x7FFFFFF0)},
        {"nine channels", WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 9, 44100, std::vector<float>(18))},
        {"an hour and a second", WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1, std::vector<float>(3601))},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeWav(c.bytes, "wav")) << c.what;

    // Right at the limits the file is read.
    AudioClip eight = DecodeWav(WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8, 44100, std::vector<float>(16)), "wav");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->channels, 8);
    AudioClip hour = DecodeWav(WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1, std::vector<float>(3600)), "wav");
    ASSERT_TRUE(hour);
    EXPECT_EQ(hour->samplesPerChannel(), 3600);
}

}  // namespace
}  // namespace cvx
