/*
 * Turns camera sources into one line of text and back, with a single prefix table serving both
 * directions so that they cannot drift apart. It also keeps the chosen source, which is empty
 * until it is set.
 */
#include "platform/camera/CameraSource.h"

namespace cvx {

namespace {
struct KindName {
    CameraSourceKind kind;
    std::string_view prefix;  // with the colon for kinds that take an argument
};
constexpr KindName kKinds[] = {
    {CameraSourceKind::V4l2, "v4l2:"},
    {CameraSourceKind::Lavfi, "lavfi:"},
    {CameraSourceKind::Folder, "folder:"},
};

// A null `error` is allowed: the reason is then dropped and parsing fails just the same.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
}  // namespace

std::string CameraSource::settingText() const {
    if (kind == CameraSourceKind::Synthetic) return "synthetic";
    for (const auto& k : kKinds)
        if (k.kind == kind) return std::string(k.prefix) + argument;
    return "synthetic";
}

std::optional<CameraSource> ParseCameraSource(std::string_view text, std::string* error) {
    if (text == "synthetic") return CameraSource{CameraSourceKind::Synthetic, {}};
    for (const auto& k : kKinds) {
        if (!text.starts_with(k.prefix)) continue;
        // Only the prefix is cut off, so later colons stay: "lavfi:testsrc2=size=640x480:rate=30"
        // gives the graph "testsrc2=size=640x480:rate=30".
        std::string argument(text.substr(k.prefix.size()));
        if (argument.empty()) {
            Fail(error, "camera '" + std::string(text) + "' needs something after the colon");
            return std::nullopt;
        }
        if (k.kind == CameraSourceKind::V4l2 && argument.front() != '/') {
            Fail(error, "camera '" + std::string(text) + "': the device must be an absolute path such as /dev/video0");
            return std::nullopt;
        }
        return CameraSource{k.kind, std::move(argument)};
    }
    Fail(error, "unknown camera '" + std::string(text) + "' (use synthetic, v4l2:/dev/videoN, lavfi:GRAPH or folder:DIR)");
    return std::nullopt;
}

namespace CameraSetting {
namespace {
// A function-local static is built on first use, so even a call made during static initialization
// finds it ready.
std::optional<CameraSource>& Stored() {
    static std::optional<CameraSource> source;
    return source;
}
}  // namespace
void SetSource(std::optional<CameraSource> source) { Stored() = std::move(source); }
std::optional<CameraSource> Source() { return Stored(); }
}  // namespace CameraSetting

}  // namespace cvx
