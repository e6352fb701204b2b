/*
 * Mixes clip and stream voices into one interleaved stereo buffer. A clip voice steps through a
 * snapshot of its samples at a rate-adjusted pace, while a stream voice drains a ring that Push
 * fills. Callers hold raw pointers to voices the mixer owns, and one mutex guards the voices'
 * state between the control methods and Mix. Mix itself lets go of no samples: a clip that ends is
 * only marked as stopped, and a later Poll releases its snapshot.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cvx {

namespace {
// Clip positions are source frames in 32.32 fixed point, so that a rate
// ratio steps without drift and equal rates step by exactly one frame.
constexpr int kFractionBits = 32;
constexpr uint64_t kOne = uint64_t{1} << kFractionBits;
constexpr float kFractionScale = 1.0f / static_cast<float>(kOne);

float Clamped(float v) {
    // NaN lands on -1 rather than reaching the device.
    return v > 1.0f ? 1.0f : (v >= -1.0f ? v : -1.0f);
}
}  // namespace

// One struct serves both kinds: `kind` tells which group of fields is in use, and only `volume` is
// shared by the two mixing paths.
struct AudioMixer::Voice {
    enum class Kind { Clip, Stream };
    Kind kind = Kind::Clip;
    float volume = 1.0f;

    // Clip voice.
    std::shared_ptr<const VoiceSamples> samples;
    AudioClip watch;  // main thread only
    bool watched = false;
    // The high 32 bits are the source frame and the low 32 the fraction, so frame 1.5 is stored as
    // 0x180000000.
    uint64_t position = 0;
    uint64_t step = kOne;
    bool playing = false;

    // Stream voice: a ring of interleaved stereo frames.
    std::vector<float> ring;
    size_t capacity = 0;
    size_t head = 0;  // first buffered frame
    // Counted in stereo frames, not floats, and never above `capacity`; the next free frame is
    // (head + count) % capacity.
    size_t count = 0;
    bool paused = false;
    // Frames taken from the ring by Mix since the last Clear; silence during an underrun is not
    // counted.
    int64_t played = 0;
};

// Copies the samples, so later edits to the clip do not reach a voice that is already playing.
// Null means there is nothing playable, which Start accepts.
std::shared_ptr<const VoiceSamples> SnapshotClip(const AudioClip& clip) {
    const AudioClipData* data = clip.get();
    if (!data || data->channels < 1 || data->frequency < 1) return nullptr;
    auto copy = std::make_shared<VoiceSamples>();
    copy->channels = data->channels;
    copy->frequency = data->frequency;
    // Rounds down to whole frames: 7 samples in 2 channels give 6, and the odd last one is
    // dropped.
    const size_t whole = data->samples.size() / static_cast<size_t>(data->channels) * static_cast<size_t>(data->channels);
    copy->samples.assign(data->samples.begin(), data->samples.begin() + static_cast<std::ptrdiff_t>(whole));
    return copy;
}

// The rate must be positive because Start divides by it.
AudioMixer::AudioMixer(int sampleRate) : m_rate(sampleRate > 0 ? sampleRate : kDefaultRate) {}

AudioMixer::~AudioMixer() = default;

// The pointer stays valid until RemoveVoice or the mixer's destruction, since the voice is held by
// unique_ptr and does not move when the list grows.
AudioMixer::Voice* AudioMixer::AddClipVoice() {
    auto voice = std::make_unique<Voice>();
    Voice* raw = voice.get();
    std::lock_guard lock(m_mutex);
    m_voices.push_back(std::move(voice));
    return raw;
}

AudioMixer::Voice* AudioMixer::AddStreamVoice(size_t capacityFrames) {
    auto voice = std::make_unique<Voice>();
    voice->kind = Voice::Kind::Stream;
    // At least one frame, because ring positions are taken modulo the capacity.
    voice->capacity = std::max<size_t>(capacityFrames, 1);
    voice->ring.assign(voice->capacity * kChannels, 0.0f);
    Voice* raw = voice.get();
    std::lock_guard lock(m_mutex);
    m_voices.push_back(std::move(voice));
    return raw;
}

void AudioMixer::RemoveVoice(Voice* voice) {
    // Declared outside the locked block, so the voice and its buffers are destroyed after the
    // mutex is free and Mix is not kept waiting. An unknown pointer is ignored.
    std::unique_ptr<Voice> removed;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_voices.begin(), m_voices.end(), [voice](const auto& v) { return v.get() == voice; });
        if (it == m_voices.end()) return;
        removed = std::move(*it);
        m_voices.erase(it);
    }
}

void AudioMixer::Start(Voice* voice, std::shared_ptr<const VoiceSamples> samples, int64_t startFrame,
                       AudioClip watch) {
    if (!voice || voice->kind != Voice::Kind::Clip) return;
    const bool playable = samples && samples->channels > 0 && samples->frequency > 0;
    const int64_t frames = playable ? samples->frames() : 0;
    const uint64_t start = static_cast<uint64_t>(std::clamp<int64_t>(startFrame, 0, frames));
    // Source frames per output frame in 32.32: a 24000 Hz clip in a 48000 Hz mixer steps by half
    // of kOne, so each source frame spans two output frames.
    const uint64_t step = playable ? (static_cast<uint64_t>(samples->frequency) << kFractionBits) /
                                         static_cast<uint64_t>(m_rate)
                                   : kOne;
    {
        std::lock_guard lock(m_mutex);
        voice->samples.swap(samples);
        // A voice started without a living clip handle is not watched, so Poll will not cut it off
        // for lacking one.
        voice->watched = watch.IsAlive();
        std::swap(voice->watch, watch);
        voice->position = start << kFractionBits;
        voice->step = std::max<uint64_t>(step, 1);
        // A start at or past the end, or null samples, leaves the voice stopped instead of playing
        // for one empty round.
        voice->playing = playable && static_cast<int64_t>(start) < frames;
    }
    // `samples` and `watch` now hold the previous ones, let go of here
    // outside the lock.
}

void AudioMixer::Stop(Voice* voice) {
    if (!voice) return;
    std::shared_ptr<const VoiceSamples> released;
    AudioClip watch;
    std::lock_guard lock(m_mutex);
    voice->playing = false;
    voice->position = 0;
    released.swap(voice->samples);
    std::swap(watch, voice->watch);
    voice->watched = false;
    // Declared before the lock, the old samples are let go of after it.
}

bool AudioMixer::IsPlaying(const Voice* voice) const {
    if (!voice) return false;
    std::lock_guard lock(m_mutex);
    return voice->playing;
}

int64_t AudioMixer::Position(const Voice* voice) const {
    if (!voice) return 0;
    std::lock_guard lock(m_mutex);
    // Zero for a stopped voice, even if Seek has moved its stored position.
    return voice->playing ? static_cast<int64_t>(voice->position >> kFractionBits) : 0;
}

void AudioMixer::Seek(Voice* voice, int64_t frame) {
    if (!voice || voice->kind != Voice::Kind::Clip) return;
    std::lock_guard lock(m_mutex);
    if (!voice->samples) return;
    const int64_t frames = voice->samples->frames();
    // Moves the position without starting a stopped voice. Seeking to the end is allowed; the next
    // Mix then finds no frame left and stops the voice.
    voice->position = static_cast<uint64_t>(std::clamp<int64_t>(frame, 0, frames)) << kFractionBits;
}

void AudioMixer::SetVolume(Voice* voice, float volume) {
    if (!voice) return;
    std::lock_guard lock(m_mutex);
    voice->volume = volume;
}

// Accepts only what fits and returns that number of frames, so the caller must keep the rest and
// offer it again. Buffered frames are never overwritten.
size_t AudioMixer::Push(Voice* voice, std::span<const float> stereoFrames) {
    if (!voice || voice->kind != Voice::Kind::Stream) return 0;
    std::lock_guard lock(m_mutex);
    const size_t frames = std::min(stereoFrames.size() / kChannels, voice->capacity - voice->count);
    size_t tail = (voice->head + voice->count) % voice->capacity;
    size_t done = 0;
    while (done < frames) {
        // Copies up to the ring's end, then wraps. With capacity 8 and tail 7, pushing 3 frames
        // copies 1 at index 7 and 2 from index 0.
        const size_t run = std::min(frames - done, voice->capacity - tail);
        std::memcpy(voice->ring.data() + tail * kChannels, stereoFrames.data() + done * kChannels,
                    run * kChannels * sizeof(float));
        done += run;
        tail = (tail + run) % voice->capacity;
    }
    voice->count += frames;
    return frames;
}

size_t AudioMixer::Buffered(const Voice* voice) const {
    if (!voice) return 0;
    std::lock_guard lock(m_mutex);
    return voice->count;
}

void AudioMixer::Clear(Voice* voice) {
    if (!voice) return;
    std::lock_guard lock(m_mutex);
    voice->head = 0;
    voice->count = 0;
    voice->played = 0;
}

void AudioMixer::SetPaused(Voice* voice, bool paused) {
    if (!voice) return;
    std::lock_guard lock(m_mutex);
    voice->paused = paused;
}

int64_t AudioMixer::Played(const Voice* voice) const {
    if (!voice) return 0;
    std::lock_guard lock(m_mutex);
    return voice->played;
}

void AudioMixer::Poll() {
    std::vector<std::shared_ptr<const VoiceSamples>> released;
    std::vector<AudioClip> watches;
    std::lock_guard lock(m_mutex);
    for (auto& voice : m_voices) {
        if (voice->kind != Voice::Kind::Clip) continue;
        // An unwatched voice is skipped here and plays on to its end.
        if (voice->watched && !voice->watch.IsAlive()) {
            voice->playing = false;
            voice->position = 0;
        }
        // Also picks up voices that Mix stopped at their end, which still hold their samples.
        if (!voice->playing && voice->samples) {
            released.push_back(std::move(voice->samples));
            voice->samples.reset();
            watches.push_back(std::move(voice->watch));
            voice->watch = AudioClip{};
            voice->watched = false;
        }
    }
    // Declared before the lock, so the samples are freed after it.
}

namespace {

void MixClip(AudioMixer::Voice& v, float* out, size_t frames) {
    if (!v.playing || !v.samples) return;
    const VoiceSamples& s = *v.samples;
    const float* data = s.samples.data();
    const auto total = static_cast<uint64_t>(s.frames());
    const auto channels = static_cast<size_t>(s.channels);
    const size_t right = channels > 1 ? 1 : 0;  // a mono clip sounds on both sides
    const float volume = v.volume;
    uint64_t pos = v.position;
    size_t i = 0;
    // Start and Seek set whole frames, so at equal rates the fraction stays zero and no
    // interpolation is needed.
    if (v.step == kOne && (pos & (kOne - 1)) == 0) {
        // Same rate: the clip's own samples, untouched but for the volume.
        uint64_t frame = pos >> kFractionBits;
        for (; i < frames && frame < total; ++i, ++frame) {
            const float* f = data + frame * channels;
            out[i * 2] += f[0] * volume;
            out[i * 2 + 1] += f[right] * volume;
        }
        pos = frame << kFractionBits;
    } else {
        for (; i < frames; ++i, pos += v.step) {
            const uint64_t frame = pos >> kFractionBits;
            if (frame >= total) break;
            const float t = static_cast<float>(pos & (kOne - 1)) * kFractionScale;
            const float* a = data + frame * channels;
            // The last frame has no successor, so it is blended with itself rather than reading
            // past the data.
            const float* b = frame + 1 < total ? a + channels : a;
            out[i * 2] += (a[0] + (b[0] - a[0]) * t) * volume;
            out[i * 2 + 1] += (a[right] + (b[right] - a[right]) * t) * volume;
        }
    }
    // Checked after the loop, so a clip whose last frame exactly fills the buffer stops in this
    // call, not the next.
    if ((pos >> kFractionBits) >= total) {
        v.playing = false;
        v.position = 0;
    } else {
        v.position = pos;
    }
}

// Adds what is buffered and leaves the rest of the output as it was: with 100 frames ready for a
// request of 256, the other 156 get nothing from this voice.
void MixStream(AudioMixer::Voice& v, float* out, size_t frames) {
    if (v.paused) return;
    const size_t take = std::min(frames, v.count);
    const float volume = v.volume;
    for (size_t i = 0; i < take; ++i) {
        const float* f = v.ring.data() + ((v.head + i) % v.capacity) * AudioMixer::kChannels;
        out[i * 2] += f[0] * volume;
        out[i * 2 + 1] += f[1] * volume;
    }
    v.head = (v.head + take) % v.capacity;
    v.count -= take;
    v.played += static_cast<int64_t>(take);
}

}  // namespace

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    std::lock_guard lock(m_mutex);
    for (auto& voice : m_voices) {
        if (voice->kind == Voice::Kind::Clip)
            MixClip(*voice, out, frames);
        else
            MixStream(*voice, out, frames);
    }
    // Clamps the finished sum rather than each voice, so 0.8 and 0.5 give 1.0, while 0.8 and -0.5
    // keep their true 0.3.
    for (size_t i = 0; i < frames * kChannels; ++i) out[i] = Clamped(out[i]);
}

}  // namespace cvx
