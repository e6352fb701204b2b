#pragma once
// Whether a window frame needs drawing. An idle window must not redraw at
// the frame rate (under a software GL that is about a core): a frame is
// drawn only when what it would show changed (its fingerprint: every
// graphic's place, colour, picture and text) or when asked for (input, a
// resize, an exposed window). A change that comes with motion that means
// something (a tween running, a routine resumed) is drawn at once; any
// other change is decorative (drifting shapes, snow) and drawn at most
// 30 times a second.
#include <cstdint>

namespace cvx {

class RedrawGate {
public:
    static constexpr double kDecorativeInterval = 1.0 / 30.0;

    // The next frame is drawn whatever it shows.
    void Request() { m_requested = true; }
    // This frame's decision; `now` in seconds of real time.
    bool ShouldDraw(uint64_t fingerprint, bool motion, double now);

private:
    bool m_requested = true;  // the first frame is always drawn
    uint64_t m_lastFingerprint = 0;
    double m_lastDrawn = -1e9;
};

}  // namespace cvx
