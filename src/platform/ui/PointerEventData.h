#pragma once
// The state of one pointer as the event system sees it. The event system
// keeps one object per pointer and updates it with every event, so a
// handler that wants to read later positions (a drag followed frame by
// frame) keeps it through shared_from_this().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RaycastResult.h"

namespace cvx {

enum class PointerButton { Left, Right, Middle };

class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
public:
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vec2 position;       // screen pixels, origin lower-left
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where the current press began
    Vec2 scrollDelta;    // scroll events only

    Ref<GameObject> pointerEnter;     // the object under the pointer (the hit)
    std::vector<Ref<GameObject>> hovered;  // it and its parents that heard enter
    Ref<GameObject> pointerPress;     // gets pointer up; none once a drag took over
    Ref<GameObject> rawPointerPress;  // the object hit at press
    Ref<GameObject> pointerClick;     // the click handler chosen at press
    Ref<GameObject> pointerDrag;      // the drag handler chosen at press
    Ref<GameObject> lastPress;        // the target of the previous press (click counts)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool pressed = false;           // a press is in progress
    bool dragging = false;          // past the drag threshold, drag events flowing
    bool eligibleForClick = false;  // no drag took the press over
    int clickCount = 0;             // presses in quick succession on the same target
    double clickTime = 0;           // unscaled time of the last press

    // A handler marks the event used so that those who forward it stop.
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }

private:
    bool m_used = false;
};

// Modifier keys held with a key.
enum KeyModifier : uint32_t { KeyModNone = 0, KeyModShift = 1, KeyModCtrl = 2, KeyModAlt = 4, KeyModSuper = 8 };

struct KeyEventData {
    std::string key;  // the window layer's key name: "Escape", "Return", "A", ...
    uint32_t modifiers = KeyModNone;
    std::string text;  // typed text (text input events)
    bool used = false;
    // Sent again by a held key: text editing uses it, the back key and
    // buttons do not (one long press must not go back several screens).
    bool repeat = false;
    void Use() { used = true; }
    bool released = false;  // the key went up (screen keys only)
};

}  // namespace cvx
