#pragma once
// The event system: one per app. The window layer injects pointer and key
// input; the events are dispatched at the frame's input stage, in the order
// they came. Positions are screen pixels, origin lower-left (Screen.h).
//
// Pointer rules:
// - Every pointer event ray-casts all UI under the pointer (Raycaster.h);
//   the front hit is the object under the pointer.
// - Each event goes to the nearest object up the hierarchy from that hit
//   that handles its kind; press, click and drag handlers are looked up
//   separately when the press begins.
// - Enter and exit follow the object under the pointer: on a change, the
//   objects left (up to the common parent) hear exit, the new ones enter.
//   The mouse hovers between presses; a touch hovers only while it is down.
//   The hover is worked out at pointer events only: UI that moves under a
//   still pointer changes it at the next event.
// - A press keeps its handlers until release, wherever the pointer goes.
// - Moving past the drag threshold (pixelDragThreshold × dpi / 96 from the
//   press position) begins a drag on the drag handler; if that is not the
//   press handler, the press handler gets pointer up at once and no click
//   follows. Then every move is a drag event.
// - On release: pointer up to the press handler; a click to the click
//   handler if the object under the pointer resolves to the same click
//   handler and no drag took the press over; if dragging, drop on the
//   nearest drop handler under the pointer, then end drag.
// - Handlers are held by weak references: one destroyed during a press
//   simply hears nothing more.
//
// Selection: a press first clears the selection unless the object pressed
// (or the nearest one above it that handles selection) is the selected one,
// so a press on a plain image or on nothing takes the focus away from a
// text field before anything else hears the press; widgets then select
// themselves on pointer down. Changing the selection tells the old object
// (deselect) before the new one (select).
//
// Keys go to the selected object's key handlers; Escape, unless a handler
// used it, is the back key (BackKey.h). Key repeats of a held key reach the
// handlers marked as repeats (text fields use them, buttons ignore them)
// and are never the back key. Any other key
// nobody used goes to the screens' shortcuts (UnusedKeys.h), and every
// release to their release listeners.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIBehaviour.h"

namespace cvx {

class EventSystem : public UIBehaviour {
public:
    // Mouse buttons are pointers of their own; touches count from 0.
    static constexpr int kMouseLeft = -1;
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;

    EventSystem();
    ~EventSystem() override;

    // The enabled event system (the last one enabled), or null.
    static EventSystem* current() { return s_current; }

    void InjectPointerDown(Vec2 screenPosition, int pointerId = kMouseLeft);
    // A mouse move moves all mouse buttons.
    void InjectPointerMove(Vec2 screenPosition, int pointerId = kMouseLeft);
    void InjectPointerUp(Vec2 screenPosition, int pointerId = kMouseLeft);
    // The pointer left the window: whatever it hovered hears exit.
    void InjectPointerLeave(int pointerId = kMouseLeft);
    void InjectScroll(Vec2 screenPosition, Vec2 delta, int pointerId = kMouseLeft);
    void InjectKey(std::string key, uint32_t modifiers = KeyModNone, bool repeat = false);
    void InjectKeyUp(std::string key, uint32_t modifiers = KeyModNone);
    void InjectText(std::string text);

    float pixelDragThreshold() const { return m_pixelDragThreshold; }
    void setPixelDragThreshold(float pixels) { m_pixelDragThreshold = pixels < 0 ? 0 : pixels; }
    // The threshold on this screen.
    float dragThresholdPixels() const;

    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    // A change asked for from a select or deselect handler is ignored
    // (logged): the selection would otherwise flip under the handlers.
    void SetSelectedGameObject(GameObject* object);

    // Every graphic under the event's pointer, front to back, into `out`.
    static void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out);
    bool IsPointerOverGameObject(int pointerId = kMouseLeft) const;
    // The state of a pointer that has been seen, or null.
    PointerEventData* pointerData(int pointerId) const;

    // The input stage: dispatches what was injected since the last frame.
    void ProcessInput();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Input {
        enum class Kind { Down, Move, Up, Leave, Scroll, Key, KeyUp, Text } kind;
        Vec2 position;
        Vec2 delta;
        int pointerId = kMouseLeft;
        uint32_t modifiers = 0;
        std::string text;
        bool repeat = false;
    };
    void Dispatch(const Input& in);
    PointerEventData& State(int pointerId);
    // The front hit at a point, into the pointer's current ray cast.
    GameObject* CastAt(PointerEventData& e, Vec2 position);
    void Press(PointerEventData& e, GameObject* hit);
    void Release(PointerEventData& e, GameObject* hit);
    void Drag(PointerEventData& e);
    void SendMove(PointerEventData& e);
    // Another mouse button's state takes the position of the one that moved.
    static void Follow(PointerEventData& follower, const PointerEventData& leader);
    void UpdateHover(PointerEventData& e, GameObject* newEnter);

    std::vector<Input> m_queue;
    std::vector<Input> m_processing;
    std::vector<std::shared_ptr<PointerEventData>> m_pointers;
    std::vector<RaycastResult> m_hits;
    Ref<GameObject> m_selected;
    bool m_changingSelection = false;
    float m_pixelDragThreshold = 10;
    Engine::HookId m_hook = 0;

    static EventSystem* s_current;
};

}  // namespace cvx
