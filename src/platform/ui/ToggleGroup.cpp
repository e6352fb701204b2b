/*
 * Enforces the one-on rule over a list of toggles kept in joining order. The group changes its
 * members by writing their state directly in NotifyToggleOn or by calling their setters, and a
 * repair step brings the list back in line when the rule tightens. Entries are references that can
 * turn null, so each walk tests them before use.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace cvx {

void ToggleGroup::setAllowSwitchOff(bool value) {
    // Only forbidding needs a repair: allowing switch-off leaves any existing state valid.
    m_allowSwitchOff = value;
    if (!value) EnsureValidState();
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Joining twice keeps the first place in the order, which decides who wins in
    // EnsureValidState.
    for (const auto& t : m_toggles)
        if (t.get() == &toggle) return;
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Index by index: a listener may make toggles join or leave.
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        Toggle* t = m_toggles[i].get();
        if (!t || t == &toggle || !t->isOn()) continue;
        // The field is written directly, not through Toggle::Set, and the graphic is refreshed
        // before the listener runs, so the listener sees a finished change.
        t->m_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

// A toggle that is on but inactive or disabled does not count here.
bool ToggleGroup::AnyOtherOn(const Toggle& except) const {
    return std::ranges::any_of(m_toggles, [&](const Ref<Toggle>& t) {
        return t && t.get() != &except && t->isOn() && t->isActiveAndEnabled();
    });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles)
        if (t && t->isOn() && t->isActiveAndEnabled()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : m_toggles)
        if (t && t->isOn() && t->isActiveAndEnabled()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = m_allowSwitchOff;
    m_allowSwitchOff = true;
    for (size_t i = 0; i < m_toggles.size(); ++i)
        if (Toggle* t = m_toggles[i].get()) t->Set(false, sendCallback);
    // Restored by plain assignment: setAllowSwitchOff(false) would run EnsureValidState and turn a
    // toggle on again.
    m_allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    if (!isActiveAndEnabled()) return;
    Toggle* first = GetFirstActiveToggle();
    if (!first) {
        if (m_allowSwitchOff) return;
        for (size_t i = 0; i < m_toggles.size(); ++i)
            if (Toggle* t = m_toggles[i].get(); t && t->isActiveAndEnabled()) {
                t->setIsOn(true);
                return;
            }
        return;
    }
    // Inactive toggles are skipped when choosing but not when switching off: with A on but
    // inactive and B and C on, B stays on while A and C go off.
    NotifyToggleOn(*first);
}

}  // namespace cvx
