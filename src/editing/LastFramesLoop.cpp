/*
 * Feeds strip frames to onShow on a timer. Play collects a short run and shows its first picture,
 * Update shows the next one whenever the period runs out, and Live ends the run by sending a null
 * frame. Flip shows one frame and leaves the run empty, so Update then does nothing.
 */
#include "editing/LastFramesLoop.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace cvx {

void LastFramesLoop::Play(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex, int fps) {
    const int at = std::clamp(insertIndex, 0, static_cast<int>(strip.size()));
    const int first = std::max(0, at - LOOP_FRAMES);
    // With insertIndex 10 this copies entries 4 to 9; with insertIndex 2, entries 0 and 1.
    m_loop.assign(strip.begin() + first, strip.begin() + at);
    std::erase(m_loop, nullptr);
    m_period = 1.0 / std::clamp(fps, 1, 12);
    m_next = 0;
    if (m_loop.empty()) {
        Live();
        return;
    }
    Show(m_loop[m_next++]);
    m_untilNext = m_period;
}

void LastFramesLoop::Flip(const std::vector<std::shared_ptr<Frame>>& strip, int insertIndex) {
    m_loop.clear();
    const int at = std::clamp(insertIndex, 0, static_cast<int>(strip.size()));
    if (at == 0 || !strip[static_cast<size_t>(at - 1)]) {
        Live();
        return;
    }
    Show(strip[static_cast<size_t>(at - 1)]);
}

void LastFramesLoop::Live() {
    m_loop.clear();
    const bool wasShowing = m_showing;
    m_showing = false;
    // Sent only if a frame was showing, so a repeated Live does not notify again.
    if (wasShowing && onShow) onShow(nullptr);
}

void LastFramesLoop::Show(const std::shared_ptr<Frame>& frame) {
    m_showing = true;
    if (onShow) onShow(frame);
}

void LastFramesLoop::Update() {
    if (m_loop.empty()) return;
    m_untilNext -= static_cast<double>(Time::unscaledDeltaTime());
    if (m_untilNext > 0) return;
    if (m_next >= m_loop.size()) {
        Live();
        return;
    }
    // One step a frame at most: a slow frame delays the loop, never skips one of its pictures.
    m_untilNext = std::max(0.0, m_untilNext + m_period);
    Show(m_loop[m_next++]);
}

void LastFramesLoop::OnDisable() { Live(); }

}  // namespace cvx
