/*
 * Counts down in a coroutine that SetTrigger starts and stops, with ShowCount as the single place
 * that changes the shown number and its view.
 */
#include "sound/CountdownAnimator.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

void CountdownAnimator::SetTrigger(std::string_view trigger) {
    if (trigger == "Start") {
        // Stopping the old routine first keeps two countdowns from ticking together.
        StopCoroutine(m_routine);
        m_routine = StartCoroutine(CountdownCR());
    } else if (trigger == "Stop") {
        StopCoroutine(m_routine);
        ShowCount(0);
    }
}

Routine CountdownAnimator::CountdownCR() {
    for (int count = m_counts; count >= 1; --count) {
        ShowCount(count);
        if (onCountdownTick) onCountdownTick();
        co_await Seconds(static_cast<double>(m_countSeconds));
    }
    ShowCount(0);
    if (onCountdownDone) onCountdownDone();
}

void CountdownAnimator::ShowCount(int count) {
    m_current = count;
    Text* label = m_countLabel.get();
    GameObject* view = m_countView ? m_countView.get() : label ? &label->gameObject() : nullptr;
    if (view) view->SetActive(count > 0);
    // Past this line the label exists, so view does too.
    if (count <= 0 || !label) return;
    label->setText(std::to_string(count));
    if (auto* rt = view->GetComponent<RectTransform>()) {
        // A punch still running is ended and the scale reset, so each count pops from full size.
        UiTweening::Kill(*rt);
        rt->setLocalScale({1, 1});
        UiTweening::PunchScale(*rt, {0.35f, 0.35f}, 0.4f, 4, 0.5f);
    }
}

}  // namespace cvx
