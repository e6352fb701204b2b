#pragma once
// Decodes a movie on a thread of its own, a few pictures ahead of whoever
// shows them: pictures as RGB24, sound as float samples at a given rate
// (mono or stereo, as the file has it), times in seconds from the movie's
// start. Opening happens on the thread too, so a slow source never blocks
// the caller. Every call is thread-safe; the video player makes them from
// the main thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cvx {

struct VideoStreamInfo {
    int width = 0;
    int height = 0;
    double length = 0;     // seconds; 0 when the source does not say
    bool canSeek = false;  // a seekable source of known length
    bool hasSound = false;
};

struct DecodedPicture {
    double time = 0;  // when it is shown
    double duration = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // tightly packed rows, top first
};

struct DecodedSound {
    double time = 0;  // of the first sample
    int channels = 1;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class VideoDecoder {
public:
    enum class Status { Opening, Open, Failed };

    // Starts the thread, which opens `url` (a path or anything FFmpeg
    // reads) and decodes up to `picturesAhead` pictures ahead.
    VideoDecoder(std::string url, int soundRate, int picturesAhead);
    // Interrupts a blocking open or read and waits for the thread.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    Status status() const;
    // Why the open failed.
    std::string error() const;
    // Valid once the status is Open.
    VideoStreamInfo info() const;

    // The time of the next picture, none while none is decoded.
    std::optional<double> NextPictureTime() const;
    // Moves the next picture into `into`; the buffer `into` held goes back
    // to the decoder for reuse. False when none is decoded.
    bool TakePicture(DecodedPicture& into);
    // Moves the next piece of sound into `into` when it starts before
    // `before`; false otherwise.
    bool PopSound(double before, DecodedSound& into);

    // True when everything since the start or the last seek was decoded.
    bool finished() const;
    // Where the last picture or sound decoded so far ends.
    double endTime() const;

    // Drops everything decoded and decodes again from `seconds`: the first
    // picture is the one showing at that time, sound starts exactly there.
    void Seek(double seconds);

private:
    struct Source;
    void Run();
    bool Open(Source& source);
    bool DecodeSome(Source& source);
    void DecodeFrames(Source& source, bool video);
    void Deliver(Source& source, bool video);
    void Finish(Source& source);
    bool Stale(uint64_t generation) const;  // caller holds m_mutex

    const std::string m_url;
    const int m_soundRate;
    const size_t m_ahead;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    Status m_status = Status::Opening;
    std::string m_error;
    VideoStreamInfo m_info;
    std::deque<DecodedPicture> m_pictures;
    std::deque<DecodedSound> m_sound;
    size_t m_soundFrames = 0;  // queued in m_sound
    std::vector<std::vector<uint8_t>> m_spare;
    bool m_finished = false;
    double m_endTime = 0;
    uint64_t m_generation = 0;  // bumped by every seek
    std::optional<double> m_seekTo;

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace cvx
