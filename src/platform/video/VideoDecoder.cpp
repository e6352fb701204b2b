/*
 * Opens a movie with FFmpeg on a worker thread and queues converted pictures and sound for a
 * caller to collect. Run opens the source, then loops: it sleeps until there is room or a seek is
 * wanted, reads a packet in DecodeSome and passes the decoded frames through Deliver into the
 * queues; Finish drains the decoders at the end. Queues, status and seek request are shared under
 * m_mutex, while the FFmpeg objects sit in a Source on Run's stack and need no lock. A generation
 * number raised by Seek keeps frames of an old position out of the cleared queues.
 */
#include "platform/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/os/Log.h"
#include "platform/video/FfmpegSupport.h"

namespace cvx {

namespace {

// At 44100 Hz this is 88200 sample frames. The limit is tested before a packet is read, so the
// queue can pass it by what one packet yields.
constexpr double kMaxSoundAheadSeconds = 2.0;
// Frame threads of the picture decoder: enough for HD tutorials, without
// a thread per core for a small video.
constexpr int kDecoderThreads = 2;

double Seconds(int64_t t, AVRational base) { return static_cast<double>(t) * av_q2d(base); }

// FFmpeg calls this during blocking input and gives up when it returns nonzero. The opaque pointer
// is the address of m_stop, which lets the destructor end a stuck open or read.
int InterruptRequested(void* opaque) { return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

// The matrix the pictures were coded with; untagged HD is taken as BT.709.
int SwsColorspace(const AVFrame& f) {
    switch (f.colorspace) {
        case AVCOL_SPC_BT709: return SWS_CS_ITU709;
        case AVCOL_SPC_FCC: return SWS_CS_FCC;
        case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
        // Without a tag the height decides: a 1280x720 picture is read as BT.709, a 640x480 one as
        // BT.601.
        case AVCOL_SPC_UNSPECIFIED: return f.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        default: return SWS_CS_ITU601;
    }
}

// The YUVJ formats mean full range by themselves, whatever the range tag says. For other formats
// the tag decides, and an unset tag counts as limited range.
bool FullRange(const AVFrame& f) {
    switch (f.format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P: return true;
        default: return f.color_range == AVCOL_RANGE_JPEG;
    }
}

}  // namespace

// Everything only the decoding thread touches.
struct VideoDecoder::Source {
    AVFormatContext* format = nullptr;
    ff::CodecContextPtr video;
    ff::CodecContextPtr sound;
    int videoIndex = -1;
    int soundIndex = -1;
    AVRational videoBase{1, 1};
    AVRational soundBase{1, 1};
    double start = 0;          // the container's start time, taken as 0
    double frameDuration = 0;  // when a picture does not say
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int soundChannels = 0;
    std::vector<float> converted;
    ff::PacketPtr packet;
    ff::FramePtr frame;
    ff::FramePtr held;  // the last picture skipped towards a seek's target

    uint64_t generation = 0;
    std::optional<double> pictureTarget;  // skip pictures that end before it
    std::optional<double> soundTarget;    // cut sound before it
    std::optional<double> soundNext;      // time of the next sample out
    double pictureNext = 0;
    bool warnedDecode = false;

