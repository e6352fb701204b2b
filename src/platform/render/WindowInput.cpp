/*
 * Drains SDL's event queue and hands each event on: pointer, key and text events to the current
 * EventSystem, focus changes to the Engine, dropped files to FileDrop. The constructor and
 * destructor switch SDL's text input on and off around that work. Pump passes every queued event
 * to Handle, which converts positions to screen coordinates. Touches also go through
 * FingerPointer, whose slot table in m_fingers has to live across events so that a finger keeps
 * its pointer id from down to up.
 */
#include "platform/render/WindowInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/Screen.h"

namespace cvx {

namespace {

// The SDL masks cover the left and right key together, so either Shift sets KeyModShift.
uint32_t Modifiers(uint16_t mod) {
    uint32_t m = KeyModNone;
    if (mod & KMOD_SHIFT) m |= KeyModShift;
    if (mod & KMOD_CTRL) m |= KeyModCtrl;
    if (mod & KMOD_ALT) m |= KeyModAlt;
    if (mod & KMOD_GUI) m |= KeyModSuper;
    return m;
}

// Buttons other than right and middle, the side buttons included, count as left.
int MouseButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_RIGHT: return EventSystem::kMouseRight;
        case SDL_BUTTON_MIDDLE: return EventSystem::kMouseMiddle;
        default: return EventSystem::kMouseLeft;
    }
}

}  // namespace

WindowInput::WindowInput(RenderSurface& surface) : m_surface(surface) {
    // SDL sends SDL_TEXTINPUT only while text input is on; a surface without a window has nothing
    // to type into.
    if (surface.window()) SDL_StartTextInput();
}

WindowInput::~WindowInput() {
    // Reads the surface again, so the surface must outlive this object.
    if (m_surface.window()) SDL_StopTextInput();
}

// Handle stands before the && so that events queued after a quit are still handled; one false
// makes the result false for good.
bool WindowInput::Pump() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) open = Handle(e) && open;
    return open;
}

// Gives the finger's slot in m_fingers as its pointer id, with -1 marking a free slot. Fingers 70
// and 71 get ids 0 and 1; once 70 lifts, the next new finger takes 0 while 71 keeps 1. Without
// `add` an unknown finger gives -1.
int WindowInput::FingerPointer(int64_t fingerId, bool add) {
    auto it = std::find(m_fingers.begin(), m_fingers.end(), fingerId);
    if (it != m_fingers.end()) return static_cast<int>(it - m_fingers.begin());
    if (!add) return -1;
    // A free slot keeps pointer ids small while fingers come and go.
    it = std::find(m_fingers.begin(), m_fingers.end(), int64_t{-1});
    if (it != m_fingers.end()) {
        *it = fingerId;
        return static_cast<int>(it - m_fingers.begin());
    }
    m_fingers.push_back(fingerId);
    return static_cast<int>(m_fingers.size() - 1);
}

bool WindowInput::Handle(const SDL_Event& e) {
    EventSystem* events = EventSystem::current();
    // Window points to drawable pixels to screen coordinates (y up).
    auto toScreen = [this](float x, float y) {
        // With a ratio of 2, window point (100, 50) becomes pixel (200, 100) before the
        // conversion.
        const float ratio = m_surface.pixelRatio();
        return Screen::FromWindowPoint({x * ratio, y * ratio});
    };
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::Instance().SendApplicationFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Instance().SendApplicationFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && events) events->InjectPointerLeave();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!events || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                events->InjectPointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                          MouseButton(e.button.button));
            else
                events->InjectPointerUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                        MouseButton(e.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (!events || e.motion.which == SDL_TOUCH_MOUSEID) break;
            events->InjectPointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (!events || e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports its amounts with the opposite sign; this turns them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            events->InjectScroll(toScreen(static_cast<float>(x), static_cast<float>(y)),
                                 {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!events) break;
            // Finger positions are fractions of the window.
            const float px = e.tfinger.x * static_cast<float>(m_surface.width());
            // A fraction times the surface size needs no pixelRatio, unlike the mouse positions
            // above.
            const float py = e.tfinger.y * static_cast<float>(m_surface.height());
            const Vec2 at = Screen::FromWindowPoint({px, py});
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A move or lift of a finger whose press was not seen here is dropped.
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) events->InjectPointerDown(at, id);
            if (e.type == SDL_FINGERMOTION) events->InjectPointerMove(at, id);
            if (e.type == SDL_FINGERUP) {
                events->InjectPointerUp(at, id);
                // The slot is emptied, not erased: erasing would shift the ids of the fingers
                // still down.
                m_fingers[static_cast<size_t>(id)] = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
            if (events)
                events->InjectKey(SDL_GetKeyName(e.key.keysym.sym), Modifiers(e.key.keysym.mod), e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (events) events->InjectKeyUp(SDL_GetKeyName(e.key.keysym.sym), Modifiers(e.key.keysym.mod));
            break;
        case SDL_TEXTINPUT:
            if (events) events->InjectText(e.text.text);
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // SDL2 leaves freeing the name to the receiver, so it is copied first and freed
                // before the broadcast.
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                FileDrop::Broadcast(path);
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace cvx
