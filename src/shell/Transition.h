#pragma once
// The full-screen overlay that covers every change of scene, so the user
// never sees a half-built screen. It lives above all scenes and catches
// touches only while it is shown: its canvas is off outside a change.
#include <cstdint>

#include "foundation/Singleton.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace cvx {

class Transition : public Singleton<Transition> {
public:
    // Fades the overlay in over `duration` seconds, always from transparent.
    // The fade runs on game time; the routine ends after `duration` seconds
    // of real time, so a slowed game clock does not stretch a scene change.
    Routine Show(float duration);
    // Fades the overlay out, then switches its canvas off.
    Routine Hide(float duration);

    // Configured by the layout.
    Ref<CanvasGroup> m_group;
    Ref<Canvas> m_canvas;
    Ref<RectTransform> m_logo;

protected:
    void Awake() override;

private:
    uint64_t m_change = 0;  // counts Show and Hide calls
};

}  // namespace cvx
