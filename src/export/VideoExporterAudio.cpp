// The one sound track of a movie: every frame's sound placed at its frame's
// start time, overlapping sounds added and clipped.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "export/VideoExporter.h"
#include "model/AppSettings.h"
#include "platform/os/Log.h"

namespace cvx {

AudioClip VideoExporter::CombineAudio(const Project& p, std::string* error) {
    constexpr int32_t R = AppSettings::AUDIO_FREQ;
    const auto frames = p.frames();
    const float fps = static_cast<float>(p.fps());
    float length = static_cast<float>(frames.size()) / fps;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->hasSound())
            length = std::max(length, frames[i]->soundDuration() + static_cast<float>(i) / fps);
    const int64_t n = static_cast<int64_t>(length * static_cast<float>(R));
    if (n <= 0 || n > int64_t{R} * 3600 * 24) {
        if (error) *error = "the sound track would last " + std::to_string(length) + " s";
        return {};
    }
    AudioClip track = CreateAudioClip("CombinedTrack", static_cast<int>(n), 1, R);
    float* out = track->samples.data();

    std::vector<float> buffer(static_cast<size_t>(AppSettings::AUDIO_MAX_LEN_SECONDS) * R);
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        if (!frame->hasSound()) continue;
        AudioClip sound = frame->LoadSound();
        if (!sound) {
            if (error) *error = "the sound " + *frame->soundId() + " of frame " + std::to_string(i) + " cannot be read";
            track.Destroy();
            return {};
        }
        // Read into the buffer, several channels averaged into one and the
        // sound's own rate (a recording keeps its microphone's) brought to
        // the track's; the buffer, not the stored duration, bounds what is read.
        const int channels = std::max(1, sound->channels);
        const int64_t source = sound->samplesPerChannel();
        const int rate = sound->frequency > 0 ? sound->frequency : R;
        const auto mono = [&](int64_t j) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += sound->samples[static_cast<size_t>(j * channels + c)];
            return sum / static_cast<float>(channels);
        };
        const int64_t atTrackRate = rate == R ? source : source * R / rate;
        const int64_t available = std::min<int64_t>(atTrackRate, static_cast<int64_t>(buffer.size()));
        for (int64_t k = 0; k < available; ++k) {
            if (rate == R) {
                buffer[static_cast<size_t>(k)] = mono(k);
                continue;
            }
            const double at = static_cast<double>(k) * rate / R;
            const auto j = static_cast<int64_t>(at);
            const float a = mono(j), b = mono(std::min(j + 1, source - 1));
            buffer[static_cast<size_t>(k)] = a + (b - a) * static_cast<float>(at - static_cast<double>(j));
        }
        sound.Destroy();
        const int64_t start = static_cast<int64_t>(i) * R / p.fps();
        // The track's last sample is never written.
        const int64_t count = std::min(available, n - start - 1);
        for (int64_t k = 0; k < count; ++k) {
            float& o = out[start + k];
            o = std::clamp(o + buffer[static_cast<size_t>(k)], -1.0f, 1.0f);
        }
    }
    return track;
}

}  // namespace cvx