    // These are plain C handles, freed here; the smart pointers follow after this body. A failed
    // avformat_open_input frees the context and nulls the pointer, hence the test on format.
    ~Source() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        if (format) avformat_close_input(&format);
    }
};

// A rate of zero or less becomes 44100. The look-ahead is at least 1, because with 0 the wait in
// Run would find no room and nothing would be decoded.
VideoDecoder::VideoDecoder(std::string url, int soundRate, int picturesAhead)
    : m_url(std::move(url)),
      m_soundRate(soundRate > 0 ? soundRate : 44100),
      m_ahead(static_cast<size_t>(std::max(picturesAhead, 1))) {
    ff::RouteLogToEngine();
    // Started last, since Run uses the other members at once.
    m_thread = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    m_stop = true;
    m_wake.notify_all();
    // The thread uses the mutex, the queues and m_stop until Run returns, so it has to end before
    // the members are destroyed.
    m_thread.join();
}

VideoDecoder::Status VideoDecoder::status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

VideoStreamInfo VideoDecoder::info() const {
    std::lock_guard lock(m_mutex);
    return m_info;
}

std::optional<double> VideoDecoder::NextPictureTime() const {
    std::lock_guard lock(m_mutex);
    if (m_pictures.empty()) return std::nullopt;
    return m_pictures.front().time;
}

// Buffers travel in a circle: the caller's old one goes to m_spare, where Deliver picks it up for
// a later picture of the same movie. An empty buffer is not worth keeping. The wake-up tells Run
// that a place in the queue is free.
bool VideoDecoder::TakePicture(DecodedPicture& into) {
    std::lock_guard lock(m_mutex);
    if (m_pictures.empty()) return false;
    if (into.rgb.capacity() > 0) m_spare.push_back(std::move(into.rgb));
    into = std::move(m_pictures.front());
    m_pictures.pop_front();
    m_wake.notify_all();
    return true;
}

// A piece goes out whole once its first sample lies before the limit, even if its end lies after
// it. With a limit of 5.0, a piece at 4.99 is handed over and one at 5.0 stays.
bool VideoDecoder::PopSound(double before, DecodedSound& into) {
    std::lock_guard lock(m_mutex);
    if (m_sound.empty() || m_sound.front().time >= before) return false;
    into = std::move(m_sound.front());
    m_sound.pop_front();
    m_soundFrames -= into.frames();
    m_wake.notify_all();
    return true;
}

bool VideoDecoder::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

double VideoDecoder::endTime() const {
    std::lock_guard lock(m_mutex);
    return m_endTime;
}

// Raising the generation and clearing the queues under one lock leaves no gap in which the thread
// could add an old picture. Seeks that come faster than the thread handles them overwrite
// m_seekTo, so the last one wins. The end time restarts at 0 because it describes what was decoded
// since the seek.
void VideoDecoder::Seek(double seconds) {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_seekTo = std::max(seconds, 0.0);
    for (DecodedPicture& p : m_pictures) m_spare.push_back(std::move(p.rgb));
    m_pictures.clear();
    m_sound.clear();
    m_soundFrames = 0;
    m_finished = false;
    m_endTime = 0;
    m_wake.notify_all();
}

// True when a Seek came after Run copied the generation, which means that the frame in hand
// belongs to the old position.
bool VideoDecoder::Stale(uint64_t generation) const { return generation != m_generation; }

void VideoDecoder::Run() {
    Source source;
    if (!Open(source)) {
        std::lock_guard lock(m_mutex);
        m_status = Status::Failed;
        return;
    }
    const size_t maxSoundFrames = static_cast<size_t>(kMaxSoundAheadSeconds * m_soundRate);
    for (;;) {
        std::optional<double> seekTo;
        {
            std::unique_lock lock(m_mutex);
            // A pending seek or a stop wakes the thread even when the queues are full or the movie
            // is finished. Otherwise both queues must have room, as a packet may hold either kind.
            m_wake.wait(lock, [&] {
                return m_stop || m_seekTo ||
                       (!m_finished && m_pictures.size() < m_ahead && m_soundFrames < maxSoundFrames);
            });
            if (m_stop) return;
            // Copied under the same lock that takes the seek request, so the generation and the
            // target belong together.
            source.generation = m_generation;
            seekTo = m_seekTo;
            m_seekTo.reset();
        }
        if (seekTo) {
            // With stream index -1 the seek counts in AV_TIME_BASE units, microseconds, on the
            // container's own clock. For a file that starts at 1.4 s, a seek to 10 s asks for
            // 11400000.
            const auto ts = static_cast<int64_t>(std::llround((*seekTo + source.start) * AV_TIME_BASE));
            // The last key picture at or before the target; decoding runs
            // on from there to the target.
            if (int rc = avformat_seek_file(source.format, -1, INT64_MIN, ts, ts, 0); rc < 0)
                Log::Warning(ff::ErrorText("Video: cannot seek in " + m_url, rc));
            // Drops frames from the old position and also ends the draining state that Finish
            // leaves behind, in which a decoder accepts no more packets.
            avcodec_flush_buffers(source.video.get());
            if (source.sound) avcodec_flush_buffers(source.sound.get());
            // Initialising again empties the resampler, so that no samples from before the seek
            // come out after it.
            if (source.resampler) swr_init(source.resampler);
            source.pictureTarget = *seekTo;
            source.soundTarget = *seekTo;
            // The next sound frame sets the sound clock anew from its own timestamp.
            source.soundNext.reset();
            source.pictureNext = *seekTo;
            av_frame_unref(source.held.get());
            // Back to the wait first, so that a newer seek or a stop is noticed before any
            // decoding.
            continue;
        }
        // The end of the file and a read error both end up here: what was read so far is played
        // out and then counts as finished.
        if (!DecodeSome(source)) Finish(source);
    }
}

bool VideoDecoder::Open(Source& s) {
    // The text is stored before Run sets Failed, so whoever sees that status finds the reason
    // ready.
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(m_mutex);
        m_error = why;
        return false;
    };
    s.packet.reset(av_packet_alloc());
    s.frame.reset(av_frame_alloc());
    s.held.reset(av_frame_alloc());
    s.format = avformat_alloc_context();
    if (!s.packet || !s.frame || !s.held || !s.format) return fail("out of memory");
    // The context is allocated by hand so that the callback is in place before
    // avformat_open_input, which may itself block.
    s.format->interrupt_callback.callback = InterruptRequested;
    s.format->interrupt_callback.opaque = &m_stop;
    if (int rc = avformat_open_input(&s.format, m_url.c_str(), nullptr, nullptr); rc < 0)
        return fail(ff::ErrorText("cannot open " + m_url, rc));
    if (int rc = avformat_find_stream_info(s.format, nullptr); rc < 0)
        return fail(ff::ErrorText("cannot read " + m_url, rc));

