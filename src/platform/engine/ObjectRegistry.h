#pragma once
// Generation-checked slots for engine objects. Every game object and
// component takes a slot when it is created; a reference stores the slot and
// the generation it saw, and reads as empty once the object is gone, whatever
// order things die in.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cvx {

class EngineObject;

struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

class ObjectRegistry {
public:
    static ObjectHandle Register(EngineObject* object);
    static void Unregister(ObjectHandle handle);
    // The live object, or null.
    static EngineObject* Resolve(ObjectHandle handle);
    static size_t LiveCount();

private:
    struct Slot {
        EngineObject* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

// The base of game objects and components: a name and a registry slot.
class EngineObject {
public:
    EngineObject() : m_handle(ObjectRegistry::Register(this)) {}
    virtual ~EngineObject() { ObjectRegistry::Unregister(m_handle); }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    ObjectHandle handle() const { return m_handle; }
    // True from the moment destruction was asked for (deferred destroys
    // take effect at the end of the frame).
    bool isDestroyRequested() const { return m_destroyRequested; }
    // True once the destroy callbacks have begun: a second destroy is a
    // no-op, and nothing new (routines, a move to the persistent scene)
    // takes hold on the object.
    bool isBeingDestroyed() const { return m_destroying; }

protected:
    friend class Engine;
    friend class GameObject;
    bool m_destroyRequested = false;
    bool m_destroying = false;

private:
    ObjectHandle m_handle;
};

}  // namespace cvx
