/*
 * Finds the video nodes in a directory and asks each driver what it can capture. The directory
 * walk keeps names with a valid number, sorts them by it and probes them one after another. A
 * probe opens the node, checks its capabilities, then descends from pixel formats to frame sizes
 * to frame rates, each level enumerated by index until the driver refuses. Every early return
 * leaves the node unusable with a reason, and only a node that passes all checks is marked usable.
 * The descriptor is closed before the probe returns.
 */
#include "platform/camera/V4l2Probe.h"

#include "platform/camera/V4l2Calls.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace cvx {

namespace {

// One static shared by the setter and the walk, handed out by reference so that the setter can
// assign to it. It has no lock, so set it before probing starts.
std::filesystem::path& DeviceDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

using v4l2::FixedText;
using v4l2::Ioctl;

// A rate from a frame interval (seconds per frame); 0/1 for a zero interval.
V4l2Rate RateOf(const v4l2_fract& interval) {
    // Swapping the terms would put this zero in the rate's denominator.
    if (interval.numerator == 0) return {0, 1};
    // An interval of 1001/30000 s becomes 30000/1001, about 29.97 frames per second, with no
    // rounding.
    return {interval.denominator, interval.numerator};
}

// A refused first index gives an empty list, which means no rates were stated, not that the size
// is unusable.
std::vector<V4l2Rate> Rates(int fd, uint32_t fourcc, int width, int height) {
    std::vector<V4l2Rate> rates;
    for (uint32_t i = 0;; ++i) {
        v4l2_frmivalenum e{};
        e.index = i;
        e.pixel_format = fourcc;
        e.width = static_cast<uint32_t>(width);
        e.height = static_cast<uint32_t>(height);
        if (Ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &e) != 0) break;
        if (e.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            rates.push_back(RateOf(e.discrete));
            continue;
        }
        // A range: the fastest (shortest interval) and the slowest end.
        rates.push_back(RateOf(e.stepwise.min));
        rates.push_back(RateOf(e.stepwise.max));
        // One answer describes the whole range, so there is no further index to ask for.
        break;
    }
    return rates;
}

void ReadSizes(int fd, V4l2Format& format) {
    for (uint32_t i = 0;; ++i) {
        v4l2_frmsizeenum e{};
        e.index = i;
        e.pixel_format = format.fourcc;
        if (Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &e) != 0) break;
        if (e.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            V4l2FrameSize size{static_cast<int>(e.discrete.width), static_cast<int>(e.discrete.height), {}};
            size.rates = Rates(fd, format.fourcc, size.width, size.height);
            format.sizes.push_back(std::move(size));
            continue;
        }
        // Continuous ranges land here as well as stepwise ones: whatever is not discrete is kept
        // as two ends and a step of at least 1.
        format.stepwise = true;
        format.stepWidth = std::max(1, static_cast<int>(e.stepwise.step_width));
        format.stepHeight = std::max(1, static_cast<int>(e.stepwise.step_height));
        // The smallest size must go in first, since readers take sizes[0] and sizes[1] as the
        // ends. Rates are asked for at both, as they can differ with the size.
        for (auto [w, h] : {std::pair{e.stepwise.min_width, e.stepwise.min_height},
                            std::pair{e.stepwise.max_width, e.stepwise.max_height}}) {
            V4l2FrameSize size{static_cast<int>(w), static_cast<int>(h), {}};
            size.rates = Rates(fd, format.fourcc, size.width, size.height);
            format.sizes.push_back(std::move(size));
        }
        break;
    }
}

std::vector<V4l2Format> ReadFormats(int fd) {
    std::vector<V4l2Format> formats;
    for (uint32_t i = 0;; ++i) {
        v4l2_fmtdesc d{};
        d.index = i;
        // Single-planar capture only, matching the capability that ProbeV4l2Node demands before it
        // calls this.
        d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd, VIDIOC_ENUM_FMT, &d) != 0) break;
        V4l2Format format;
        format.fourcc = d.pixelformat;
        format.description = FixedText(d.description, sizeof d.description);
        ReadSizes(fd, format);
        formats.push_back(std::move(format));
    }
    return formats;
}