    const AVCodec* videoCodec = nullptr;
    s.videoIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (s.videoIndex < 0 || !videoCodec) return fail("no playable video stream in " + m_url);
    AVStream* vs = s.format->streams[s.videoIndex];
    s.video.reset(avcodec_alloc_context3(videoCodec));
    if (!s.video) return fail("out of memory");
    avcodec_parameters_to_context(s.video.get(), vs->codecpar);
    s.video->pkt_timebase = vs->time_base;
    s.video->thread_count = kDecoderThreads;
    if (int rc = avcodec_open2(s.video.get(), videoCodec, nullptr); rc < 0)
        return fail(ff::ErrorText("cannot decode the pictures of " + m_url, rc));
    s.videoBase = vs->time_base;
    const AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    // Used for frames without a duration of their own: 30000/1001 gives about 0.0334 s, and no
    // usable rate gives 0.04 s.
    s.frameDuration = rate.num > 0 && rate.den > 0 ? 1.0 / av_q2d(rate) : 1.0 / 25;

    const AVCodec* soundCodec = nullptr;
    // Passing the video index makes FFmpeg prefer sound from the same program as the pictures.
    s.soundIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, s.videoIndex, &soundCodec, 0);
    if (s.soundIndex >= 0 && soundCodec) {
        AVStream* as = s.format->streams[s.soundIndex];
        s.sound.reset(avcodec_alloc_context3(soundCodec));
        bool ok = s.sound && avcodec_parameters_to_context(s.sound.get(), as->codecpar) >= 0;
        if (ok) s.sound->pkt_timebase = as->time_base;
        ok = ok && avcodec_open2(s.sound.get(), soundCodec, nullptr) >= 0;
        if (ok) {
            // Mono stays mono; any other layout, such as 5.1, is mixed to stereo by the resampler.
            s.soundChannels = s.sound->ch_layout.nb_channels == 1 ? 1 : 2;
            AVChannelLayout out{};
            av_channel_layout_default(&out, s.soundChannels);
            ok = swr_alloc_set_opts2(&s.resampler, &out, AV_SAMPLE_FMT_FLT, m_soundRate, &s.sound->ch_layout,
                                     s.sound->sample_fmt, s.sound->sample_rate, 0, nullptr) >= 0 &&
                 swr_init(s.resampler) >= 0;
            av_channel_layout_uninit(&out);
        }
        // Trouble with the sound does not fail the open. Everything for it is undone, and the
        // empty s.sound makes DecodeSome pass over its packets.
        if (!ok) {
            Log::Warning("Video: cannot decode the sound of " + m_url + "; playing without it");
            s.sound.reset();
            swr_free(&s.resampler);
            s.soundIndex = -1;
        } else {
            s.soundBase = as->time_base;
        }
    } else {
        s.soundIndex = -1;
    }

    // Subtracted from later timestamps, so a picture stamped 1.4 s in a file that starts at 1.4 s
    // is reported at 0.
    s.start = s.format->start_time != AV_NOPTS_VALUE ? Seconds(s.format->start_time, AVRational{1, AV_TIME_BASE}) : 0.0;
    VideoStreamInfo info;
    info.width = s.video->width;
    info.height = s.video->height;
    if (s.format->duration > 0)
        info.length = Seconds(s.format->duration, AVRational{1, AV_TIME_BASE});
    else if (vs->duration > 0)
        info.length = Seconds(vs->duration, vs->time_base);
    info.canSeek = s.format->pb && (s.format->pb->seekable & AVIO_SEEKABLE_NORMAL) && info.length > 0;
    info.hasSound = s.sound != nullptr;
    // Info and status change under one lock, so a caller who sees Open also finds the info filled
    // in.
    std::lock_guard lock(m_mutex);
    m_info = info;
    m_status = Status::Open;
    return true;
}

