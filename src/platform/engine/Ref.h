#pragma once
// A weak reference to a game object or component: it reads as empty once
// the target is destroyed. Hold objects this way across frames; a raw
// pointer lives no longer than one call.
#include <type_traits>

#include "platform/engine/ObjectRegistry.h"

namespace cvx {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like assigning none
    Ref(T* target) : m_handle(target ? target->handle() : ObjectHandle{}) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_handle(other.handle()) {}  // NOLINT

    // The generation check guarantees the slot still holds the very object
    // the reference was made from, so its type is known.
    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(m_handle)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    ObjectHandle handle() const { return m_handle; }
    void reset() { m_handle = {}; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    ObjectHandle m_handle;
};

}  // namespace cvx
