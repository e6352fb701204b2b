#pragma once
// A button that also reports press and release (hold to record). Down is
// raised only while the button can be used; a press whose down was raised
// always gets its up, so whatever the down started is stopped.
#include <functional>

#include "platform/core/MulticastEvent.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/ImageButton.h"

namespace cvx {

class PointerDownUpImageButton : public ImageButton, public IPointerDownHandler, public IPointerUpHandler {
public:
    MulticastEvent<> m_OnButtonDown;
    MulticastEvent<> m_OnButtonUp;

    // Adds the handlers; earlier ones stay.
    void Configure(std::function<void()> onDown, std::function<void()> onUp);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    bool m_downRaised = false;
};

}  // namespace cvx
