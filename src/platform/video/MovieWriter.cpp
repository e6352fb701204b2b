/*
 * Encodes pictures and mono sound and muxes them into one MP4 file. Open sets up the container,
 * then the encoders with their streams, then the file and its header; only after that do
 * WriteVideo and WriteSound accept data. Both wrap their input in a frame stamped from the
 * stream's running nextPts and pass it to Encode, which moves the finished packets into the muxer.
 * Finish drains the encoders the same way with a null frame and then writes the trailer, after
 * which nothing more can be written.
 */
#include "platform/video/MovieWriter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace cvx {

MovieWriter::~MovieWriter() {
    // m_format is null when Open never got as far as creating it, and pb is null before the file
    // is opened and again after Finish closes it. Freeing the context also frees its streams; the
    // codec contexts belong to their own smart pointers.
    if (m_format) {
        if (m_format->pb) avio_closep(&m_format->pb);
        avformat_free_context(m_format);
    }
}

bool MovieWriter::Open(const std::filesystem::path& path, const MovieFormat& format, std::string* error) {
    ff::RouteLogToEngine();
    // yuv420p stores colour at half the width and height, so 641x480 is refused while 640x480
    // passes. The rate becomes the denominator of the time base and so must be positive.
    if (format.width < 2 || format.height < 2 || format.width % 2 || format.height % 2 || format.fps <= 0) {
        *error = "bad movie format " + std::to_string(format.width) + "x" + std::to_string(format.height) +
                 " at " + std::to_string(format.fps) + " fps";
        return false;
    }
    // The container is named outright because the path need not end in .mp4: BuildMovie passes a
    // temporary name ending in .part.
    int rc = avformat_alloc_output_context2(&m_format, nullptr, "mp4", path.c_str());
    if (rc < 0 || !m_format) {
        *error = ff::ErrorText("cannot set up the MP4 writer", rc);
        return false;
    }
    m_packet.reset(av_packet_alloc());
    if (!m_packet) {
        *error = "out of memory";
        return false;
    }
    // Both streams have to exist before the header is written, since the header fixes the set of
    // tracks.
    if (!OpenVideo(format, error)) return false;
    if (format.withSound && !OpenSound(error)) return false;

    if ((rc = avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        *error = ff::ErrorText("cannot create " + path.string(), rc);
        return false;
    }
    // The fast-start pass rewrites the finished file, so the output must be
    // a seekable file (it is).
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(m_format, &options);
    // avformat_write_header leaves the entries it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        *error = ff::ErrorText("cannot start the movie", rc);
        return false;
    }
    m_opened = true;
    return true;
}

bool MovieWriter::OpenVideo(const MovieFormat& format, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        *error = "the H.264 encoder libx264 is not available";
        return false;
    }
    m_video.codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_video.codec.get();
    if (!c) {
        *error = "out of memory";
        return false;
    }
    c->width = format.width;
    c->height = format.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one picture, so a pts is simply the picture's index: at 25 fps, index 50 starts
    // at 2 s.
    c->time_base = AVRational{1, format.fps};
    c->framerate = AVRational{format.fps, 1};
    c->sample_aspect_ratio = AVRational{1, 1};
    // JPEG's matrix, in the video range every player assumes.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->thread_count = format.encoderThreads;
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "tune", "animation", 0);
    // Values outside x264's 0 to 51 are pulled to the nearest end, so 60 becomes 51.
    av_opt_set_double(c->priv_data, "crf", std::clamp(format.crf, 0, 51), 0);
    // MP4 keeps the codec headers once in the container instead of in the packets. The flag only
    // counts when set before avcodec_open2.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int rc = avcodec_open2(c, codec, nullptr); rc < 0) {
        *error = ff::ErrorText("cannot start the H.264 encoder", rc);
        return false;
    }
    m_video.stream = avformat_new_stream(m_format, nullptr);
    if (!m_video.stream) {
        *error = "out of memory";
        return false;
    }
    // Must follow avcodec_open2, which fills in the codec headers that are copied here.
    avcodec_parameters_from_context(m_video.stream->codecpar, c);
    m_video.stream->time_base = c->time_base;
    m_video.stream->avg_frame_rate = c->framerate;
    return true;
}

bool MovieWriter::OpenSound(std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        *error = "the AAC encoder is not available";
        return false;
    }
    m_sound.codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_sound.codec.get();
    if (!c) {
        *error = "out of memory";
        return false;
    }
    // Planar float: with one channel there is a single plane, which is why WriteSound copies only
    // into data[0].
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = kSoundRate;
    av_channel_layout_default(&c->ch_layout, 1);
    c->time_base = AVRational{1, kSoundRate};
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int rc = avcodec_open2(c, codec, nullptr); rc < 0) {
        *error = ff::ErrorText("cannot start the AAC encoder", rc);
        return false;
    }
    m_sound.stream = avformat_new_stream(m_format, nullptr);
    if (!m_sound.stream) {
        *error = "out of memory";
        return false;
    }
    avcodec_parameters_from_context(m_sound.stream->codecpar, c);
    m_sound.stream->time_base = c->time_base;
    return true;
}