// The length limit allows nine digits after "video", at most 999999999, so `n` cannot overflow an
// int. "video10" gives 10; "video" and "video1a" give none.
std::optional<int> NodeNumber(const std::string& name) {
    if (!name.starts_with("video") || name.size() == 5 || name.size() > 14) return std::nullopt;
    int n = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

std::string FourCCText(uint32_t fourcc) {
    std::string text(4, '?');
    for (size_t i = 0; i < 4; ++i) {
        // The lowest byte is the first letter: 0x47504A4D yields 4D, 4A, 50, 47, which reads
        // "MJPG".
        const auto c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not, and stay
        // '?'.
        if (c >= 0x20 && c < 0x7F) text[i] = c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

V4l2Node ProbeV4l2Node(const std::filesystem::path& path) {
    V4l2Node node;
    node.path = path;
    // Non-blocking, so that a busy or wedged driver cannot hold the listing.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM) {
            node.accessDenied = true;
            node.skipReason = "permission denied (is the user in the 'video' group?)";
        } else if (err == ENOENT) {
            node.skipReason = "no such device";
        } else if (err == ENODEV || err == ENXIO) {
            node.skipReason = "device gone (unplugged?)";
        } else {
            node.skipReason = std::string("cannot open: ") + std::strerror(err);
        }
        return node;
    }
    v4l2_capability cap{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) {
        node.skipReason = std::string("not a V4L2 device (VIDIOC_QUERYCAP: ") + std::strerror(errno) + ")";
        ::close(fd);
        return node;
    }
    node.card = FixedText(cap.card, sizeof cap.card);
    node.driver = FixedText(cap.driver, sizeof cap.driver);
    node.busInfo = FixedText(cap.bus_info, sizeof cap.bus_info);
    // A webcam has several nodes; the node's own capabilities say what this one does.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) {
        if (caps & V4L2_CAP_META_CAPTURE)
            node.skipReason = "metadata node (no V4L2_CAP_VIDEO_CAPTURE)";
        else if (caps & V4L2_CAP_VIDEO_CAPTURE_MPLANE)
            node.skipReason = "multi-planar capture only (no V4L2_CAP_VIDEO_CAPTURE)";
        else
            node.skipReason = "not a capture node (no V4L2_CAP_VIDEO_CAPTURE)";
        ::close(fd);
        return node;
    }
    // Read before the streaming check, so a node turned down below still shows its formats.
    node.formats = ReadFormats(fd);
    ::close(fd);
    if (!(caps & V4L2_CAP_STREAMING)) {
        node.skipReason = "no streaming I/O (no V4L2_CAP_STREAMING)";
        return node;
    }
    // A known format without any frame size does not count.
    const bool known = std::any_of(node.formats.begin(), node.formats.end(), [](const V4l2Format& f) {
        return (f.fourcc == FOURCC_MJPEG || f.fourcc == FOURCC_YUYV) && !f.sizes.empty();
    });
    if (!known) {
        node.skipReason = "offers neither MJPEG nor YUYV pictures";
        return node;
    }
    node.usable = true;
    return node;
}

std::vector<V4l2Node> ProbeV4l2Nodes() {
    const std::filesystem::path dir = DeviceDirOverride().empty() ? "/dev" : DeviceDirOverride();
    std::vector<std::pair<int, std::filesystem::path>> found;
    std::error_code ec;
    // The error_code forms keep this from throwing on a missing directory, which gives an empty
    // list; an error midway keeps the entries found so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (auto n = NodeNumber(name)) found.emplace_back(*n, it->path());
    }
    // Directory order is unspecified. Sorting by number puts video2 before video10, which sorting
    // by name would not.
    std::sort(found.begin(), found.end());
    std::vector<V4l2Node> nodes;
    nodes.reserve(found.size());
    for (const auto& [n, path] : found) nodes.push_back(ProbeV4l2Node(path));
    return nodes;
}

void SetV4l2DeviceDirForTests(const std::filesystem::path& dir) { DeviceDirOverride() = dir; }

}  // namespace cvx
