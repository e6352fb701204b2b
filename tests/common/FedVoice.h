#pragma once
// A voice for the microphone of a scripted walk: a swelling tone, stored as
// SDL's disk audio driver reads it (raw floats) after a round trip through
// a 16-bit WAV, so the samples equal what a recording can store.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavCodec.h"
#include "platform/os/Files.h"

namespace cvx::test {

// The samples written to `rawFile`; none when they could not be written.
inline AudioClip WriteFedVoice(const std::filesystem::path& rawFile, int samples = 52920) {
    AudioClip voice = CreateAudioClip("voice", samples, 1, 44100);
    for (size_t i = 0; i < voice->samples.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        voice->samples[i] = static_cast<float>(0.5 * std::sin(t * 2 * M_PI * 330) * (0.6 + 0.4 * std::sin(t * 9)) + 0.1);
    }
    const auto wav = EncodeWav(*voice);
    if (!wav) return {};
    AudioClip fed = DecodeWav(*wav, "fed");
    if (!fed) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(fed->samples.data());
    if (!WriteFileAtomic(rawFile, std::span(bytes, fed->samples.size() * sizeof(float)))) return {};
    return fed;
}

}  // namespace cvx::test
