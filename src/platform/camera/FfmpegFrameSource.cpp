/*
 * Turns an FFmpeg input into RGB24 pictures, one per call of Next. Open builds the demuxer, the
 * decoder and the pacer, and has to succeed before Next is called; Next then alternates between
 * taking decoded frames and feeding packets, and Convert writes each frame into the caller's
 * picture. A failed Open leaves what it had built in the members, and Close frees it on
 * destruction. The webcam variant only works out options and a description before handing over to
 * the same Open.
 */
#include "platform/camera/FfmpegFrameSource.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/camera/CaptureMode.h"
#include "platform/camera/V4l2Probe.h"
#include "platform/os/Log.h"
#include "platform/video/FfmpegSupport.h"

namespace cvx {

namespace {

// How long a non-blocking device read waits before asking again.
constexpr auto kDeviceRetry = std::chrono::milliseconds(4);

void RegisterDevices() {
    // Registration is process-wide while sources may open on several threads, so it runs exactly
    // once.
    static std::once_flag once;
    std::call_once(once, [] {
        ff::RouteLogToEngine();
        avdevice_register_all();
    });
}

// FFmpeg polls this during blocking calls and gives up with AVERROR_EXIT on a nonzero result. The
// cast from void* is valid only because Open stores the pointer as a FrameSource*.
int InterruptRequested(void* opaque) { return static_cast<FrameSource*>(opaque)->stopRequested() ? 1 : 0; }

// The JPEG-range formats FFmpeg's MJPEG decoder reports, as their plain
// counterparts with the range stated separately (the scaler warns otherwise).
AVPixelFormat PlainFormat(AVPixelFormat f, bool& fullRange) {
    // fullRange is only ever raised here, so for other formats the caller's value from the frame's
    // colour range stands.
    switch (f) {
        case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
        default: return f;
    }
}

}  // namespace

FfmpegFrameSource::FfmpegFrameSource(FfmpegInput input) : m_input(std::move(input)) {}

FfmpegFrameSource::~FfmpegFrameSource() { Close(); }

void FfmpegFrameSource::Close() {
    // Each of these calls accepts null, which makes Close work after an Open that stopped halfway.
    // sws_freeContext takes the pointer by value, so m_sws is the one that must be cleared by
    // hand.
    sws_freeContext(m_sws);
    m_sws = nullptr;
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_format);
}

bool FfmpegFrameSource::Open(std::string& error) {
    RegisterDevices();
    const AVInputFormat* format = av_find_input_format(m_input.format.c_str());
    if (!format) {
        error = "FFmpeg has no '" + m_input.format + "' input";
        return false;
    }
    // Allocated by hand so that the interrupt callback and the non-blocking flag are already in
    // place while avformat_open_input runs, which may itself block.
    m_format = avformat_alloc_context();
    if (!m_format) {
        error = "out of memory";
        return false;
    }
    m_format->interrupt_callback.callback = InterruptRequested;
    m_format->interrupt_callback.opaque = static_cast<FrameSource*>(this);
    if (m_input.nonBlocking) m_format->flags |= AVFMT_FLAG_NONBLOCK;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : m_input.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
    ff::ReasonCapture ffmpegLines;  // a failure says FFmpeg's reason once, in the error
    int r = avformat_open_input(&m_format, m_input.url.c_str(), format, &options);
    // FFmpeg leaves the entries it did not recognise in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (r < 0) {  // the context is freed by the failed open
        // An interrupted open also returns an error, so the stop request is checked before looking
        // for a reason.
        if (stopRequested()) {
            error = "stopped";
        } else if (!ffmpegLines.reason().empty()) {
            error = "cannot open " + m_input.url + ": " + ffmpegLines.reason();
            ffmpegLines.Consume();
        } else {
            error = ff::ErrorText("cannot open " + m_input.url, r);
        }
        return false;
    }
    if (stopRequested()) {
        error = "stopped";
        return false;
    }
    const AVCodec* codec = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_stream < 0 || !codec) {
        error = m_stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for the pictures of " + m_input.url
                                                      : "no pictures in " + m_input.url;
        return false;
    }
    AVStream* stream = m_format->streams[m_stream];
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder || avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return false;
    }
    // Frame threads would hold pictures back by one frame per thread.
    m_decoder->thread_count = 1;
    // Gives the decoder the unit of the packet time stamps, the same one Next uses to turn them
    // into seconds.
    m_decoder->pkt_timebase = stream->time_base;
    if ((r = avcodec_open2(m_decoder, codec, nullptr)) < 0) {
        error = ff::ErrorText("cannot open the decoder", r);
        return false;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        error = "out of memory";
        return false;
    }
    const AVRational rate = av_guess_frame_rate(m_format, stream, nullptr);
    // An unknown rate comes back with a zero numerator, and the pacer then assumes 30.
    m_pacer = FramePacer(rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0);
    // A description set beforehand, as the webcam variant does, is kept. The rate prints with four
    // significant digits: 30000/1001 becomes "29.97".
    if (m_description.empty()) {
        const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format));
        m_description = m_input.format + " " + avcodec_get_name(stream->codecpar->codec_id) + " " +
                        std::to_string(stream->codecpar->width) + "x" + std::to_string(stream->codecpar->height) +
                        (pixels ? std::string(" ") + pixels : std::string());
        if (rate.num > 0 && rate.den > 0) {
            char text[32];
            std::snprintf(text, sizeof text, " at %.4g fps", av_q2d(rate));
            m_description += text;
        }
    }
    return true;
}

