#pragma once
// Which picture source a camera texture opens, written as one line of text:
// "synthetic", "v4l2:/dev/video0", "lavfi:testsrc2=size=640x480:rate=30" or
// "folder:/path/to/pictures". The same text names a device in the device
// list, is given with `--camera` and is what a camera texture is opened on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

enum class CameraSourceKind : int32_t {
    Synthetic = 0,  // the studio scene drawn by us
    V4l2 = 1,       // a webcam node, through FFmpeg's video4linux2 input
    Lavfi = 2,      // an FFmpeg filter graph (test sources), through the same input path
    Folder = 3,     // JPEG pictures of a directory, in name order, looping
};

struct CameraSource {
    CameraSourceKind kind = CameraSourceKind::Synthetic;
    std::string argument;  // the device path, the graph or the directory; empty for synthetic

    // The text form, which parses back to the same source.
    std::string settingText() const;
    friend bool operator==(const CameraSource&, const CameraSource&) = default;
};

// None, with the reason in `error` when given, for text that names no source:
// an unknown kind, a missing argument, a device path that is not absolute.
std::optional<CameraSource> ParseCameraSource(std::string_view text, std::string* error = nullptr);

// The source chosen with `--camera` (or by whoever sets it), which the
// device list puts first; none lets the device list decide. Main thread.
namespace CameraSetting {
void SetSource(std::optional<CameraSource> source);
std::optional<CameraSource> Source();
}  // namespace CameraSetting

}  // namespace cvx