// The AAC encoder sets its piece size when it opens; 1024 stands in when there is no sound encoder
// or it reports no size.
int MovieWriter::soundFrameSize() const {
    return m_sound.codec && m_sound.codec->frame_size > 0 ? m_sound.codec->frame_size : 1024;
}

// One frame in may give no packet, one or several, because the encoder holds frames back. Reading
// until EAGAIN (it wants more input) leaves room for the next send; after a null frame the loop
// runs until EOF instead, when the encoder is empty.
bool MovieWriter::Encode(Stream& s, AVFrame* frame, std::string* error) {
    int rc = avcodec_send_frame(s.codec.get(), frame);
    if (rc < 0) {
        *error = ff::ErrorText("cannot encode the movie", rc);
        return false;
    }
    AVPacket* packet = m_packet.get();
    for (;;) {
        rc = avcodec_receive_packet(s.codec.get(), packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            *error = ff::ErrorText("cannot encode the movie", rc);
            return false;
        }
        // Every picture lasts one tick of 1 / fps, the last one too, whether
        // or not the encoder says so.
        if (&s == &m_video && packet->duration <= 0) packet->duration = 1;
        // The muxer picked its own time base for the stream in write_header.
        av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
        packet->stream_index = s.stream->index;
        // Holds packets back as needed to interleave the two tracks by time. It takes over the
        // packet's data and leaves the packet blank, so m_packet can be reused without an unref.
        rc = av_interleaved_write_frame(m_format, packet);
        if (rc < 0) {
            *error = ff::ErrorText("cannot write the movie", rc);
            return false;
        }
    }
}

bool MovieWriter::WriteVideo(const AVFrame& picture, std::string* error) {
    if (!m_opened || m_finished) {
        *error = "the movie is not open";
        return false;
    }
    if (picture.width != m_video.codec->width || picture.height != m_video.codec->height ||
        picture.format != AV_PIX_FMT_YUV420P) {
        *error = "a picture does not match the movie's size or format";
        return false;
    }
    ff::FramePtr frame(av_frame_alloc());
    // A new reference rather than the caller's frame, so the pts and picture type can be set
    // without changing the const input.
    if (!frame || av_frame_ref(frame.get(), &picture) < 0) {
        *error = "out of memory";
        return false;
    }
    frame->pts = m_video.nextPts++;
    // A decoder may have marked the picture as a key frame, and libx264 would obey that; NONE lets
    // it choose the type itself.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    return Encode(m_video, frame.get(), error);
}

bool MovieWriter::WriteSound(const float* samples, int count, std::string* error) {
    if (!m_opened || m_finished || !m_sound.codec) {
        *error = "the movie has no open sound track";
        return false;
    }
    // An empty piece is refused too, so a caller that reads 0 samples at the end of the sound must
    // skip the call.
    if (count <= 0 || count > soundFrameSize()) {
        *error = "bad sound piece of " + std::to_string(count) + " samples";
        return false;
    }
    ff::FramePtr frame(av_frame_alloc());
    if (!frame) {
        *error = "out of memory";
        return false;
    }
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = kSoundRate;
    frame->nb_samples = count;
    av_channel_layout_default(&frame->ch_layout, 1);
    if (int rc = av_frame_get_buffer(frame.get(), 0); rc < 0) {
        *error = ff::ErrorText("cannot allocate sound", rc);
        return false;
    }
    std::memcpy(frame->data[0], samples, static_cast<size_t>(count) * sizeof(float));
    // Sound time counts samples: after three pieces of 1024 the next pts is 3072, about 0.07 s.
    // soundSamplesWritten returns this same counter, and the movie job paces the sound by it.
    frame->pts = m_sound.nextPts;
    m_sound.nextPts += count;
    return Encode(m_sound, frame.get(), error);
}

bool MovieWriter::Finish(std::string* error) {
    if (!m_opened || m_finished) {
        *error = "the movie is not open";
        return false;
    }
    // Set before any work, so a Finish that fails cannot be repeated and no frame can follow the
    // drain.
    m_finished = true;
    if (!Encode(m_video, nullptr, error)) return false;
    if (m_sound.codec && !Encode(m_sound, nullptr, error)) return false;
    // Needs the packets of both drained encoders and a file that is still open, as the index and
    // the fast-start pass are written here.
    if (int rc = av_write_trailer(m_format); rc < 0) {
        *error = ff::ErrorText("cannot complete the movie", rc);
        return false;
    }
    // Closing flushes the last buffered bytes, so an error here still means an incomplete file. It
    // also nulls pb, which keeps the destructor from closing it twice.
    if (int rc = avio_closep(&m_format->pb); rc < 0) {
        *error = ff::ErrorText("cannot close the movie", rc);
        return false;
    }
    return true;
}

}  // namespace cvx