FrameSource::Result FfmpegFrameSource::Next(Picture& into, std::string& error) {
    while (true) {
        if (stopRequested()) return Result::Stopped;
        // The decoder is emptied before anything is read, because one packet may yield no frame or
        // several. EAGAIN means that it needs more input.
        int r = avcodec_receive_frame(m_decoder, m_frame);
        if (r == 0) {
            const bool ok = Convert(*m_frame, *into, error);
            // The time stamp and the pixels are both taken before the unref, which releases the
            // frame's buffers.
            const int64_t pts = m_frame->best_effort_timestamp;
            av_frame_unref(m_frame);
            if (!ok) return Result::Failed;
            if (m_input.paceByTimestamps && pts != AV_NOPTS_VALUE) {
                // A stamp of 45 in a time base of 1/30 is 1.5 seconds. Frames without a stamp are
                // delivered at once.
                const double seconds = static_cast<double>(pts) * av_q2d(m_format->streams[m_stream]->time_base);
                if (!SleepUntil(m_pacer.DueAt(seconds))) return Result::Stopped;
            }
            return Result::Delivered;
        }
        if (r == AVERROR_EOF) return Result::End;
        if (r != AVERROR(EAGAIN)) {
            error = ff::ErrorText("cannot decode", r);
            return Result::Failed;
        }
        if (m_draining) return Result::End;

        r = av_read_frame(m_format, m_packet);
        if (r == AVERROR(EAGAIN)) {
            if (!SleepUntil(std::chrono::steady_clock::now() + kDeviceRetry)) return Result::Stopped;
            continue;
        }
        if (r == AVERROR_EOF) {
            // A null packet switches the decoder to draining: the frames it still holds come out
            // on the next rounds, then AVERROR_EOF ends the run.
            m_draining = true;
            avcodec_send_packet(m_decoder, nullptr);
            continue;
        }
        if (r == AVERROR_INVALIDDATA) {  // a short or damaged picture from the driver
            NoteBrokenPicture(r);
            continue;
        }
        if (r < 0) {
            // AVERROR_EXIT is how an interrupted read reports itself, so it counts as a stop and
            // not as a lost camera.
            if (stopRequested() || r == AVERROR_EXIT) return Result::Stopped;
            error = ff::ErrorText("the camera stopped delivering", r);
            return Result::Failed;
        }
        if (m_packet->stream_index == m_stream) {
            r = avcodec_send_packet(m_decoder, m_packet);
            // The decoder has just asked for input, so EAGAIN is not expected here and is not
            // counted as a broken picture.
            if (r < 0 && r != AVERROR(EAGAIN)) NoteBrokenPicture(r);
        }
        // av_read_frame hands over a reference with each packet, including those of other streams,
        // and it has to be dropped before the next read.
        av_packet_unref(m_packet);
    }
}

