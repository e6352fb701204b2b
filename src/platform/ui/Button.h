#pragma once
// A push button: `onClick` fires on a pointer click (pressed and released
// over it with the left button, no drag taking the press over) and on
// Return, Keypad Enter or Space while it is the selected object; never
// while it cannot be used.
#include "platform/ui/CallbackList.h"
#include "platform/ui/Selectable.h"

namespace cvx {

class Button : public Selectable, public IPointerClickHandler, public IKeyHandler {
public:
    CallbackList<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    void OnKey(KeyEventData& e) override;

private:
    void Press();
};

}  // namespace cvx
