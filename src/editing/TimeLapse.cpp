#include "editing/TimeLapse.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace cvx {

void TimeLapse::Begin(int intervalSeconds, std::function<void()> takePhoto) {
    m_interval = std::clamp(intervalSeconds, MIN_INTERVAL_SECONDS, MAX_INTERVAL_SECONDS);
    m_takePhoto = std::move(takePhoto);
    m_elapsed = 0;
    m_taken = 0;
    m_running = static_cast<bool>(m_takePhoto);
}

void TimeLapse::End() {
    m_running = false;
    m_elapsed = 0;
    m_takePhoto = nullptr;
}

float TimeLapse::progress() const {
    if (!m_running) return 0;
    return static_cast<float>(std::clamp(m_elapsed / m_interval, 0.0, 1.0));
}

double TimeLapse::secondsToNextPhoto() const { return m_running ? std::max(0.0, m_interval - m_elapsed) : 0.0; }

void TimeLapse::Update() {
    if (!m_running) return;
    m_elapsed += static_cast<double>(Time::unscaledDeltaTime());
    if (m_elapsed < m_interval) return;
    // A late frame takes one photo, not a burst to catch up.
    m_elapsed = std::fmod(m_elapsed, static_cast<double>(m_interval));
    ++m_taken;
    // The photo may end the time-lapse (a full disk, leaving the screen): keep a copy.
    auto takePhoto = m_takePhoto;
    takePhoto();
}

void TimeLapse::OnDisable() { End(); }

}  // namespace cvx