bool VideoDecoder::DecodeSome(Source& s) {
    AVPacket* packet = s.packet.get();
    const int rc = av_read_frame(s.format, packet);
    if (rc < 0) {
        // A read broken off by the destructor is no fault of the source and is not logged.
        if (rc != AVERROR_EOF && !m_stop) Log::Warning(ff::ErrorText("Video: reading " + m_url + " stopped", rc));
        return false;
    }
    const bool video = packet->stream_index == s.videoIndex;
    const bool sound = s.sound && packet->stream_index == s.soundIndex;
    if (video || sound) {
        // A rejected packet does not stop the movie, and the warning is given once per source so
        // that a damaged file does not flood the log.
        if (int sent = avcodec_send_packet(video ? s.video.get() : s.sound.get(), packet); sent < 0 && !s.warnedDecode) {
            Log::Warning(ff::ErrorText("Video: damaged data in " + m_url, sent));
            s.warnedDecode = true;
        }
    }
    av_packet_unref(packet);
    if (video || sound) DecodeFrames(s, video);
    return true;
}

// A packet may yield no frame, one or several, so this runs until the decoder has none ready.
// Emptying it after each packet also keeps it able to take the next one.
void VideoDecoder::DecodeFrames(Source& s, bool video) {
    AVCodecContext* codec = video ? s.video.get() : s.sound.get();
    while (avcodec_receive_frame(codec, s.frame.get()) == 0) {
        Deliver(s, video);
        av_frame_unref(s.frame.get());
    }
}