void FfmpegFrameSource::NoteBrokenPicture(int code) {
    // Webcams send the odd broken picture; it is dropped, not fatal, and
    // reported once per run so that a flood does not fill the log.
    if (++m_brokenPictures == 1)
        Log::Warning(ff::ErrorText("Camera " + m_input.url + ": dropped a broken picture", code));
}

bool FfmpegFrameSource::Convert(const AVFrame& frame, PictureData& into, std::string& error) {
    bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat format = PlainFormat(static_cast<AVPixelFormat>(frame.format), fullRange);
    // The scaler is set up again only when one of these changes. A 1280x720 YUVJ422P frame gives
    // {1280, 720, YUV422P, 1}.
    const int key[4] = {frame.width, frame.height, format, fullRange ? 1 : 0};
    if (!m_sws || !std::equal(key, key + 4, m_swsKey)) {
        // Frees or reuses the old context itself. On failure m_sws becomes null, which makes the
        // next call try again whatever the key says.
        m_sws = sws_getCachedContext(m_sws, frame.width, frame.height, format, frame.width, frame.height,
                                     AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws) {
            error = std::string("cannot convert pictures of format ") +
                    (av_get_pix_fmt_name(format) ? av_get_pix_fmt_name(format) : "?");
            return false;
        }
        const int* coefficients = sws_getCoefficients(
            frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
        // The output is full-range RGB; brightness 0 and 1 << 16, which is 1.0 in 16.16 fixed
        // point, leave the picture's levels alone.
        sws_setColorspaceDetails(m_sws, coefficients, fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                                 1 << 16, 1 << 16);
        std::copy(key, key + 4, m_swsKey);
    }
    into.Reinitialize(frame.width, frame.height, PixelFormat::RGB24, false);
    uint8_t* planes[4] = {into.pixels(), nullptr, nullptr, nullptr};
    // Rows are packed without padding, 3 bytes a pixel: 3840 bytes for a width of 1280.
    const int strides[4] = {frame.width * 3, 0, 0, 0};
    sws_scale(m_sws, frame.data, frame.linesize, 0, frame.height, planes, strides);
    return true;
}

V4l2FrameSource::V4l2FrameSource(std::string devicePath, int width, int height, int fps)
    : FfmpegFrameSource(FfmpegInput{"video4linux2", devicePath, {}, false, true}),
      m_path(std::move(devicePath)),
      m_width(width),
      m_height(height),
      m_fps(fps) {}

bool V4l2FrameSource::Open(std::string& error) {
    const V4l2Node node = ProbeV4l2Node(m_path);
    if (!node.usable) {
        error = m_path + ": " + node.skipReason;
        return false;
    }
    const auto mode = ChooseCaptureMode(node.formats, m_width, m_height, m_fps);
    if (!mode) {
        error = m_path + ": offers no size to capture";
        return false;
    }
    auto& options = input().options;
    // The base Open reads these options, so they must be complete before it is called. Assigning
    // the whole list replaces entries from an earlier attempt.
    options = {{"input_format", mode->inputFormatOption()}, {"video_size", mode->videoSizeOption()}};
    const std::string rate = mode->framerateOption();
    if (!rate.empty()) options.emplace_back("framerate", rate);
    setDescription(node.card + " " + FourCCText(mode->fourcc) + " " + mode->videoSizeOption() +
                   (rate.empty() ? std::string() : " at " + rate + " fps"));
    return FfmpegFrameSource::Open(error);
}

}  // namespace cvx
