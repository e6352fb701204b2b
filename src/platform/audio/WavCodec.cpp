/*
 * Converts clips to 16-bit PCM WAV bytes and WAV bytes back to float clips, using libsndfile over
 * memory buffers. Encoding checks the clip's shape, converts it in chunks and closes the file
 * explicitly to complete the header. Decoding first walks the RIFF chunks itself, then holds what
 * libsndfile reports against the data size found there before it allocates the clip. Failures are
 * logged and give an empty result.
 */
#include "platform/audio/WavCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/SndfileMemoryIo.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

constexpr sf_count_t kChunkFrames = 4096;
// A RIFF file's sizes are 32-bit; leave room for the header chunks.
constexpr uint64_t kMaxRiffDataBytes = 0xFFFFFFFFull - 4096;

// Each byte is widened to unsigned before the shift, since a top byte of 128 or more shifted by 24
// would not fit a signed int. The bytes 0x10 0x27 0 0 give 10000.
uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The array has five elements because a four-letter literal carries a terminator, which is not
// compared.
bool HasTag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// The declared size of the "data" chunk, walking the RIFF chunks. None when
// the structure is broken or the data runs past the end of the bytes (a
// truncated file: libsndfile would quietly read the part that is there).
std::optional<uint64_t> DataChunkSize(std::span<const uint8_t> bytes) {
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return std::nullopt;
    // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE".
    uint64_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint64_t size = ReadLe32(bytes.data() + pos + 4);
        const uint64_t body = pos + 8;
        // Sizes are at most 32 bits and the sum is 64-bit, so it cannot wrap. The check covers
        // each chunk on the way, not just the data.
        if (body + size > bytes.size()) return std::nullopt;
        if (HasTag(bytes, static_cast<size_t>(pos), "data")) return size;
        // Chunks of odd size are followed by a pad byte. A 16-byte chunk at 12 has its body at 20
        // and the next chunk at 36; with a size of 5 the next would be at 26.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

// Bytes per sample of the sample formats we read; 0 for any other.
int BytesPerSample(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_S8: return 1;
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        default: return 0;
    }
}

// Scales by 32768 and clamps again after rounding, because full scale does not fit: 0.5 gives
// 16384, -1 gives -32768, and 1 gives 32768, which is cut to 32767. NaN is caught first, as it has
// no integer value to round to.
int16_t ToPcm16(float sample) {
    if (!(sample == sample)) return 0;  // NaN
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32768.0f;
    return static_cast<int16_t>(std::clamp(std::lround(scaled), -32768L, 32767L));
}

// Float files may hold NaN or values beyond full scale; clips get neither from here.
float Sanitized(float sample) {
    if (!(sample == sample)) return 0.0f;
    return std::clamp(sample, -1.0f, 1.0f);
}

