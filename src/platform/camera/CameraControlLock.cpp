/*
 * Switches a camera's automatic controls to manual and undoes that later. Lock and Apply list the
 * controls and pass each automatic/manual pair to ApplyPair, which makes its changes through
 * SetRemembering; that notes a control's old value at its first change. Restore writes the noted
 * values back and forgets them, so the next Lock starts afresh. Lock and Apply clear the error
 * list when they begin, while Restore adds to it.
 */
#include "platform/camera/CameraControlLock.h"

#include <algorithm>
#include <map>

namespace cvx {

// The result points into `controls` and lives only as long as that vector; null means the camera
// has no control with this role.
const CameraControlInfo* CameraControlLock::FindIn(const std::vector<CameraControlInfo>& controls,
                                                   CameraControlRole role) const {
    for (const auto& c : controls)
        if (c.role == role) return &c;
    return nullptr;
}

bool CameraControlLock::SetRemembering(const CameraControlInfo& control, int32_t value) {
    std::string error;
    const auto before = m_controls.Get(control.id, error);
    if (!before) {
        m_errors.push_back(control.name + ": " + error);
        return false;
    }
    // Nothing is written or remembered here, so Restore will not touch a control that already had
    // the wanted value.
    if (*before == value) return true;
    if (!m_controls.Set(control.id, value, error)) {
        m_errors.push_back(control.name + ": " + error);
        return false;
    }
    // Only the first change of a control is remembered: that is the value to restore.
    const bool known = std::any_of(m_saved.begin(), m_saved.end(), [&](const Saved& s) { return s.id == control.id; });
    // Reached only after Set succeeded, so a refused change leaves nothing to restore. A control
    // moved from 100 to 150 and then to 200 stays saved as 100.
    if (!known) m_saved.push_back({control.id, control.name, *before});
    return true;
}

bool CameraControlLock::ApplyPair(const CameraControlPair& pair, const CameraControlChoice* choice,
                                  const std::vector<CameraControlInfo>& controls) {
    const CameraControlInfo* automatic = FindIn(controls, pair.automatic);
    const CameraControlInfo* manual = FindIn(controls, pair.manual);
    if (!automatic || automatic->readOnly || !automatic->manualValue) {
        // No switch to turn off: a chosen value can still be set directly.
        if (manual && !manual->readOnly && choice && choice->value)
            return SetRemembering(*manual, manual->Nearest(*choice->value));
        // A pair with nothing to lock counts as success, so it does not make Lock report a
        // failure.
        return true;
    }
    // Automatic wins when the choice also carries a value.
    if (choice && choice->automatic) {
        // Back to the automatic mode the camera had, else its first one.
        auto saved = std::find_if(m_saved.begin(), m_saved.end(), [&](const Saved& s) { return s.id == automatic->id; });
        if (saved != m_saved.end()) return SetRemembering(*automatic, saved->value);
        std::string error;
        const auto mode = m_controls.Get(automatic->id, error);
        // Any mode other than the manual one is already automatic and is left as it is.
        if (mode && *mode != *automatic->manualValue) return true;
        if (automatic->kind == CameraControlKind::Boolean) return SetRemembering(*automatic, 1);
        // A menu switch has no single "on" value: with manual value 1 and items 1 and 3, this
        // picks 3.
        for (const auto& item : automatic->menu)
            if (item.value != *automatic->manualValue) return SetRemembering(*automatic, item.value);
        return true;
    }
    std::string error;
    std::optional<int32_t> hold;
    if (manual && !manual->readOnly) {
        // Read before the switch: some drivers reset the manual value to
        // their default when automatic goes off.
        hold = (choice && choice->value) ? std::optional(manual->Nearest(*choice->value)) : m_controls.Get(manual->id, error);
        // Gives up before the switch is touched: the control stays automatic and is not frozen at
        // an unknown value.
        if (!hold) {
            m_errors.push_back(manual->name + ": " + error);
            return false;
        }
    }
    // The switch goes first, because a manual value can be refused while automatic is on. Without
    // a writable manual control, only the switch changes.
    bool ok = SetRemembering(*automatic, *automatic->manualValue);
    if (ok && hold) ok = SetRemembering(*manual, *hold);
    return ok;
}

bool CameraControlLock::Lock(const CameraControlChoices& choices) {
    m_errors.clear();
    if (!m_controls.connected()) {
        m_errors.push_back("the camera is gone (unplugged?)");
        return false;
    }
    const auto controls = m_controls.List();
    bool ok = true;
    for (const auto& pair : kLockablePairs) {
        auto it = choices.find(pair.automatic);
        // The manual role's choice counts only when the automatic role has none; the two are not
        // merged.
        if (it == choices.end()) it = choices.find(pair.manual);
        // ApplyPair stands left of && so that it still runs after an earlier pair has failed.
        ok = ApplyPair(pair, it == choices.end() ? nullptr : &it->second, controls) && ok;
        if (!m_controls.connected()) return false;
    }
    if (auto it = choices.find(CameraControlRole::PowerLineFrequency); it != choices.end() && it->second.value) {
        if (const auto* mains = FindIn(controls, CameraControlRole::PowerLineFrequency); mains && !mains->readOnly)
            ok = SetRemembering(*mains, mains->Nearest(*it->second.value)) && ok;
    }
    // Set even when some controls refused, since others may have changed and need Restore.
    m_locked = true;
    return ok;
}

// Either role of a pair leads to the whole pair. For a control outside the pairs only the value
// counts, and a choice without one returns false. m_locked stays as it was, but the changes are
// remembered for Restore.
bool CameraControlLock::Apply(CameraControlRole role, const CameraControlChoice& choice) {
    m_errors.clear();
    const auto controls = m_controls.List();
    for (const auto& pair : kLockablePairs)
        if (pair.automatic == role || pair.manual == role) return ApplyPair(pair, &choice, controls);
    const auto* control = FindIn(controls, role);
    if (!control || control->readOnly || !choice.value) return false;
    return SetRemembering(*control, control->Nearest(*choice.value));
}

void CameraControlLock::Restore() {
    if (m_controls.connected() && !m_saved.empty()) {
        // Drivers refuse a manual value while its automatic switch is on, and
        // the pop-up may have turned one back on: switches go to manual
        // first, then the manual values are restored, then the switches.
        std::map<uint32_t, int32_t> manualMode;
        // Controls with a manual value are the switches; the passes below use this map to tell
        // them from plain values.
        for (const auto& c : m_controls.List())
            if (c.manualValue) manualMode[c.id] = *c.manualValue;
        auto set = [&](uint32_t id, const std::string& name, int32_t value) {
            std::string error;
            if (m_controls.Set(id, value, error)) return true;
            m_errors.push_back(name + ": " + error);
            // A refusal is noted and the rest go on; only a lost camera stops the passes.
            return m_controls.connected();
        };
        // Example: switch 1 was saved as 3 and has manual value 1, and control 2 was saved as 250.
        // The passes set 1 to 1, then 2 to 250, then 1 back to 3.
        bool alive = true;
        for (const auto& s : m_saved)
            if (alive && manualMode.count(s.id)) alive = set(s.id, s.name, manualMode[s.id]);
        for (auto it = m_saved.rbegin(); alive && it != m_saved.rend(); ++it)
            if (!manualMode.count(it->id)) alive = set(it->id, it->name, it->value);
        for (auto it = m_saved.rbegin(); alive && it != m_saved.rend(); ++it)
            if (manualMode.count(it->id)) alive = set(it->id, it->name, it->value);
    }
    // Cleared even when the camera is gone, so old values are not written to it after a later
    // Lock.
    m_saved.clear();
    m_locked = false;
}

}  // namespace cvx
