#pragma once
// What the webcam nodes of this machine are and offer, asked of the driver
// with V4L2 ioctls (capabilities, pixel formats, frame sizes, frame
// intervals). Nodes that cannot capture pictures (metadata nodes, output
// and codec nodes) or cannot be opened are kept with the reason, so that a
// user can be told why a camera is not used.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cvx {

// A frame rate as an exact fraction, frames per second = numerator /
// denominator (the driver states the interval, its inverse).
struct V4l2Rate {
    uint32_t numerator = 0;
    uint32_t denominator = 1;
    double value() const { return denominator ? static_cast<double>(numerator) / denominator : 0.0; }
    friend bool operator==(const V4l2Rate&, const V4l2Rate&) = default;
};

struct V4l2FrameSize {
    int width = 0;
    int height = 0;
    std::vector<V4l2Rate> rates;  // as listed by the driver; for a stepwise range its two ends
};

struct V4l2Format {
    uint32_t fourcc = 0;
    std::string description;        // the driver's, e.g. "Motion-JPEG"
    std::vector<V4l2FrameSize> sizes;  // discrete sizes, or the two ends of a stepwise range
    bool stepwise = false;          // any size between sizes[0] and sizes[1] (in steps) is offered
    int stepWidth = 1;
    int stepHeight = 1;
};

struct V4l2Node {
    std::filesystem::path path;
    std::string card;     // the device's name, e.g. "HD Webcam C270"
    std::string driver;   // e.g. "uvcvideo"
    std::string busInfo;  // e.g. "usb-0000:00:14.0-1"
    bool usable = false;  // a capture node offering MJPEG or YUYV
    bool accessDenied = false;  // open() failed with EACCES or EPERM
    std::string skipReason;     // why it is not usable
    std::vector<V4l2Format> formats;
};

inline constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
inline constexpr uint32_t FOURCC_MJPEG = FourCC('M', 'J', 'P', 'G');
inline constexpr uint32_t FOURCC_YUYV = FourCC('Y', 'U', 'Y', 'V');

// "MJPG", "YUYV"; unprintable bytes as '?'.
std::string FourCCText(uint32_t fourcc);

// Asks one node. Never throws; a failure ends up in skipReason.
V4l2Node ProbeV4l2Node(const std::filesystem::path& path);

// Every "videoN" entry of `deviceDir` (default /dev, see
// SetV4l2DeviceDirForTests), in the order of N.
std::vector<V4l2Node> ProbeV4l2Nodes();

// Tests: look for nodes in another directory; an empty path restores /dev.
void SetV4l2DeviceDirForTests(const std::filesystem::path& dir);

}  // namespace cvx
