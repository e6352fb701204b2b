/*
 * Switches between on and off by click or submit key, keeping the graphic and the group in step.
 * Clicks, keys and both setters end in Set, which may be refused by the active group, then stores
 * the state, has the group turn the others off, and last updates the graphic and calls listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/KeyNames.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ToggleGroup.h"

namespace cvx {

Toggle::~Toggle() {
    if (ToggleGroup* g = m_group.get()) g->UnregisterToggle(*this);
}

void Toggle::setGraphic(Graphic* graphic) {
    m_graphic = graphic;
    ShowGraphic();
}

ToggleGroup* Toggle::group() const { return m_group.get(); }

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->UnregisterToggle(*this);
    m_group = group;
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (m_isOn) group->NotifyToggleOn(*this);
}

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = m_group.get();
    return g && g->isActiveAndEnabled() && isActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) return;
    ToggleGroup* g = ActiveGroup();
    // With A the only one on and switching off not allowed, Set(false) on A ends here without a
    // callback.
    if (!value && g && !g->allowSwitchOff() && !g->AnyOtherOn(*this)) return;  // the group keeps one on
    m_isOn = value;
    // Turning the others off can run their listeners, and one may destroy this toggle, so self is
    // checked before members are touched again.
    const Ref<Toggle> self(this);
    if (value && g) g->NotifyToggleOn(*this, notify);
    if (!self) return;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_graphic.get()) g->setEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left && MayReact()) setIsOn(!m_isOn);
}

void Toggle::OnKey(KeyEventData& e) {
    if (e.repeat || !KeyNames::IsSubmit(e.key) || !MayReact()) return;
    e.Use();
    setIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.get()) g->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

}  // namespace cvx
