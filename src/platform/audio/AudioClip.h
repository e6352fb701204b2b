#pragma once
// Audio clips: interleaved float samples in -1..1 with a channel count and a
// sample rate. Held through shared, destroyable handles like pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/SharedHandle.h"

namespace cvx {

struct AudioClipData {
    std::string name;
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved, samples.size() == lengthSamples * channels

    AudioClipData() = default;
    AudioClipData(std::string clipName, int lengthSamples, int channelCount, int sampleRate)
        : name(std::move(clipName)), channels(channelCount), frequency(sampleRate),
          samples(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channelCount), 0.0f) {}

    // Sample frames per channel.
    int samplesPerChannel() const {
        return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0;
    }
    float length() const {
        return frequency > 0 ? static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency) : 0.0f;
    }
};

using AudioClip = SharedHandle<AudioClipData>;

inline AudioClip CreateAudioClip(std::string name, int lengthSamples, int channels, int frequency) {
    return AudioClip::Make(std::move(name), lengthSamples, channels, frequency);
}

}  // namespace cvx
