#pragma once
// Holds a webcam's automatic controls still while a film is shot. A camera
// that keeps adjusting exposure, white balance, focus and gain makes
// consecutive photos flicker as the light or the subject changes, so the
// first capture after the camera opens turns each automatic control off at
// the value it had reached. The user's own choices (keep a control
// automatic, or a value of their own) win over that; everything the lock
// changed is put back when the camera closes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/CameraControls.h"

namespace cvx {

// What the user chose for one control. Unset means "the lock decides".
struct CameraControlChoice {
    bool automatic = false;         // for an automatic switch: leave it on
    std::optional<int32_t> value;   // a value of the user's own
    friend bool operator==(const CameraControlChoice&, const CameraControlChoice&) = default;
};
using CameraControlChoices = std::map<CameraControlRole, CameraControlChoice>;

class CameraControlLock {
public:
    explicit CameraControlLock(CameraControls& controls) : m_controls(controls) {}
    ~CameraControlLock() = default;
    CameraControlLock(const CameraControlLock&) = delete;
    CameraControlLock& operator=(const CameraControlLock&) = delete;

    // Locks every pair the camera offers, as `choices` say: a pair chosen
    // automatic stays automatic; one with a value is switched to manual at
    // that value; the rest are switched to manual at their current value.
    // A power-line frequency with a chosen value is set. True when every
    // change took; a refused one is skipped, the rest go on, and
    // errors() says what happened.
    bool Lock(const CameraControlChoices& choices);
    // Applies one choice at once (the settings pop-up), remembering what to
    // put back. False when the camera refused it.
    bool Apply(CameraControlRole role, const CameraControlChoice& choice);
    // Puts back every value the lock or Apply changed, the last change
    // first, so manual values return before their automatic switch.
    void Restore();

    bool locked() const { return m_locked; }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    bool ApplyPair(const CameraControlPair& pair, const CameraControlChoice* choice,
                   const std::vector<CameraControlInfo>& controls);
    bool SetRemembering(const CameraControlInfo& control, int32_t value);
    const CameraControlInfo* FindIn(const std::vector<CameraControlInfo>& controls, CameraControlRole role) const;

    struct Saved {
        uint32_t id;
        std::string name;
        int32_t value;
    };
    CameraControls& m_controls;
    std::vector<Saved> m_saved;
    std::vector<std::string> m_errors;
    bool m_locked = false;
};

}  // namespace cvx
