#pragma once
// Small helpers around the FFmpeg C API: owning pointers for its objects, its
// error codes as text, and its log routed into the engine's log.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace cvx::ff {

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

// "what: FFmpeg's message for code".
std::string ErrorText(const std::string& what, int code);

// Sends FFmpeg's warnings and errors to the engine's log and drops its
// chatter (x264's banner and statistics). Safe to call any number of times.
void RouteLogToEngine();

}  // namespace cvx::ff
