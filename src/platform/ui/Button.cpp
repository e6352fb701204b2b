/*
 * Turns left clicks and fresh submit-key presses into `onClick`, both through `Press`, which
 * checks `MayReact`.
 */
#include "platform/ui/Button.h"

#include "platform/ui/KeyNames.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

void Button::Press() {
    if (MayReact()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) Press();
}

void Button::OnKey(KeyEventData& e) {
    // `MayReact` is tested before `Use`, so a button that cannot react leaves the key event
    // unused.
    if (e.repeat || !KeyNames::IsSubmit(e.key) || !MayReact()) return;
    e.Use();
    Press();
}

}  // namespace cvx
