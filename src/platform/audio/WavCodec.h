#pragma once
// WAV files for audio clips. Clips are written as 16-bit PCM RIFF WAVE; any
// integer PCM (8, 16, 24, 32 bits) or floating-point WAV is read back.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cvx {

// Limits a file must keep to be read: they bound what a header can make us
// allocate. The writer refuses clips outside the channel and rate limits
// too, so that everything written can be read back.
inline constexpr int kWavMaxChannels = 8;
inline constexpr int kWavMaxSampleRate = 768000;
inline constexpr int kWavMaxSeconds = 3600;

// The clip as a 16-bit PCM WAV file with its channels and sample rate;
// samples are clamped to -1..1. None (logged) when the clip has no valid
// channel count or rate, or does not fit a WAV file.
std::optional<std::vector<uint8_t>> EncodeWav(const AudioClipData& clip);

// A clip named `name` with the file's channels, rate and samples as floats
// in -1..1. None (logged) when the bytes are not a complete, supported WAV
// file or break the limits above.
AudioClip DecodeWav(std::span<const uint8_t> bytes, std::string name);

}  // namespace cvx
