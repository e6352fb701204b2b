/*
 * Hands out numbered slots to engine objects and tells whether a handle still names a live one.
 * Register reuses the most recently freed slot or grows the table; Unregister raises the slot's
 * generation, so older handles no longer resolve.
 */
#include "platform/engine/ObjectRegistry.h"

namespace cvx {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays unused
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectHandle ObjectRegistry::Register(EngineObject* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    auto& slots = Slots();
    if (handle.slot == 0 || handle.slot >= slots.size()) return;
    Slot& s = slots[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    // Once handle {3, 1} is unregistered, the next object in slot 3 gets {3, 2}. A wrap skips 0,
    // which is kept for empty handles.
    if (++s.generation == 0) s.generation = 1;
    FreeSlots().push_back(handle.slot);
}

EngineObject* ObjectRegistry::Resolve(ObjectHandle handle) {
    const auto& slots = Slots();
    if (handle.slot == 0 || handle.slot >= slots.size()) return nullptr;
    const Slot& s = slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

// Slot 0 is left out: 5 slots with 1 free mean 3 live objects.
size_t ObjectRegistry::LiveCount() { return Slots().size() - 1 - FreeSlots().size(); }

}  // namespace cvx
