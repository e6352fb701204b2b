#pragma once
// Reads a sound file (any PCM WAV, or whatever libsndfile reads) as one mono
// stream of float samples at the movie's sound rate, in pieces. Channels are
// averaged; other rates are resampled.
#include <filesystem>
#include <string>
#include <vector>

struct sf_private_tag;
struct SwrContext;

namespace cvx {

class SoundTrackReader {
public:
    static constexpr int kSampleRate = 44100;

    SoundTrackReader() = default;
    ~SoundTrackReader();
    SoundTrackReader(const SoundTrackReader&) = delete;
    SoundTrackReader& operator=(const SoundTrackReader&) = delete;

    // False with `error` when the file cannot be read as sound.
    bool Open(const std::filesystem::path& path, std::string* error);

    // Fills up to `count` samples; returns how many, fewer only at the end.
    // -1 with `error` on a read or resampling failure.
    int Read(float* out, int count, std::string* error);

private:
    bool Refill(std::string* error);

    sf_private_tag* m_file = nullptr;
    SwrContext* m_resampler = nullptr;
    int m_channels = 0;
    bool m_ended = false;
    std::vector<float> m_interleaved;
    std::vector<float> m_mono;
    std::vector<float> m_pending;  // converted samples not yet handed out
    size_t m_pendingStart = 0;
};

}  // namespace cvx
