// The V4L2 backend of the camera controls: VIDIOC_QUERYCTRL walks the
// controls, VIDIOC_QUERYMENU their menu items, VIDIOC_G_CTRL and
// VIDIOC_S_CTRL read and set one. It uses its own descriptor, which V4L2
// allows beside the one that streams.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/camera/CameraControls.h"
#include "platform/camera/V4l2Calls.h"

namespace cvx {

namespace {

// An id not named here is still listed, as Other; Describe uses the role to pick the value that
// means manual.
CameraControlRole RoleOf(uint32_t id) {
    switch (id) {
        case V4L2_CID_EXPOSURE_AUTO: return CameraControlRole::AutoExposure;
        case V4L2_CID_EXPOSURE_ABSOLUTE: return CameraControlRole::Exposure;
        case V4L2_CID_AUTO_WHITE_BALANCE: return CameraControlRole::AutoWhiteBalance;
        case V4L2_CID_WHITE_BALANCE_TEMPERATURE: return CameraControlRole::WhiteBalance;
        case V4L2_CID_FOCUS_AUTO: return CameraControlRole::AutoFocus;
        case V4L2_CID_FOCUS_ABSOLUTE: return CameraControlRole::Focus;
        case V4L2_CID_AUTOGAIN: return CameraControlRole::AutoGain;
        case V4L2_CID_GAIN: return CameraControlRole::Gain;
        case V4L2_CID_POWER_LINE_FREQUENCY: return CameraControlRole::PowerLineFrequency;
        default: return CameraControlRole::Other;
    }
}

// These errors count as losing the device, not as one failed request: List and Fail clear
// m_connected on them, so an EIO on a single control is enough.
bool DeviceGone(int err) { return err == ENODEV || err == ENXIO || err == EIO; }

class V4l2CameraControls final : public CameraControls {
public:
    // Takes over `fd`; the destructor closes it, so the caller must not.
    V4l2CameraControls(int fd, std::string identity) : m_fd(fd), m_identity(std::move(identity)) {}
    ~V4l2CameraControls() override { ::close(m_fd); }

    std::vector<CameraControlInfo> List() override {
        std::vector<CameraControlInfo> controls;
        v4l2_queryctrl q{};
        // With this flag the driver answers with the first control whose id is above the given one
        // and writes that id back into q; starting from zero yields the lowest.
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        // Bounded, so that a driver that repeats an id cannot loop for ever.
        for (int guard = 0; guard < 1024 && v4l2::Ioctl(m_fd, VIDIOC_QUERYCTRL, &q) == 0; ++guard) {
            const uint32_t id = q.id;
            // Buttons, strings, 64-bit and other types are left out; Get and Set carry one 32-bit
            // value.
            if (!(q.flags & V4L2_CTRL_FLAG_DISABLED) &&
                (q.type == V4L2_CTRL_TYPE_INTEGER || q.type == V4L2_CTRL_TYPE_BOOLEAN || q.type == V4L2_CTRL_TYPE_MENU))
                controls.push_back(Describe(q));
            q = v4l2_queryctrl{};
            // The search goes on from the last id, which is why it is saved before q is cleared.
            q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        }
        // EINVAL is the ordinary end of the walk. Controls gathered before the device was lost are
        // still returned, so the loss shows only in connected().
        if (errno != EINVAL && DeviceGone(errno)) m_connected = false;
        return controls;
    }

    std::optional<int32_t> Get(uint32_t id, std::string& error) override {
        v4l2_control c{};
        c.id = id;
        if (v4l2::Ioctl(m_fd, VIDIOC_G_CTRL, &c) != 0) {
            Fail(error, "reading");
            return std::nullopt;
        }
        return c.value;
    }

    bool Set(uint32_t id, int32_t value, std::string& error) override {
        v4l2_control c{};
        c.id = id;
        c.value = value;
        // The range is not checked here. A driver may adjust an out-of-range value or refuse it
        // with ERANGE, so true means accepted, not that exactly `value` is in force.
        if (v4l2::Ioctl(m_fd, VIDIOC_S_CTRL, &c) != 0) {
            Fail(error, "setting");
            return false;
        }
        return true;
    }

    bool connected() const override { return m_connected; }
    std::string identity() const override { return m_identity; }

private:
    CameraControlInfo Describe(const v4l2_queryctrl& q) {
        CameraControlInfo info;
        info.id = q.id;
        info.role = RoleOf(q.id);
        info.name = v4l2::FixedText(q.name, sizeof q.name);
        info.kind = q.type == V4L2_CTRL_TYPE_BOOLEAN ? CameraControlKind::Boolean
                    : q.type == V4L2_CTRL_TYPE_MENU  ? CameraControlKind::Menu
                                                     : CameraControlKind::Integer;
        info.minimum = q.minimum;
        info.maximum = q.maximum;
        info.step = q.step > 0 ? q.step : 1;
        info.defaultValue = q.default_value;
        // GRABBED is a passing state, so this answer holds for the moment of the listing.
        info.readOnly = (q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED)) != 0;
        if (info.kind == CameraControlKind::Menu) {
            // At most 64 indexes are asked: a range of 0 to 200 stops after 63.
            for (int32_t i = q.minimum; i <= q.maximum && i - q.minimum < 64; ++i) {
                v4l2_querymenu m{};
                m.id = q.id;
                m.index = static_cast<uint32_t>(i);
                // Menus may have holes: an index the driver refuses is not offered.
                if (v4l2::Ioctl(m_fd, VIDIOC_QUERYMENU, &m) == 0)
                    info.menu.push_back({i, v4l2::FixedText(m.name, sizeof m.name)});
            }
        }
        // Auto exposure is a menu, so manual must be among the items offered. With a range of 0 to
        // 3 where the driver accepts only 1 and 3, the menu holds 1 and 3, and manualValue becomes
        // 1, V4L2_EXPOSURE_MANUAL. The other automatic controls are switches, where 0 is manual.
        if (info.role == CameraControlRole::AutoExposure) {
            for (const auto& item : info.menu)
                if (item.value == V4L2_EXPOSURE_MANUAL) info.manualValue = item.value;
        } else if (info.role == CameraControlRole::AutoWhiteBalance || info.role == CameraControlRole::AutoFocus ||
                   info.role == CameraControlRole::AutoGain) {
            info.manualValue = 0;
        }
        return info;
    }

    void Fail(std::string& error, const char* what) {
        // Copied first, as the string work below may overwrite errno; call this right after the
        // failed Ioctl.
        const int err = errno;
        if (DeviceGone(err)) {
            m_connected = false;
            error = "the camera is gone (unplugged?)";
        } else {
            error = std::string(what) + " the control failed: " + std::strerror(err);
        }
    }

    int m_fd;
    std::string m_identity;
    // Nothing sets it back to true, so a camera plugged in again needs a new object.
    bool m_connected = true;
};

}  // namespace

std::unique_ptr<CameraControls> OpenV4l2CameraControls(const std::filesystem::path& node, std::string& error) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = node.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    v4l2_capability cap{};
    if (v4l2::Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) {
        error = node.string() + ": not a V4L2 device";
        ::close(fd);
        return nullptr;
    }
    // Card "Cam" on bus "usb-1" gives "Cam@usb-1", which tells apart two cameras of one model on
    // different ports.
    std::string identity = v4l2::FixedText(cap.card, sizeof cap.card) + "@" +
                           v4l2::FixedText(cap.bus_info, sizeof cap.bus_info);
    return std::make_unique<V4l2CameraControls>(fd, std::move(identity));
}

}  // namespace cvx
