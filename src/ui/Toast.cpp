/*
 * One countdown, restarted by Show at 2.3 seconds, drives both the fade and the switching off.
 */
#include "ui/Toast.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace cvx {

void Toast::Show(const std::string& text) {
    if (m_text) m_text->setText(text);
    m_left = kShownSeconds + kFadeSeconds;
    if (m_group) {
        m_group->setAlpha(1);
        m_group->setBlocksRaycasts(false);
    }
    gameObject().SetActive(true);
}

const std::string& Toast::text() const {
    static const std::string none;
    return m_text ? m_text->text() : none;
}

void Toast::Update() {
    m_left -= static_cast<float>(Time::deltaTime());
    // Above kFadeSeconds the clamp holds alpha at 1; with 0.15 seconds left it is 0.5.
    if (m_group) m_group->setAlpha(std::clamp(m_left / kFadeSeconds, 0.0f, 1.0f));
    if (m_left <= 0) gameObject().SetActive(false);
}

}  // namespace cvx
