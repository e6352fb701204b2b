#pragma once
// A video player for the tutorials: opens a file or address, decodes it on a
// thread of its own a few pictures ahead, shows the picture due at each
// frame's poll against a real-time clock, and plays the sound through the
// mixer. Main thread only.
//
// The engine's frame loop calls Poll once per frame. Poll presents the
// current picture (picture(), hasNewFrame()) and raises the events, so
// every callback runs on the main thread inside Poll. A callback may call
// any method (Stop, setUrl, Play...) but must not destroy the player.
//
// States: Idle (no source opened) -> Preparing (opening, first picture on
// its way) -> Prepared (first picture shown, not started) -> Playing <->
// Paused -> Ended (the last picture stays); Failed when the source cannot be
// opened or decoded. Play and Pause from Idle prepare first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/image/Picture.h"
#include "platform/video/VideoDecoder.h"

namespace cvx {

class VideoPlayer {
public:
    struct Options {
        // Seconds on a clock that never goes back; default the monotonic
        // clock (Clock::MonotonicSeconds).
        std::function<double()> clock;
        // Where the sound goes; default the sound output's mixer.
        std::shared_ptr<AudioMixer> mixer;
        // Pictures decoded ahead of the one shown.
        int decodeAhead = 4;
    };

    enum class State { Idle, Preparing, Prepared, Playing, Paused, Ended, Failed };

    VideoPlayer();
    explicit VideoPlayer(Options options);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The source: a file path or an address FFmpeg reads. Setting it stops
    // what plays.
    const std::string& url() const { return m_url; }
    void setUrl(std::string url);

    // Opens the source in the background; prepareCompleted (or
    // errorReceived) follows in a later Poll.
    void Prepare();
    // Starts or resumes playback, preparing first when needed; from the end
    // it plays again from the start. Raises started.
    void Play();
    // Holds the picture and the clock; before preparation, prepares and
    // then stays paused at the first picture.
    void Pause();
    // Closes the source: Idle, time 0. The last picture stays in picture().
    void Stop();

    State state() const { return m_state; }
    bool isPrepared() const;
    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    // Why the source failed; empty otherwise.
    const std::string& error() const { return m_error; }

    // Seconds from the video's start: where the clock is while playing, the
    // held time otherwise, the target during a seek.
    double time() const;
    // Seeks (when prepared and canSetTime; otherwise logged and ignored),
    // clamped to 0..length. Playing goes on from there once the picture is
    // found; seekCompleted follows in a later Poll.
    void setTime(double seconds);
    // Seconds; 0 until prepared or when the source does not say.
    double length() const { return m_info.length; }
    // A prepared, seekable source of known length.
    bool canSetTime() const;
    int width() const { return m_info.width; }
    int height() const { return m_info.height; }

    // Events, called from Poll.
    std::function<void()> prepareCompleted;
    std::function<void()> started;
    std::function<void()> seekCompleted;
    std::function<void()> endReached;
    std::function<void(const std::string&)> errorReceived;

    // Once per frame: shows the picture due now, feeds the sound, raises
    // the events.
    void Poll();

    // The current picture, RGB24; the same picture object for the whole
    // life of the player (resized when a video of another size comes).
    // Empty until a first picture was shown.
    const Picture& picture() const { return m_picture; }
    // True when the last Poll put a new picture into picture().
    bool hasNewFrame() const { return m_newFrame; }

private:
    enum class Intent { None, Play, Pause };
    enum class Event { PrepareCompleted, Started, SeekCompleted, EndReached, Error };

    double Now() const;
    void Fail(const std::string& why);
    void FinishPreparing();
    void StartPlaying();
    void PresentDue(double mediaTime);
    void Show(DecodedPicture& decoded);
    void FeedSound(double mediaTime);
    void DropSound();
    void ReleaseStream();
    void Raise(Event event);

    Options m_options;
    std::shared_ptr<AudioMixer> m_mixer;
    bool m_usesOutput = false;
    std::string m_url;
    std::unique_ptr<VideoDecoder> m_decoder;
    VideoStreamInfo m_info;
    State m_state = State::Idle;
    Intent m_intent = Intent::None;
    std::string m_error;

    double m_clockZero = 0;  // clock reading at media time 0 while playing
    double m_heldTime = 0;   // media time while not playing
    bool m_seeking = false;
    double m_seekTarget = 0;

    Picture m_picture;
    DecodedPicture m_decoded;  // the buffer last swapped out of the picture
    bool m_newFrame = false;

    AudioMixer::Voice* m_stream = nullptr;
    DecodedSound m_sound;      // the piece being fed into the stream
    size_t m_soundOffset = 0;  // frames of it already fed
    bool m_soundPending = false;
    std::vector<float> m_stereo;

    std::vector<Event> m_events;
    uint64_t m_session = 0;  // bumped by Stop: events of an old session are dropped
};

}  // namespace cvx
