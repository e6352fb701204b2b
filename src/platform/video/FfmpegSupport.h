#pragma once
// Small helpers around the FFmpeg C API: owning pointers for its objects, its
// error codes as text, and its log routed into the engine's log.
#include <memory>
#include <string>
#include <string_view>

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

// While alive, FFmpeg's lines on this thread are held back instead of
// logged: a failure then reports FFmpeg's own reason once, in its error
// text (`reason()`), rather than as a separate log line. Lines held back
// when nothing failed are logged when the capture ends.
class ReasonCapture {
public:
    ReasonCapture();
    ~ReasonCapture();
    ReasonCapture(const ReasonCapture&) = delete;
    ReasonCapture& operator=(const ReasonCapture&) = delete;
    // The first error line, without FFmpeg's "[name @ 0x...]" prefix;
    // empty when there was none.
    const std::string& reason() const { return m_reason; }
    // The failure is reported through reason(): drop the held lines.
    void Consume() { m_consumed = true; }

private:
    friend void HoldLine(int level, std::string_view line);
    ReasonCapture* m_outer;
    std::string m_reason;
    std::string m_held;  // "level\tline\n" records
    bool m_consumed = false;
};

}  // namespace cvx::ff
