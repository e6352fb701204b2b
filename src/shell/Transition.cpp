#include "shell/Transition.h"

#include "platform/ui/UiTweening.h"

namespace cvx {

void Transition::Awake() {
    Singleton<Transition>::Awake();
    if (m_canvas) m_canvas->setEnabled(false);
}

Routine Transition::Show(float duration) {
    ++m_change;
    if (m_group) {
        UiTweening::Kill(*m_group);  // a Hide still running must not fight the new fade
        m_group->setAlpha(0.0f);
    }
    if (m_canvas) m_canvas->setEnabled(true);
    if (m_group) UiTweening::Fade(*m_group, 1.0f, duration);
    co_await RealSeconds(duration);
}

Routine Transition::Hide(float duration) {
    const uint64_t change = ++m_change;
    if (m_group) {
        UiTweening::Kill(*m_group);
        UiTweening::Fade(*m_group, 0.0f, duration);
    }
    co_await RealSeconds(duration);
    // A change begun meanwhile owns the overlay now: leave it showing.
    if (m_canvas && change == m_change) m_canvas->setEnabled(false);
}

}  // namespace cvx
