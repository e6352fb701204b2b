/*
 * Stands in for camera hardware in tests by keeping control descriptions and current values in two
 * maps under the same ids. The constructor fills both, and Set is the guarded way to change a
 * value: it checks the connection, then refusals, then the automatic switch, before it stores and
 * logs the change. Tests arrange situations through SetValue, Refuse and UnplugAfter, and read the
 * outcome through value and log. A view forwards the same interface to a shared fake.
 */
#pragma once
// A webcam's controls as a typical USB camera offers them, kept in memory:
// an exposure menu (manual or aperture priority), white balance, focus and
// gain with their automatic switches, and the mains frequency. Like real
// drivers it refuses a manual value while its automatic switch is on.
#include <map>
#include <memory>
#include <set>

#include "platform/camera/CameraControls.h"

namespace cvx::test {

class FakeCameraControls : public CameraControls {
public:
    // Ids start at 1, which leaves 0 free to mean "no automatic switch" in ManualPartnerOf.
    enum Id : uint32_t { AutoExposure = 1, Exposure, AutoWhiteBalance, WhiteBalance, AutoFocus, Focus, Gain, Mains };

    // The last field of each description is manualValue, the setting at which a switch counts as
    // off; controls that are no switch have none. The second argument of Add is the current value.
    FakeCameraControls() {
        Add({AutoExposure, CameraControlRole::AutoExposure, "Auto Exposure", CameraControlKind::Menu, 0, 3, 1, 3,
             {{1, "Manual Mode"}, {3, "Aperture Priority Mode"}}, false, 1},
            3);
        Add({Exposure, CameraControlRole::Exposure, "Exposure Time, Absolute", CameraControlKind::Integer, 3, 2047, 1,
             250, {}, false, std::nullopt},
            156);
        Add({AutoWhiteBalance, CameraControlRole::AutoWhiteBalance, "White Balance, Automatic",
             CameraControlKind::Boolean, 0, 1, 1, 1, {}, false, 0},
            1);
        Add({WhiteBalance, CameraControlRole::WhiteBalance, "White Balance Temperature", CameraControlKind::Integer,
             2800, 6500, 10, 4600, {}, false, std::nullopt},
            4650);
        Add({AutoFocus, CameraControlRole::AutoFocus, "Focus, Automatic Continuous", CameraControlKind::Boolean, 0, 1,
             1, 1, {}, false, 0},
            1);
        Add({Focus, CameraControlRole::Focus, "Focus, Absolute", CameraControlKind::Integer, 0, 250, 5, 0, {}, false,
             std::nullopt},
            35);
        Add({Gain, CameraControlRole::Gain, "Gain", CameraControlKind::Integer, 0, 255, 1, 0, {}, false,
             std::nullopt},
            64);
        Add({Mains, CameraControlRole::PowerLineFrequency, "Power Line Frequency", CameraControlKind::Menu, 0, 2, 1, 2,
             {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}}, false, std::nullopt},
            2);
    }

    // The map yields ascending ids, so each switch is listed before the manual control it governs.
    std::vector<CameraControlInfo> List() override {
        std::vector<CameraControlInfo> list;
        if (!m_connected) return list;
        for (const auto& [id, c] : m_info) list.push_back(c);
        return list;
    }
    // An id that was never added makes at throw; it is not reported through error.
    std::optional<int32_t> Get(uint32_t id, std::string& error) override {
        if (!m_connected) return Gone(error), std::nullopt;
        return m_values.at(id);
    }
    // The value is not checked against range, step or menu. A test that sees 255 after asking for
    // 999 therefore knows that the caller clamped it.
    bool Set(uint32_t id, int32_t value, std::string& error) override {
        if (!m_connected) return Gone(error);
        if (m_refused.count(id)) return error = "Invalid argument", false;
        if (IsAutomatic(ManualPartnerOf(id))) return error = "Permission denied", false;
        m_values[id] = value;
        log.push_back({id, value});
        // Only accepted changes count down. After UnplugAfter(2) the second one still returns
        // true, and later calls find the camera gone. The initial -1 moves away from 0, so by
        // default the camera stays connected.
        if (--m_setsUntilUnplug == 0) m_connected = false;
        return true;
    }
    bool connected() const override { return m_connected; }
    std::string identity() const override { return "Fake Cam@usb-1"; }

    int32_t value(uint32_t id) const { return m_values.at(id); }
    // Bypasses the refusals, the log and the countdown, as when the driver itself moves a value in
    // automatic mode.
    void SetValue(uint32_t id, int32_t v) { m_values[id] = v; }
    void Refuse(uint32_t id) { m_refused.insert(id); }
    // The camera disappears after `sets` more successful changes.
    void UnplugAfter(int sets) { m_setsUntilUnplug = sets; }

    // Accepted changes in the order they were made; refused ones leave no trace.
    std::vector<std::pair<uint32_t, int32_t>> log;

private:
    void Add(CameraControlInfo info, int32_t value) {
        m_values[info.id] = value;
        m_info[info.id] = std::move(info);
    }
    // The automatic switch that decides over a manual control, or 0.
    static uint32_t ManualPartnerOf(uint32_t id) {
        switch (id) {
            case Exposure: return AutoExposure;
            case WhiteBalance: return AutoWhiteBalance;
            case Focus: return AutoFocus;
            default: return 0;
        }
    }
    // Anything but manualValue counts as automatic: AutoExposure at 3 differs from 1 and blocks
    // Exposure. Each id that ManualPartnerOf returns needs a manualValue, because it is
    // dereferenced unchecked.
    bool IsAutomatic(uint32_t autoId) const {
        if (!autoId) return false;
        return m_values.at(autoId) != *m_info.at(autoId).manualValue;
    }
    // Returns false so that Set can pass it straight on; Get discards it and returns nullopt.
    bool Gone(std::string& error) { return error = "the camera is gone (unplugged?)", false; }

    std::map<uint32_t, CameraControlInfo> m_info;
    std::map<uint32_t, int32_t> m_values;
    std::set<uint32_t> m_refused;
    bool m_connected = true;
    int m_setsUntilUnplug = -1;
};

// Hands code that owns its controls a view of a fake the test keeps; the
// fake lives as long as the last view.
class FakeCameraControlsView final : public CameraControls {
public:
    // The pointer must not be null, since every call goes through it. Views of one fake share its
    // values, log and connection.
    explicit FakeCameraControlsView(std::shared_ptr<FakeCameraControls> fake) : m_fake(std::move(fake)) {}
    std::vector<CameraControlInfo> List() override { return m_fake->List(); }
    std::optional<int32_t> Get(uint32_t id, std::string& e) override { return m_fake->Get(id, e); }
    bool Set(uint32_t id, int32_t v, std::string& e) override { return m_fake->Set(id, v, e); }
    bool connected() const override { return m_fake->connected(); }
    std::string identity() const override { return m_fake->identity(); }

private:
    std::shared_ptr<FakeCameraControls> m_fake;
};

}  // namespace cvx::test
