/*
 * Plays a movie by matching what a VideoDecoder has queued against a clock. Calls such as Play,
 * Pause and setTime change the state or leave an intent, and Poll, called regularly by the owner,
 * does the rest: it completes preparing and seeking, shows the due picture, feeds the mixer's
 * stream and runs the callbacks. While playing, the media time is Now() minus m_clockZero;
 * otherwise it rests in m_heldTime. Callbacks are queued by Raise and run at the end of Poll, so
 * they do not interrupt a control call.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioOutput.h"
#include "platform/os/Clock.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
// Sound is fed this far ahead of the clock; the stream's ring holds more
// than that, so a frame that comes late does not starve it.
constexpr double kSoundLeadSeconds = 0.2;
// At 44100 Hz the ring takes 22050 frames.
constexpr double kSoundRingSeconds = 0.5;
// Sound later than this against the clock is skipped, not played late.
constexpr double kSoundLateSeconds = 0.05;
}  // namespace

VideoPlayer::VideoPlayer() : VideoPlayer(Options{}) {}

// Without a mixer in the options the shared output is used, and m_usesOutput remembers to open it
// once a movie with sound is ready.
VideoPlayer::VideoPlayer(Options options) : m_options(std::move(options)) {
    if (!m_options.clock) m_options.clock = [] { return Clock::MonotonicSeconds(); };
    m_mixer = m_options.mixer;
    if (!m_mixer) {
        m_mixer = AudioOutput::Mixer();
        m_usesOutput = true;
    }
}

VideoPlayer::~VideoPlayer() {
    m_decoder.reset();
    ReleaseStream();
}

double VideoPlayer::Now() const { return m_options.clock(); }

// Stopping first closes the old movie; the new source is opened by the next Prepare, Play or
// Pause.
void VideoPlayer::setUrl(std::string url) {
    Stop();
    m_url = std::move(url);
}

// In these four states m_decoder exists and m_info is filled in, which setTime and the playing
// part of Poll rely on.
bool VideoPlayer::isPrepared() const {
    return m_state == State::Prepared || m_state == State::Playing || m_state == State::Paused ||
           m_state == State::Ended;
}

bool VideoPlayer::canSetTime() const { return isPrepared() && m_info.canSeek; }

// Returns at once, because the decoder opens the source on its own thread; Poll notices the
// outcome. A failed player may be prepared again, while in other states the call does nothing.
void VideoPlayer::Prepare() {
    if (m_state != State::Idle && m_state != State::Failed) return;
    m_decoder.reset();
    m_error.clear();
    m_intent = Intent::None;
    m_info = {};
    m_heldTime = 0;
    if (m_url.empty()) {
        Fail("no video source set");
        return;
    }
    m_decoder = std::make_unique<VideoDecoder>(m_url, m_mixer->sampleRate(), m_options.decodeAhead);
    m_state = State::Preparing;
}

void VideoPlayer::Play() {
    switch (m_state) {
        case State::Idle:
        case State::Failed:
            Prepare();
            // Set after Prepare, which clears the intent, and not at all if Prepare failed on a
            // missing source.
            if (m_state == State::Preparing) m_intent = Intent::Play;
            break;
        case State::Preparing: m_intent = Intent::Play; break;
        case State::Prepared:
        case State::Paused: StartPlaying(); break;
        case State::Ended:
            // Replaying a seekable movie keeps its decoder: setTime turns Ended into Paused at 0,
            // from where playing starts. Otherwise the source is opened afresh, and Stop comes
            // first because Prepare does nothing in the Ended state.
            if (canSetTime()) {
                setTime(0);
                StartPlaying();
            } else {
                Stop();
                Prepare();
                if (m_state == State::Preparing) m_intent = Intent::Play;
            }
            break;
        case State::Playing: break;
    }
}

void VideoPlayer::Pause() {
    switch (m_state) {
        case State::Idle:
        case State::Failed:
            Prepare();
            if (m_state == State::Preparing) m_intent = Intent::Pause;
            break;
        case State::Preparing: m_intent = Intent::Pause; break;
        case State::Prepared: m_state = State::Paused; break;
        case State::Playing:
            // Read before the state changes, since time() returns m_heldTime as soon as the state
            // is not Playing.
            m_heldTime = time();
            m_state = State::Paused;
            if (m_stream) m_mixer->SetPaused(m_stream, true);
            break;
        case State::Paused:
        case State::Ended: break;
    }
}

// The new session number makes a Poll that is running callbacks drop the remaining ones. Resetting
// the decoder waits for its thread to end.
void VideoPlayer::Stop() {
    ++m_session;
    m_events.clear();
    m_decoder.reset();
    ReleaseStream();
    DropSound();
    m_state = State::Idle;
    m_intent = Intent::None;
    m_error.clear();
    m_info = {};
    m_heldTime = 0;
    m_seeking = false;
    m_newFrame = false;
}

// During a seek the target is reported, so the time does not run on from the old position. Playing
// time is kept between 0 and the length, when that is known.
double VideoPlayer::time() const {
    if (m_seeking) return m_seekTarget;
    if (m_state != State::Playing) return m_heldTime;
    const double t = std::max(Now() - m_clockZero, 0.0);
    return m_info.length > 0 ? std::min(t, m_info.length) : t;
}

void VideoPlayer::setTime(double seconds) {
    if (!isPrepared()) {
        Log::Warning("VideoPlayer: cannot set the time before the video is prepared");
        return;
    }
    if (!m_info.canSeek) {
        Log::Warning("VideoPlayer: " + m_url + " cannot seek");
        return;
    }
    // NaN is caught separately because std::clamp would let it through.
    const double t = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_info.length);
    m_decoder->Seek(t);
    // Poll ends the seek when the first new picture is there. Another setTime before that replaces
    // the target, and one SeekCompleted covers both.
    m_seeking = true;
    m_seekTarget = t;
    m_heldTime = t;
    // Both stores of old sound go: the piece waiting here and what the stream has buffered.
    DropSound();
    if (m_stream) m_mixer->Clear(m_stream);
    if (m_state == State::Ended) m_state = State::Paused;
}

// m_newFrame holds for one poll. Preparing is handled before playing, so a movie that becomes
// ready with Play pending starts in the same call.
void VideoPlayer::Poll() {
    m_newFrame = false;
    if (m_state == State::Preparing && m_decoder) {
        switch (m_decoder->status()) {
            case VideoDecoder::Status::Failed: Fail(m_decoder->error()); break;
            case VideoDecoder::Status::Open:
                // Waits for the first picture so that it can be shown on completion; finished()
                // covers a source that yields none.
                if (m_decoder->NextPictureTime() || m_decoder->finished()) FinishPreparing();
                break;
            case VideoDecoder::Status::Opening: break;
        }
    }
    if (m_decoder && isPrepared()) {
        if (m_seeking && (m_decoder->NextPictureTime() || m_decoder->finished())) {
            m_seeking = false;
            if (m_decoder->TakePicture(m_decoded)) Show(m_decoded);
            // The wait for the seek must not count as playing time. With a target of 30 and Now()
            // at 100.4 the zero becomes 70.4, so the movie goes on from 30.
            if (m_state == State::Playing) m_clockZero = Now() - m_seekTarget;
            Raise(Event::SeekCompleted);
        }
        if (!m_seeking && m_state == State::Playing) {
            const double t = Now() - m_clockZero;
            PresentDue(t);
            FeedSound(t);
            // Being decoded to the end is not enough: the last picture or sound must also have run
            // its time.
            if (m_decoder->finished() && !m_decoder->NextPictureTime() && t >= m_decoder->endTime()) {
                m_state = State::Ended;
                m_heldTime = m_info.length > 0 ? m_info.length : m_decoder->endTime();
                Raise(Event::EndReached);
            }
        }
    }

    // A callback that stops or replaces the video drops the rest.
    const uint64_t session = m_session;
    // Swapped out first, so events raised inside a callback wait for the next Poll and Stop can
    // clear m_events without disturbing this loop.
    std::vector<Event> events;
    events.swap(m_events);
    for (Event e : events) {
        if (m_session != session) break;
        switch (e) {
            case Event::PrepareCompleted:
                if (prepareCompleted) prepareCompleted();
                break;
            case Event::Started:
                if (started) started();
                break;
            case Event::SeekCompleted:
                if (seekCompleted) seekCompleted();
                break;
            case Event::EndReached:
                if (endReached) endReached();
                break;
            case Event::Error:
                if (errorReceived) errorReceived(m_error);
                break;
        }
    }
}

// The callback comes later from Poll, even when Prepare fails at once, so m_error keeps the text
// until then.
void VideoPlayer::Fail(const std::string& why) {
    m_state = State::Failed;
    m_error = why;
    m_intent = Intent::None;
    m_decoder.reset();
    ReleaseStream();
    Log::Error("VideoPlayer: " + why);
    Raise(Event::Error);
}

void VideoPlayer::FinishPreparing() {
    m_info = m_decoder->info();
    if (m_info.hasSound) {
        if (m_usesOutput) AudioOutput::EnsureOpen();
        m_stream = m_mixer->AddStreamVoice(static_cast<size_t>(kSoundRingSeconds * m_mixer->sampleRate()));
        // The stream stays paused until StartPlaying, so preparing makes no sound.
        m_mixer->SetPaused(m_stream, true);
    }
    m_heldTime = 0;
    if (m_decoder->TakePicture(m_decoded)) Show(m_decoded);
    m_state = State::Prepared;
    // Raised before StartPlaying raises Started, which fixes the order in which the callbacks run.
    Raise(Event::PrepareCompleted);
    const Intent intent = m_intent;
    m_intent = Intent::None;
    if (intent == Intent::Play) StartPlaying();
    if (intent == Intent::Pause) m_state = State::Paused;
}

void VideoPlayer::StartPlaying() {
    m_state = State::Playing;
    // Sets the clock so that the time goes on from where it was held: held at 12 with Now() at
    // 500, the zero is 488, and one second later the time is 13.
    m_clockZero = Now() - m_heldTime;
    if (m_stream) m_mixer->SetPaused(m_stream, false);
    Raise(Event::Started);
}

// With pictures at 1.00, 1.04 and 1.08 and a time of 1.05, the first two are taken and the one at
// 1.04 is shown. Taking the next returns the previous buffer to the decoder.
void VideoPlayer::PresentDue(double mediaTime) {
    bool took = false;
    for (auto next = m_decoder->NextPictureTime(); next && *next <= mediaTime + 1e-9;
         next = m_decoder->NextPictureTime())
        took = m_decoder->TakePicture(m_decoded) || took;
    // Pictures that came due between two polls are skipped; only the
    // latest is shown.
    if (took) Show(m_decoded);
}

void VideoPlayer::Show(DecodedPicture& decoded) {
    if (decoded.width <= 0 || decoded.height <= 0) return;
    if (!m_picture) {
        m_picture = CreatePicture(decoded.width, decoded.height, PixelFormat::RGB24, false);
    } else if (m_picture->width() != decoded.width || m_picture->height() != decoded.height ||
               m_picture->format() != PixelFormat::RGB24 || m_picture->hasMipChain()) {
        m_picture->Reinitialize(decoded.width, decoded.height, PixelFormat::RGB24, false);
    }
    std::vector<uint8_t>& pixels = m_picture->buffer();
    if (pixels.size() == decoded.rgb.size())
        pixels.swap(decoded.rgb);  // the old pixels go back to the decoder for reuse
    else
        pixels = decoded.rgb;
    m_newFrame = true;
}

// Moves sound into the ring until it is full or nothing starts within the lead. A piece that does
// not fit stays in m_sound, with m_soundOffset counting the frames already passed on.
void VideoPlayer::FeedSound(double mediaTime) {
    if (!m_stream) return;
    const double rate = m_mixer->sampleRate();
    for (;;) {
        if (!m_soundPending) {
            if (!m_decoder->PopSound(mediaTime + kSoundLeadSeconds, m_sound)) return;
            m_soundOffset = 0;
            m_soundPending = true;
        }
        const size_t frames = m_sound.frames();
        const double at = m_sound.time + static_cast<double>(m_soundOffset) / rate;
        if (at < mediaTime - kSoundLateSeconds) {
            const double end = m_sound.time + static_cast<double>(frames) / rate;
            // Late sound is skipped, so that it keeps to the pictures: a
            // whole piece that is over, or, when the stream ran dry, the part
            // up to now.
            if (end <= mediaTime - kSoundLateSeconds) {
                m_soundPending = false;
                continue;
            }
            // While the ring still holds sound, the piece follows it uncut. Once it is empty, the
            // offset jumps to the present: 0.1 s late at 44100 Hz skips 4410 frames.
            if (m_mixer->Buffered(m_stream) == 0)
                m_soundOffset = std::min(frames, m_soundOffset + static_cast<size_t>((mediaTime - at) * rate));
        }
        const size_t rest = frames - m_soundOffset;
        m_stereo.resize(rest * AudioMixer::kChannels);
        const float* from = m_sound.samples.data() + m_soundOffset * static_cast<size_t>(m_sound.channels);
        if (m_sound.channels == 1) {
            // Mono goes to both sides, as the mixer takes interleaved stereo.
            for (size_t i = 0; i < rest; ++i) m_stereo[2 * i] = m_stereo[2 * i + 1] = from[i];
        } else {
            std::copy(from, from + rest * AudioMixer::kChannels, m_stereo.begin());
        }
        m_soundOffset += m_mixer->Push(m_stream, m_stereo);
        if (m_soundOffset < frames) return;  // the ring is full
        m_soundPending = false;
    }
}

// Forgets the piece kept here; sound already in the ring is cleared or removed by the caller.
void VideoPlayer::DropSound() {
    m_soundPending = false;
    m_soundOffset = 0;
}

// Nulling the pointer makes a second call harmless and turns off the sound steps elsewhere, which
// test it.
void VideoPlayer::ReleaseStream() {
    if (m_stream) m_mixer->RemoveVoice(m_stream);
    m_stream = nullptr;
}

void VideoPlayer::Raise(Event event) { m_events.push_back(event); }

}  // namespace cvx
