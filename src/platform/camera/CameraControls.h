#pragma once
// A webcam's adjustable settings (exposure, white balance, focus, gain,
// power-line frequency and whatever else its driver offers), read and set
// while the camera streams. The V4L2 backend asks the driver on a file
// descriptor of its own; tests use a fake that implements the same calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

// What a control means to the app. The automatic switches come in pairs with
// the manual value they decide over; everything else is Other.
enum class CameraControlRole : int32_t {
    Other = 0,
    AutoExposure,
    Exposure,
    AutoWhiteBalance,
    WhiteBalance,
    AutoFocus,
    Focus,
    AutoGain,
    Gain,
    PowerLineFrequency,
};

// "exposure", "auto-exposure", ...: the names used in camera-settings.json
// and printed by `clayvoxen cameras`.
const char* CameraControlRoleName(CameraControlRole role);
std::optional<CameraControlRole> CameraControlRoleFromName(const std::string& name);

enum class CameraControlKind : int32_t { Integer, Boolean, Menu };

struct CameraControlMenuItem {
    int32_t value = 0;
    std::string name;
};

struct CameraControlInfo {
    uint32_t id = 0;  // the backend's own id
    CameraControlRole role = CameraControlRole::Other;
    std::string name;  // the driver's, e.g. "Exposure Time, Absolute"
    CameraControlKind kind = CameraControlKind::Integer;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;
    int32_t defaultValue = 0;
    std::vector<CameraControlMenuItem> menu;  // the items the driver offers, for menus
    bool readOnly = false;
    // For an automatic switch: the value that turns the automatic off
    // (0 for a boolean, "manual mode" for an exposure menu); none when the
    // driver offers no manual mode.
    std::optional<int32_t> manualValue;

    // The nearest value the control accepts: within the range, on a step,
    // one of the menu's items.
    int32_t Nearest(int32_t value) const;
};

// The pairs that a lock holds: the automatic switch and its manual value.
struct CameraControlPair {
    CameraControlRole automatic;
    CameraControlRole manual;
};
inline constexpr CameraControlPair kLockablePairs[] = {
    {CameraControlRole::AutoExposure, CameraControlRole::Exposure},
    {CameraControlRole::AutoWhiteBalance, CameraControlRole::WhiteBalance},
    {CameraControlRole::AutoFocus, CameraControlRole::Focus},
    {CameraControlRole::AutoGain, CameraControlRole::Gain},
};

class CameraControls {
public:
    virtual ~CameraControls() = default;

    // Every control the camera offers, in the driver's order.
    virtual std::vector<CameraControlInfo> List() = 0;
    // The current value; none with the reason in `error`.
    virtual std::optional<int32_t> Get(uint32_t id, std::string& error) = 0;
    // False with the reason in `error` (a refused value, an unplugged camera).
    virtual bool Set(uint32_t id, int32_t value, std::string& error) = 0;
    // False once the device is gone: later calls are pointless.
    virtual bool connected() const = 0;
    // Who the camera is, stable across restarts and ports of the same
    // model on the same bus: "name@bus".
    virtual std::string identity() const = 0;

    // The control with `role`, if the camera has one.
    std::optional<CameraControlInfo> Find(CameraControlRole role);
};

// Opens the controls of a V4L2 node. None, with the reason in `error`, when
// the node cannot be opened or is not a V4L2 device.
std::unique_ptr<CameraControls> OpenV4l2CameraControls(const std::filesystem::path& node, std::string& error);

}  // namespace cvx
