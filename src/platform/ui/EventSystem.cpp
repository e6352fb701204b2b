/*
 * Turns queued pointer, key and text input into handler calls on game objects. The Inject methods
 * only append to a queue; once a frame, in the Input stage, ProcessInput hands the entries in
 * order to Dispatch. Pointer input is cast to find the object under it, then updates hover and
 * runs the press, drag and release steps, whose progress is kept per pointer id in
 * PointerEventData. Mouse buttons have a state each but share one hover, kept in the left button's
 * state. Any handler may destroy objects, so targets are held as weak references and read again
 * after calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/os/Log.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/UnusedKeys.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Screen.h"

namespace cvx {

// The most recently enabled system; it is cleared only by the system it points to, so disabling an
// older one leaves the newer in place.
EventSystem* EventSystem::s_current = nullptr;

namespace {
// Longest gap between two presses on one target that still raises the click count.
constexpr double kMultiClickSeconds = 0.3;

// Touches, like any id that is not the right or middle button, count as the left button.
PointerButton ButtonOf(int pointerId) {
    if (pointerId == EventSystem::kMouseRight) return PointerButton::Right;
    if (pointerId == EventSystem::kMouseMiddle) return PointerButton::Middle;
    return PointerButton::Left;
}

// Negative ids are mouse buttons; the rest are touches.
bool IsMouse(int pointerId) { return pointerId < 0; }

// The same object, both alive, or both gone.
bool Same(const Ref<GameObject>& a, GameObject* b) { return a.get() == b; }
}  // namespace

EventSystem::EventSystem() {
    // The two queues swap roles every frame, so both get the same capacity.
    m_queue.reserve(64);
    m_processing.reserve(64);
    m_hits.reserve(32);
}

EventSystem::~EventSystem() {
    if (s_current == this) s_current = nullptr;
}

void EventSystem::OnEnable() {
    s_current = this;
    // The hook captures this, so OnDisable has to remove it before the object goes away.
    m_hook = Engine::Instance().AddHook(FrameStage::Input, [this] { ProcessInput(); });
}

void EventSystem::OnDisable() {
    Engine::Instance().RemoveHook(m_hook);
    m_hook = 0;
    if (s_current == this) s_current = nullptr;
}

// ---- injection ----

void EventSystem::InjectPointerDown(Vec2 p, int id) { m_queue.push_back({Input::Kind::Down, p, {}, id, 0, {}}); }
void EventSystem::InjectPointerMove(Vec2 p, int id) { m_queue.push_back({Input::Kind::Move, p, {}, id, 0, {}}); }
void EventSystem::InjectPointerUp(Vec2 p, int id) { m_queue.push_back({Input::Kind::Up, p, {}, id, 0, {}}); }
// Carries no position, since leaving does no cast.
void EventSystem::InjectPointerLeave(int id) { m_queue.push_back({Input::Kind::Leave, {}, {}, id, 0, {}}); }
void EventSystem::InjectScroll(Vec2 p, Vec2 delta, int id) {
    m_queue.push_back({Input::Kind::Scroll, p, delta, id, 0, {}});
}
void EventSystem::InjectKey(std::string key, uint32_t modifiers, bool repeat) {
    // The pointer id is just a filler here: Dispatch does not read it for keys or text.
    m_queue.push_back({Input::Kind::Key, {}, {}, kMouseLeft, modifiers, std::move(key), repeat});
}
void EventSystem::InjectKeyUp(std::string key, uint32_t modifiers) {
    m_queue.push_back({Input::Kind::KeyUp, {}, {}, kMouseLeft, modifiers, std::move(key)});
}
void EventSystem::InjectText(std::string text) {
    m_queue.push_back({Input::Kind::Text, {}, {}, kMouseLeft, 0, std::move(text)});
}

// The old object hears OnDeselect while still recorded as selected, and the new one hears OnSelect
// once it is recorded. Calls made from those handlers are refused, which keeps the pair of events
// from nesting. Selecting the same object again sends nothing.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (m_changingSelection) {
        Log::Warning("Selection change ignored: the selection is already changing");
        return;
    }
    GameObject* old = m_selected.get();
    if (old == object) return;
    m_changingSelection = true;
    // Held weakly, because OnDeselect may destroy the object about to be selected.
    const Ref<GameObject> next(object);
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    m_selected = next;
    ExecuteEvents::Execute<ISelectHandler>(next.get(), [](ISelectHandler& h) { h.OnSelect(); });
    m_changingSelection = false;
}

// Scales the threshold with screen density, taking 96 dpi as one to one: 10 pixels become 20 at
// 192 dpi.
float EventSystem::dragThresholdPixels() const { return m_pixelDragThreshold * Screen::dpi() / 96.0f; }

// ---- queries ----

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) {
    Raycaster::RaycastAll(e.position, out);
}

PointerEventData* EventSystem::pointerData(int pointerId) const {
    for (const auto& p : m_pointers)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Every mouse button is answered from the left button's state, where the shared hover lives.
    const PointerEventData* e = pointerData(IsMouse(pointerId) ? kMouseLeft : pointerId);
    return e && e->pointerEnter;
}

// Creates the state on first use. Each one is allocated on its own, so references held by Dispatch
// stay valid when m_pointers grows.
PointerEventData& EventSystem::State(int pointerId) {
    if (PointerEventData* e = pointerData(pointerId)) return *e;
    auto made = std::make_shared<PointerEventData>();
    made->pointerId = pointerId;
    made->button = ButtonOf(pointerId);
    m_pointers.push_back(std::move(made));
    return *m_pointers.back();
}

GameObject* EventSystem::CastAt(PointerEventData& e, Vec2 position) {
    // Must come before the position is overwritten: going from (10, 10) to (14, 7) gives (4, -3).
    e.delta = position - e.position;
    e.position = position;
    Raycaster::RaycastAll(position, m_hits);
    // The first hit counts as the object under the pointer; with no hits the result is blank and
    // null is returned.
    e.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    return e.pointerCurrentRaycast.gameObject.get();
}

// ---- dispatch ----

void EventSystem::ProcessInput() {
    // Handlers append to the other vector while this one is walked, so the entry being dispatched
    // cannot be moved by a reallocation.
    std::swap(m_queue, m_processing);
    // Handlers may inject more input: it waits for the next frame.
    for (size_t i = 0; i < m_processing.size(); ++i) Dispatch(m_processing[i]);
    m_processing.clear();
}

void EventSystem::Dispatch(const Input& in) {
    switch (in.kind) {
        case Input::Kind::Down: {
            PointerEventData& e = State(in.pointerId);
            e.Reset();
            GameObject* hit = CastAt(e, in.position);
            PointerEventData& hover = IsMouse(in.pointerId) ? State(kMouseLeft) : e;
            // A right or middle press also brings the shared hover to the new position, without a
            // second cast.
            if (&hover != &e) Follow(hover, e);
            UpdateHover(hover, hit);
            // A second Down without an Up is not a new press. The hit is read again from the weak
            // reference, as the hover handlers may have destroyed it.
            if (!e.pressed) Press(e, e.pointerCurrentRaycast.gameObject.get());
            break;
        }
        case Input::Kind::Move: {
            if (IsMouse(in.pointerId)) {
                PointerEventData& hover = State(kMouseLeft);
                hover.Reset();
                GameObject* hit = CastAt(hover, in.position);
                UpdateHover(hover, hit);
                SendMove(hover);
                // One cast serves the whole mouse: the other button states copy the result, and
                // then each pressed button, the left included, gets its drag step.
                for (const auto& p : m_pointers)
                    if (p.get() != &hover && IsMouse(p->pointerId)) {
                        p->Reset();
                        Follow(*p, hover);
                    }
                for (size_t i = 0; i < m_pointers.size(); ++i)
                    if (IsMouse(m_pointers[i]->pointerId) && m_pointers[i]->pressed) Drag(*m_pointers[i]);
            } else {
                PointerEventData& e = State(in.pointerId);
                if (!e.pressed) break;  // a touch exists only while down
                e.Reset();
                GameObject* hit = CastAt(e, in.position);
                UpdateHover(e, hit);
                SendMove(e);
                Drag(e);
            }
            break;
        }
        case Input::Kind::Up: {
            PointerEventData& e = State(in.pointerId);
            e.Reset();
            CastAt(e, in.position);
            // An Up without a press sends no up or click, but the hover is still brought up to
            // date below.
            if (e.pressed) Release(e, e.pointerCurrentRaycast.gameObject.get());
            if (IsMouse(in.pointerId)) {
                PointerEventData& hover = State(kMouseLeft);
                if (&hover != &e) Follow(hover, e);
                UpdateHover(hover, hover.pointerCurrentRaycast.gameObject.get());
            } else {
                // A lifted touch is over nothing, so all it hovered hears the exit.
                UpdateHover(e, nullptr);
            }
            break;
        }
        case Input::Kind::Leave:
            // Looks the state up without creating one. Just the hover ends; a press or drag goes
            // on until its Up.
            if (PointerEventData* e = pointerData(IsMouse(in.pointerId) ? kMouseLeft : in.pointerId)) {
                e->Reset();
                UpdateHover(*e, nullptr);
            }
            break;
        case Input::Kind::Scroll: {
            PointerEventData& e = State(IsMouse(in.pointerId) ? kMouseLeft : in.pointerId);
            e.Reset();
            GameObject* hit = CastAt(e, in.position);
            UpdateHover(e, hit);
            e.scrollDelta = in.delta;
            // The target is read again, since the hover change just before may have destroyed it.
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get(),
                                                            [&](IScrollHandler& h) { h.OnScroll(e); });
            // Cleared so that later events from this pointer do not carry the old scroll amount.
            e.scrollDelta = {};
            break;
        }
        case Input::Kind::Key: {
            KeyEventData k{in.text, in.modifiers, {}, false, in.repeat};
            // The selected object has the first say; what it leaves unused goes to the back
            // listeners for Escape, or to the unused-key listeners for other keys.
            ExecuteEvents::Execute<IKeyHandler>(m_selected.get(), [&](IKeyHandler& h) { h.OnKey(k); });
            if (!k.used && k.key == "Escape") {
                // A held Escape goes back once; its repeats are dropped.
                if (!k.repeat) BackKey::Broadcast();
            } else if (!k.used) {
                // Repeats included: a listener that must not repeat checks k.repeat.
                UnusedKeys::Broadcast(k);
            }
            break;
        }
        case Input::Kind::KeyUp: {
            KeyEventData k{in.text, in.modifiers, {}, false};
            k.released = true;
            // Releases go straight to these listeners; the selected object does not hear them.
            UnusedKeys::BroadcastRelease(k);
            break;
        }
        case Input::Kind::Text: {
            KeyEventData k{{}, 0, in.text, false};
            ExecuteEvents::Execute<ITextInputHandler>(m_selected.get(), [&](ITextInputHandler& h) { h.OnTextInput(k); });
            break;
        }
    }
}

// Records where and on what the press began, then finds the objects that will get the up, click
// and drag events. The order matters: the selection is cleared first, then the down handler runs,
// and the click and drag targets are looked up afterwards in the tree as it then stands.
void EventSystem::Press(PointerEventData& e, GameObject* hit) {
    e.pressed = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.delta = {};
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.rawPointerPress = hit;

    // The focus leaves first, so a text field ends its edit before a button
    // under the pointer hears anything.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != m_selected.get()) {
        // The selection stays when the press lands on the selected object itself. Nothing new is
        // selected here; that is left to the handlers.
        SetSelectedGameObject(nullptr);
        hit = e.rawPointerPress.get();
    }

    e.pointerPress = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    ExecuteEvents::Execute<IPointerDownHandler>(e.pointerPress.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });

    // The down handlers may have changed the tree (even destroyed
    // themselves): look again from the hit, through the weak references.
    hit = e.rawPointerPress.get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const double now = Time::unscaledTime();
    GameObject* target = clickHandler ? clickHandler : e.pointerPress.get();
    // Each gap is measured from the previous press on the same target. Presses at 1.00, 1.20 and
    // 1.45 s count 1, 2, 3; the next at 1.80 s comes 0.35 s later and starts again at 1. Unscaled
    // time keeps this working while the game is paused.
    if (target && e.lastPress.get() == target && now - e.clickTime < kMultiClickSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.lastPress = target;
    // Remembered so that Release can require the click to end on the object it began on.
    e.pointerClick = clickHandler;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

// Does nothing until the pointer has moved far enough from the press position, then sends the
// begin event once and a drag event for every move.
void EventSystem::Drag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        const float threshold = dragThresholdPixels();
        // Compares squares, which avoids a root. With a threshold of 10, an offset of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and starts the drag.
        if ((e.position - e.pressPosition).SqrLength() < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        e.dragging = true;
    }
    if (!Same(e.pointerPress, e.pointerDrag.get())) {
        // The drag takes the press over: release it now, no click later.
        GameObject* press = e.pointerPress.get();
        // Typical case: a button inside a scrolling area. The button gets its up event but no
        // click, while pressed stays true and the area keeps receiving the drag.
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    }
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

// Sends up, then click, then drop, then end of drag. The press fields are cleared before
// OnEndDrag, but dragging and pointerDrag remain set until that handler has run.
void EventSystem::Release(PointerEventData& e, GameObject* hit) {
    const Ref<GameObject> under(hit);
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickUnder = ExecuteEvents::GetEventHandler<IPointerClickHandler>(under.get());
    // Sliding off and back still clicks, provided no drag took the press over in between.
    if (e.eligibleForClick && clickUnder && Same(e.pointerClick, clickUnder))
        ExecuteEvents::Execute<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // Taken once, so drop and end of drag agree; it is false if the dragged object has been
    // destroyed.
    const bool wasDragging = e.dragging && e.pointerDrag;
    if (wasDragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(under.get(), [&](IDropHandler& h) { h.OnDrop(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerClick = nullptr;
    e.pressed = false;
    if (wasDragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
}

// Gives the follower the leader's position and cast result. The delta comes from the follower's
// own last position, so it must be computed first.
void EventSystem::Follow(PointerEventData& follower, const PointerEventData& leader) {
    follower.delta = leader.position - follower.position;
    follower.position = leader.position;
    follower.pointerCurrentRaycast = leader.pointerCurrentRaycast;
}

void EventSystem::SendMove(PointerEventData& e) {
    // All hovered objects hear a move, parents included, but a pointer that stayed put sends
    // nothing.
    if (!e.IsPointerMoving()) return;
    for (size_t i = 0; i < e.hovered.size(); ++i)
        ExecuteEvents::Execute<IPointerMoveHandler>(e.hovered[i].get(), [&](IPointerMoveHandler& h) { h.OnPointerMove(e); });
}

namespace {
// An object counts as its own ancestor here, which lets UpdateHover stop at the old object itself
// when the pointer moves from a child to its parent.
bool IsSelfOrAncestor(const GameObject* candidate, const GameObject* of) {
    for (const GameObject* o = of; o; o = o->parent())
        if (o == candidate) return true;
    return false;
}

// The deepest of the hovered objects still alive: what stays hovered when
// the object under the pointer was destroyed.
GameObject* DeepestHovered(const std::vector<Ref<GameObject>>& hovered) {
    GameObject* best = nullptr;
    // Starts below zero so that a root object, at depth 0, can still be chosen.
    int bestDepth = -1;
    for (const Ref<GameObject>& h : hovered) {
        GameObject* o = h.get();
        if (!o) continue;
        int depth = 0;
        for (const GameObject* p = o->parent(); p; p = p->parent()) ++depth;
        if (depth > bestDepth) {
            best = o;
            bestDepth = depth;
        }
    }
    return best;
}
}  // namespace

// Compares the old and new object under the pointer and sends exits and enters just for the parts
// of the two parent chains that differ. Moving between two buttons of one panel, the first hears
// an exit and the second an enter, while the panel hears nothing. Both passes run from the deepest
// object upwards.
void EventSystem::UpdateHover(PointerEventData& e, GameObject* newEnter) {
    // Held weakly: an exit handler may destroy the object the pointer moves onto.
    const Ref<GameObject> target(newEnter);
    std::erase_if(e.hovered, [](const Ref<GameObject>& h) { return !h; });
    GameObject* oldEnter = e.pointerEnter.get();
    // The object under the pointer went: its hovered parents stay hovered.
    if (!oldEnter) oldEnter = DeepestHovered(e.hovered);
    // Also covers a destroyed child whose parent is now under the pointer: the parent was hovered
    // already, so it hears no second enter.
    if (oldEnter == newEnter && newEnter) {
        e.pointerEnter = target;
        return;
    }
    if (!newEnter || !oldEnter) {
        // Everyone hovered leaves.
        for (size_t i = 0; i < e.hovered.size(); ++i)
            ExecuteEvents::Execute<IPointerExitHandler>(e.hovered[i].get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        e.hovered.clear();
        e.pointerEnter = nullptr;
        // Tests the weak reference, not newEnter, because an exit handler may have destroyed the
        // new object.
        if (!target) return;
        // With no old object the exit pass is skipped and no common parent is sought, so the whole
        // new chain enters.
        oldEnter = nullptr;
    }
    // The nearest object above both stays hovered and hears nothing.
    GameObject* common = nullptr;
    // Walks up from the new object, so the first match is the nearest shared one. Without any
    // match common stays null and both chains are walked to their roots.
    if (oldEnter)
        for (GameObject* o = target.get(); o; o = o->parent())
            if (IsSelfOrAncestor(o, oldEnter)) {
                common = o;
                break;
            }
    for (GameObject* o = oldEnter; o && o != common; o = o->parent()) {
        const Ref<GameObject> leaving(o);
        // Removed before its handler runs, so OnPointerExit sees a hovered list without this
        // object.
        std::erase_if(e.hovered, [&](const Ref<GameObject>& h) { return h.get() == o || !h; });
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        if (!leaving) break;  // destroyed by its own handler
    }
    // Set before the enter calls, so handlers already see the new object; if it has been destroyed
    // this is null and the loop below does nothing.
    e.pointerEnter = target;
    for (GameObject* o = target.get(); o && o != common; o = o->parent()) {
        const Ref<GameObject> entering(o);
        e.hovered.emplace_back(o);
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        // An object destroyed by its own enter handler can no longer be asked for its parent, so
        // the walk ends there.
        if (!entering) break;
    }
}

}  // namespace cvx