void VideoDecoder::Deliver(Source& s, bool video) {
    AVFrame* f = s.frame.get();
    if (video) {
        // A picture without a timestamp is placed where the one before it ended. Skipped pictures
        // move this forecast on too.
        double time = s.pictureNext;
        if (f->best_effort_timestamp != AV_NOPTS_VALUE) time = Seconds(f->best_effort_timestamp, s.videoBase) - s.start;
        const double duration = f->pkt_duration > 0 ? Seconds(f->pkt_duration, s.videoBase) : s.frameDuration;
        s.pictureNext = time + duration;
        // Compares the end, not the start, so the picture on show at the target is kept. At 25
        // pictures a second and a target of 1.0, the one at 0.96 ends at 1.0 and is skipped; with
        // a target of 0.98 it is delivered. The small margin absorbs rounding.
        if (s.pictureTarget && time + duration <= *s.pictureTarget + 1e-6) {
            // Before the target; kept in case nothing later comes.
            av_frame_unref(s.held.get());
            av_frame_ref(s.held.get(), f);
            return;
        }
        s.pictureTarget.reset();
        av_frame_unref(s.held.get());

        DecodedPicture picture;
        picture.time = time;
        picture.duration = duration;
        picture.width = f->width;
        picture.height = f->height;
        {
            std::lock_guard lock(m_mutex);
            // Reusing a returned buffer saves an allocation per picture when the size stays the
            // same. The lock covers just this step; the slow conversion runs without it.
            if (!m_spare.empty()) {
                picture.rgb = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        picture.rgb.resize(static_cast<size_t>(f->width) * static_cast<size_t>(f->height) * 3);
        s.scaler = sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                        f->width, f->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
        if (!s.scaler) return;
        sws_setColorspaceDetails(s.scaler, sws_getCoefficients(SwsColorspace(*f)), FullRange(*f) ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        uint8_t* planes[4] = {picture.rgb.data(), nullptr, nullptr, nullptr};
        int strides[4] = {f->width * 3, 0, 0, 0};
        sws_scale(s.scaler, f->data, f->linesize, 0, f->height, planes, strides);

        std::lock_guard lock(m_mutex);
        // A Seek may have come during the conversion; its cleared queue must not receive this
        // picture.
        if (Stale(s.generation)) return;
        m_endTime = std::max(m_endTime, time + duration);
        m_pictures.push_back(std::move(picture));
        return;
    }

    if (!s.resampler) return;
    // An upper bound that includes samples the resampler still holds; the number really written is
    // got, which may be smaller.
    const int room = swr_get_out_samples(s.resampler, f->nb_samples);
    if (room <= 0) return;
    const auto channels = static_cast<size_t>(s.soundChannels);
    s.converted.resize(static_cast<size_t>(room) * channels);
    auto* out = reinterpret_cast<uint8_t*>(s.converted.data());
    const int got = swr_convert(s.resampler, &out, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (got <= 0) return;
    // The first piece after opening or a seek takes its time from its timestamp. After that the
    // clock advances by the samples put out, so successive pieces join without gaps or overlaps.
    if (!s.soundNext) {
        s.soundNext = f->best_effort_timestamp != AV_NOPTS_VALUE
                          ? Seconds(f->best_effort_timestamp, s.soundBase) - s.start
                          : s.pictureNext;
    }
    DecodedSound sound;
    sound.time = *s.soundNext;
    sound.channels = s.soundChannels;
    *s.soundNext += static_cast<double>(got) / m_soundRate;
    size_t skip = 0;
    // Cuts to the sample: with a target of 2.0 and 1024 frames from 1.99 at 44100 Hz, 441 are
    // dropped and 583 remain, starting at 2.0. A piece wholly before the target is dropped and the
    // target stays for the next.
    if (s.soundTarget) {
        const double early = *s.soundTarget - sound.time;
        if (early > 0) skip = std::min(static_cast<size_t>(std::llround(early * m_soundRate)), static_cast<size_t>(got));
        if (skip == static_cast<size_t>(got)) return;
        sound.time += static_cast<double>(skip) / m_soundRate;
        s.soundTarget.reset();
    }
    sound.samples.assign(s.converted.begin() + static_cast<std::ptrdiff_t>(skip * channels),
                         s.converted.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(got) * channels));
    const double end = sound.time + static_cast<double>(sound.frames()) / m_soundRate;
    std::lock_guard lock(m_mutex);
    if (Stale(s.generation)) return;
    m_endTime = std::max(m_endTime, end);
    m_soundFrames += sound.frames();
    m_sound.push_back(std::move(sound));
}

// Sending a null packet starts the draining, after which the decoders give out their delayed
// frames. They need a flush before further packets, which the seek in Run does.
void VideoDecoder::Finish(Source& s) {
    // Drain what the decoders still hold.
    avcodec_send_packet(s.video.get(), nullptr);
    DecodeFrames(s, true);
    if (s.sound) {
        avcodec_send_packet(s.sound.get(), nullptr);
        DecodeFrames(s, false);
    }
    // A seek past the last picture shows the last picture.
    if (s.pictureTarget && s.held->buf[0]) {
        // Deliver reads from s.frame, so the held picture moves there. The target has to be
        // cleared first, or Deliver would skip the picture and hold it again.
        av_frame_move_ref(s.frame.get(), s.held.get());
        s.pictureTarget.reset();
        Deliver(s, true);
        av_frame_unref(s.frame.get());
    }
    std::lock_guard lock(m_mutex);
    // If a seek came meanwhile, the end belongs to the old position, and marking it finished would
    // end the new one early.
    if (!Stale(s.generation)) m_finished = true;
}

}  // namespace cvx