AudioClip Refuse(const std::string& name, const std::string& reason) {
    Log::Warning("Cannot read WAV " + name + ": " + reason);
    return {};
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeWav(const AudioClipData& clip) {
    // Must come before the frame arithmetic below, which divides by the channel count.
    if (clip.channels < 1 || clip.channels > kWavMaxChannels || clip.frequency < 1 ||
        clip.frequency > kWavMaxSampleRate) {
        Log::Error("Cannot write WAV " + clip.name + ": " + std::to_string(clip.channels) + " channels at " +
                   std::to_string(clip.frequency) + " Hz");
        return std::nullopt;
    }
    const auto channels = static_cast<size_t>(clip.channels);
    // Each sample takes 2 bytes in the file, hence the doubling. A remainder means the last frame
    // lacks a channel.
    if (clip.samples.size() % channels != 0 || clip.samples.size() * 2 > kMaxRiffDataBytes) {
        Log::Error("Cannot write WAV " + clip.name + ": " + std::to_string(clip.samples.size()) +
                   " samples do not make whole frames of a WAV file");
        return std::nullopt;
    }

    // Declared before the file handle so that it is destroyed after it: on an early return,
    // closing the file still writes into this buffer.
    SndfileMemoryWriter writer;
    SF_INFO info{};
    info.samplerate = clip.frequency;
    info.channels = clip.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndfileHandle file = writer.Open(info);
    if (!file) {
        Log::Error("Cannot write WAV " + clip.name + ": " + sf_strerror(nullptr));
        return std::nullopt;
    }

    const sf_count_t frames = static_cast<sf_count_t>(clip.samples.size() / channels);
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * channels);
    for (sf_count_t done = 0; done < frames;) {
        // A clip of 10000 frames is written as 4096, 4096 and 1808. An empty clip skips the loop
        // and yields a file without samples.
        const sf_count_t n = std::min(kChunkFrames, frames - done);
        const size_t first = static_cast<size_t>(done) * channels;
        const size_t count = static_cast<size_t>(n) * channels;
        std::transform(clip.samples.begin() + static_cast<std::ptrdiff_t>(first),
                       clip.samples.begin() + static_cast<std::ptrdiff_t>(first + count), chunk.begin(), ToPcm16);
        if (sf_writef_short(file.get(), chunk.data(), n) != n) {
            Log::Error("Cannot write WAV " + clip.name + ": " + sf_strerror(file.get()));
            return std::nullopt;
        }
        done += n;
    }
    // Closed by hand to see the result, with release() keeping the handle from closing it again.
    // The bytes may be taken only after this, once the header holds the final sizes.
    if (sf_close(file.release()) != 0) {
        Log::Error("Cannot write WAV " + clip.name + ": closing failed");
        return std::nullopt;
    }
    return std::move(writer.bytes());
}

AudioClip DecodeWav(std::span<const uint8_t> bytes, std::string name) {
    // Done before libsndfile sees the bytes, and kept as the bound for the frame count below.
    const auto dataBytes = DataChunkSize(bytes);
    if (!dataBytes) return Refuse(name, "not a complete RIFF WAVE file");

    SndfileMemoryReader reader(bytes);
    SF_INFO info{};
    SndfileHandle file = reader.Open(info);
    if (!file) return Refuse(name, sf_strerror(nullptr));

    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int bytesPerSample = BytesPerSample(info.format & SF_FORMAT_SUBMASK);
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || bytesPerSample == 0)
        return Refuse(name, "unsupported sample format");
    if (info.channels < 1 || info.channels > kWavMaxChannels)
        return Refuse(name, std::to_string(info.channels) + " channels");
    if (info.samplerate < 1 || info.samplerate > kWavMaxSampleRate)
        return Refuse(name, "sample rate " + std::to_string(info.samplerate));

    const auto channels = static_cast<uint64_t>(info.channels);
    const auto frames = static_cast<uint64_t>(std::max<sf_count_t>(info.frames, 0));
    if (frames > static_cast<uint64_t>(kWavMaxSeconds) * static_cast<uint64_t>(info.samplerate))
        return Refuse(name, "longer than " + std::to_string(kWavMaxSeconds) + " seconds");
    // Checked before allocating, so a header cannot claim more samples than its data holds: 100
    // stereo frames of 16 bits need 400 bytes. The second limit keeps the total sample count
    // within an int.
    if (frames * channels * static_cast<uint64_t>(bytesPerSample) > *dataBytes ||
        frames * channels > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return Refuse(name, "the frame count does not fit the data present");

    // `name` is moved from here, so later messages use the clip's own name.
    AudioClip clip = CreateAudioClip(std::move(name), static_cast<int>(frames), info.channels, info.samplerate);
    float* out = clip->samples.data();
    for (uint64_t done = 0; done < frames;) {
        const auto want = static_cast<sf_count_t>(std::min<uint64_t>(static_cast<uint64_t>(kChunkFrames), frames - done));
        const sf_count_t got = sf_readf_float(file.get(), out + done * channels, want);
        // A short read is fine and the loop asks again for the rest, but a read of nothing would
        // repeat for ever; the partly filled clip is not returned.
        if (got <= 0) return Refuse(clip->name, "the sample data ends early");
        done += static_cast<uint64_t>(got);
    }
    std::transform(clip->samples.begin(), clip->samples.end(), clip->samples.begin(), Sanitized);
    return clip;
}

}  // namespace cvx
