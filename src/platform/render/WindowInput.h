#pragma once
// The window's input, turned into the event system's pointer and key input
// and the engine's focus and quit: mouse buttons, wheel and touches (each
// finger a pointer of its own; SDL's mouse copies of touches are ignored so
// a tap is not seen twice), keys by SDL's names ("Escape", "Return", "A")
// with modifiers, and typed text. Positions are scaled from window points
// to drawable pixels, so HiDPI screens hit where the pointer is.
#include <cstdint>
#include <vector>

union SDL_Event;

namespace cvx {

class RenderSurface;

class WindowInput {
public:
    explicit WindowInput(RenderSurface& surface);
    ~WindowInput();

    // Handles everything queued; false once the window was asked to close.
    bool Pump();
    // The events Pump has handled so far (any of them may change the picture).
    uint64_t eventCount() const { return m_events; }
    // One event (the tests feed synthetic ones); false for a quit request.
    bool Handle(const SDL_Event& e);

private:
    int FingerPointer(int64_t fingerId, bool add);

    RenderSurface& m_surface;
    std::vector<int64_t> m_fingers;  // index = pointer id
    uint64_t m_events = 0;
};

}  // namespace cvx
