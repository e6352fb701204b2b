#pragma once
// An on/off switch: a click (or Return, Keypad Enter, Space while selected)
// flips `isOn`; `graphic` (a check mark) is drawn only while on.
// `onValueChanged` fires with the new state whenever it changes, unless
// set through SetIsOnWithoutNotify.
//
// In an active group (ToggleGroup) at most one toggle is on: turning one on
// turns the others off first (each notified); one that is on cannot be
// turned off unless the group allows switching off.
#include "platform/engine/Ref.h"
#include "platform/ui/CallbackList.h"
#include "platform/ui/Selectable.h"

namespace cvx {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public IKeyHandler {
public:
    ~Toggle() override;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* graphic() const { return m_graphic.get(); }
    void setGraphic(Graphic* graphic);
    ToggleGroup* group() const;
    // Joins the group (none: leaves it); a toggle that is on turns the
    // group's others off.
    void setGroup(ToggleGroup* group);

    CallbackList<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void OnKey(KeyEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    // The group, when it and this toggle are active.
    ToggleGroup* ActiveGroup() const;

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    Ref<ToggleGroup> m_group;
};

}  // namespace cvx
