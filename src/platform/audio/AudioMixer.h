#pragma once
// Mixes any number of voices into one interleaved stereo float stream: the
// sum of every sounding voice, clamped to -1..1.
//
// Two kinds of voice: a clip voice plays immutable samples of any rate and
// channel count (rate-converted by linear interpolation, exact when the rate
// matches; mono on both channels, channels past the second ignored); a stream
// voice plays stereo frames at the mixer's rate that the main thread pushes
// into a ring as they are decoded.
//
// Threads: the main thread adds, starts and stops voices; the audio thread
// calls Mix for every buffer the device wants. One mutex guards the voices.
// Mix holds it for the microseconds one buffer takes, the main thread for a
// field update, so neither waits long. Mix never allocates or frees: samples
// a voice lets go of are released on the main thread, after the lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cvx {

// The samples a clip voice plays: a copy of a clip taken when it starts, so
// that the clip may be changed or destroyed while it sounds.
struct VoiceSamples {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved

    int64_t frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) : 0;
    }
};

// A copy of the clip's samples for a voice; null when the clip is gone or
// has no valid channel count or rate.
std::shared_ptr<const VoiceSamples> SnapshotClip(const AudioClip& clip);

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultRate = 44100;

    explicit AudioMixer(int sampleRate = kDefaultRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return m_rate; }

    // A voice, owned by the mixer; valid from its Add to its Remove.
    struct Voice;

    // --- Main thread ---------------------------------------------------------

    // A silent clip voice.
    Voice* AddClipVoice();
    // A silent stream voice whose ring holds `capacityFrames` stereo frames.
    Voice* AddStreamVoice(size_t capacityFrames);
    void RemoveVoice(Voice* voice);

    // Clip voices. Start plays `samples` from source frame `startFrame`; a
    // voice stops by itself after its last frame and its position returns
    // to 0. `watch` is the clip the samples came from: once it is destroyed
    // the next Poll stops the voice.
    void Start(Voice* voice, std::shared_ptr<const VoiceSamples> samples, int64_t startFrame,
               AudioClip watch = {});
    void Stop(Voice* voice);
    bool IsPlaying(const Voice* voice) const;
    // Source frame the voice plays next; 0 when stopped.
    int64_t Position(const Voice* voice) const;
    void Seek(Voice* voice, int64_t frame);
    void SetVolume(Voice* voice, float volume);

    // Stream voices. Push appends up to the ring's free room and returns the
    // frames taken; a paused stream keeps its frames and plays nothing.
    size_t Push(Voice* voice, std::span<const float> stereoFrames);
    size_t Buffered(const Voice* voice) const;
    void Clear(Voice* voice);
    void SetPaused(Voice* voice, bool paused);
    // Frames the stream has played since it was added (or cleared).
    int64_t Played(const Voice* voice) const;

    // Stops voices whose clip was destroyed and releases the samples of
    // voices that have finished. Called once per frame.
    void Poll();

    // --- Audio thread --------------------------------------------------------

    // Writes `frames` interleaved stereo frames of the mix into `out`.
    void Mix(float* out, size_t frames);

private:
    const int m_rate;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Voice>> m_voices;
};

}  // namespace cvx
