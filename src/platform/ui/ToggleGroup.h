#pragma once
// Keeps at most one of its toggles on (Toggle::setGroup joins one). Without
// `allowSwitchOff` exactly one stays on: at start the first is turned on if
// none is, and the one that is on cannot be clicked off.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class Toggle;

class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void setAllowSwitchOff(bool value);

    // `toggle` went on: every other toggle of the group goes off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The active toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Every toggle off, also without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);
    // One on (the first) when switching off is not allowed and none is;
    // only the first of several on stays on.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

protected:
    void Start() override { EnsureValidState(); }

private:
    bool AnyOtherOn(const Toggle& except) const;
    friend class Toggle;

    bool m_allowSwitchOff = false;
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace cvx
