// WAV decoding of untrusted bytes: a project archive may carry any file
// under a sound's name.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/WavCodec.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    // Rejected input gives an empty clip and passes; the checks below hold only for accepted
    // sounds.
    cvx::AudioClip clip = cvx::DecodeWav(std::span<const uint8_t>(data, size), "fuzz");
    if (clip) {
        // Both factors are widened before multiplying, so the product is not computed in int.
        const auto expected = static_cast<size_t>(clip->samplesPerChannel()) * static_cast<size_t>(clip->channels);
        if (clip->samples.size() != expected || clip->channels < 1 || clip->channels > cvx::kWavMaxChannels)
            __builtin_trap();
        for (float s : clip->samples)
            if (!(s >= -1.0f && s <= 1.0f)) __builtin_trap();
    }
    return 0;
}
