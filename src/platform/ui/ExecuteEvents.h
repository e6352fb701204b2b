#pragma once
// Delivering events to handler components. An object handles an event kind
// when one of its active, enabled components implements the handler; all
// such components on the object hear it, in component order.
#include "platform/engine/GameObject.h"

namespace cvx::ExecuteEvents {

template <class H>
bool CanHandle(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<const H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from `from` up its parents that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (CanHandle<H>(*o)) return o;
    return nullptr;
}

// Calls `call(handler)` for each handler of kind H on `target`; false when
// there was none.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target) return false;
    bool handled = false;
    const Ref<GameObject> alive(target);  // a handler may destroy the object at once
    for (size_t i = 0; alive && i < target->components().size(); ++i) {  // or add components
        Component* c = target->components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        call(*h);
        handled = true;
    }
    return handled;
}

// Delivers to the nearest handler up from `from`; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* from, F&& call) {
    GameObject* target = GetEventHandler<H>(from);
    Execute<H>(target, call);
    return target;
}

}  // namespace cvx::ExecuteEvents
