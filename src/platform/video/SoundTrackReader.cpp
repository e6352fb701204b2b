/*
 * Delivers a sound file as mono float samples at kSampleRate, decoding with libsndfile and
 * resampling with libswresample when the file's rate differs. Read serves its caller from
 * m_pending and calls Refill until enough samples wait there or the file has ended. Refill reads a
 * block, averages its channels and appends the result, directly or through the resampler.
 */
#include "platform/video/SoundTrackReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/video/FfmpegSupport.h"

namespace cvx {
namespace {
constexpr sf_count_t kBlock = 4096;  // sample frames read at a time
}

SoundTrackReader::~SoundTrackReader() {
    if (m_file) sf_close(m_file);
    swr_free(&m_resampler);
}

bool SoundTrackReader::Open(const std::filesystem::path& path, std::string* error) {
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (!m_file) {
        *error = "cannot read sound " + path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        *error = "sound without channels or rate: " + path.string();
        return false;
    }
    m_channels = info.channels;
    // At an equal rate m_resampler stays null, which Refill takes as the sign to pass samples
    // straight on.
    if (info.samplerate != kSampleRate) {
        // Mono on both sides, as Refill mixes the channels down first; the resampler changes only
        // the rate.
        AVChannelLayout mono;
        av_channel_layout_default(&mono, 1);
        int rc = swr_alloc_set_opts2(&m_resampler, &mono, AV_SAMPLE_FMT_FLT, kSampleRate, &mono,
                                     AV_SAMPLE_FMT_FLT, info.samplerate, 0, nullptr);
        if (rc >= 0) rc = swr_init(m_resampler);
        if (rc < 0) {
            *error = ff::ErrorText("cannot resample sound " + path.string(), rc);
            return false;
        }
    }
    return true;
}

bool SoundTrackReader::Refill(std::string* error) {
    // Drops what Read has already handed out. Doing it here, not in Read, spares shifting the
    // buffer for every small piece.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
    m_pendingStart = 0;

    m_interleaved.resize(static_cast<size_t>(kBlock * m_channels));
    const sf_count_t frames = sf_readf_float(m_file, m_interleaved.data(), kBlock);
    if (frames < 0 || sf_error(m_file) != SF_ERR_NO_ERROR) {
        *error = std::string("cannot read sound: ") + sf_strerror(m_file);
        return false;
    }
    const size_t count = static_cast<size_t>(frames);
    m_mono.resize(count);
    if (m_channels == 1) {
        std::copy_n(m_interleaved.begin(), count, m_mono.begin());
    } else {
        // An average, not a sum, keeps the mix within the range of its inputs: 0.5 and 0.3 give
        // 0.4.
        const float scale = 1.0f / static_cast<float>(m_channels);
        for (size_t i = 0; i < count; ++i) {
            float sum = 0;
            for (int c = 0; c < m_channels; ++c) sum += m_interleaved[i * static_cast<size_t>(m_channels) + static_cast<size_t>(c)];
            m_mono[i] = sum * scale;
        }
    }
    // Only an empty read marks the end; a short block does not. The call that sets this has count
    // 0 and so also drains the resampler below.
    if (frames == 0) m_ended = true;

    if (!m_resampler) {
        m_pending.insert(m_pending.end(), m_mono.begin(), m_mono.end());
        return true;
    }
    // At the end a call without input drains what the resampler holds back.
    const int capacity = swr_get_out_samples(m_resampler, static_cast<int>(count));
    if (capacity < 0) {
        *error = ff::ErrorText("cannot resample sound", capacity);
        return false;
    }
    // The capacity is an upper bound: the buffer grows by that much, then is cut back to what was
    // really made.
    const size_t base = m_pending.size();
    m_pending.resize(base + static_cast<size_t>(capacity));
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_pending.data() + base)};
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(m_mono.data())};
    const int made = swr_convert(m_resampler, out, capacity, count ? in : nullptr, static_cast<int>(count));
    if (made < 0) {
        *error = ff::ErrorText("cannot resample sound", made);
        return false;
    }
    m_pending.resize(base + static_cast<size_t>(made));
    return true;
}

// Returns fewer than `count` samples only at the end of the sound, which BuildMovie relies on to
// stop reading; -1 means failure. A negative count is treated as 0.
int SoundTrackReader::Read(float* out, int count, std::string* error) {
    if (!m_file) {
        *error = "no sound open";
        return -1;
    }
    size_t wanted = static_cast<size_t>(std::max(0, count));
    // Loops because one block may yield too few samples, or none while the resampler fills up.
    while (m_pending.size() - m_pendingStart < wanted && !m_ended)
        if (!Refill(error)) return -1;
    const size_t n = std::min(wanted, m_pending.size() - m_pendingStart);
    if (n > 0) std::memcpy(out, m_pending.data() + m_pendingStart, n * sizeof(float));
    m_pendingStart += n;
    return static_cast<int>(n);
}

}  // namespace cvx
