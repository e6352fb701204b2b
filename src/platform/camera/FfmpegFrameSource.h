#pragma once
// Pictures from an FFmpeg input: a webcam through the video4linux2 input or
// a filter graph through the lavfi input, one code path for both. Packets
// are decoded (raw video, MJPEG) and converted to RGB24 in place of the
// picture handed in. Every blocking call of FFmpeg is given an interrupt
// callback, and devices are read without blocking, so Interrupt is honoured
// within a few milliseconds even when a camera stops delivering.
#include <string>
#include <utility>
#include <vector>

#include "platform/camera/FrameSource.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

namespace cvx {

struct FfmpegInput {
    std::string format;  // FFmpeg's input name: "video4linux2", "lavfi" (any demuxer works)
    std::string url;     // the device, the graph, the file
    std::vector<std::pair<std::string, std::string>> options;
    // Test graphs produce pictures as fast as they are read: deliver each at
    // its time stamp instead.
    bool paceByTimestamps = false;
    // Devices: reads return at once when no picture is ready and are retried
    // every few milliseconds, so a silent camera cannot hold the thread.
    bool nonBlocking = false;
};

class FfmpegFrameSource : public FrameSource {
public:
    explicit FfmpegFrameSource(FfmpegInput input);
    ~FfmpegFrameSource() override;
    FfmpegFrameSource(const FfmpegFrameSource&) = delete;
    FfmpegFrameSource& operator=(const FfmpegFrameSource&) = delete;

    bool Open(std::string& error) override;
    Result Next(Picture& into, std::string& error) override;
    std::string description() const override { return m_description; }

protected:
    FfmpegInput& input() { return m_input; }
    void setDescription(std::string text) { m_description = std::move(text); }

private:
    bool Convert(const AVFrame& frame, PictureData& into, std::string& error);
    void Close();
    void NoteBrokenPicture(int code);

    FfmpegInput m_input;
    std::string m_description;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_sws = nullptr;
    int m_stream = -1;
    int m_swsKey[4] = {-1, -1, -1, -1};  // width, height, format, range of m_sws
    bool m_draining = false;
    int64_t m_brokenPictures = 0;
    FramePacer m_pacer{30};
};

// A webcam node: asks the node what it offers, picks the format, size and
// rate (ChooseCaptureMode) and opens it through the video4linux2 input.
class V4l2FrameSource final : public FfmpegFrameSource {
public:
    V4l2FrameSource(std::string devicePath, int width, int height, int fps);
    bool Open(std::string& error) override;

private:
    std::string m_path;
    int m_width, m_height, m_fps;
};

}  // namespace cvx
