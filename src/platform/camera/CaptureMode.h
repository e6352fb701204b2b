#pragma once
// Picks the picture format, size and rate to ask a webcam for, from what it
// offers: the size nearest to the request, then the format that reaches the
// requested rate at that size (YUYV first, since it needs no decoding, then
// MJPEG), then the slowest offered rate that is at least the request.
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/V4l2Probe.h"

namespace cvx {

struct CaptureMode {
    uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    V4l2Rate rate;  // 0/1 when the driver lists no rate for the size

    // FFmpeg's video4linux2 options: "input_format", "video_size", "framerate".
    std::string inputFormatOption() const;
    std::string videoSizeOption() const;
    std::string framerateOption() const;  // empty when no rate is known
};

// None when the node offers no MJPEG or YUYV size. Requests of 0 or less
// count as 640x480 at 30 fps.
std::optional<CaptureMode> ChooseCaptureMode(const std::vector<V4l2Format>& formats, int requestedWidth,
                                             int requestedHeight, int requestedFPS);

}  // namespace cvx
