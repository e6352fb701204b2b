/*
 * Decides whether a frame is drawn, from a pending request, the fingerprint and the time since the
 * last drawn frame.
 */
#include "platform/render/RedrawGate.h"

namespace cvx {

bool RedrawGate::ShouldDraw(uint64_t fingerprint, bool motion, double now) {
    const bool changed = fingerprint != m_lastFingerprint;
    bool draw = m_requested || (changed && (motion || now - m_lastDrawn >= kDecorativeInterval - 1e-6));
    // Nothing is stored on a skip, so a change held back still counts as changed next time.
    if (!draw) return false;
    m_requested = false;
    m_lastFingerprint = fingerprint;
    m_lastDrawn = now;
    return true;
}

}  // namespace cvx
