#pragma once
// A copyable handle to an object that can be destroyed explicitly.
//
// Pictures, sprites and audio clips are held by several owners at once (a
// cache, a frame holder, a UI image). Destroying the object through any
// handle frees its memory at once; every other handle then reads as empty
// instead of dangling. An empty handle is "none".
#include <memory>
#include <utility>

namespace cvx {

template <class T>
class SharedHandle {
public:
    SharedHandle() = default;

    template <class... Args>
    static SharedHandle Make(Args&&... args) {
        SharedHandle h;
        h.m_slot = std::make_shared<std::unique_ptr<T>>(std::make_unique<T>(std::forward<Args>(args)...));
        return h;
    }

    // True while the object exists.
    bool IsAlive() const { return m_slot && *m_slot; }
    explicit operator bool() const { return IsAlive(); }

    T* get() const { return IsAlive() ? m_slot->get() : nullptr; }
    T* operator->() const { return m_slot->get(); }
    T& operator*() const { return **m_slot; }

    // Frees the object for every holder. Harmless on an empty handle.
    void Destroy() const {
        if (m_slot) m_slot->reset();
    }

    // Forgets this holder's reference without destroying the object.
    void Reset() { m_slot.reset(); }

    // Handles are equal when they name the same object (two empty handles too).
    friend bool operator==(const SharedHandle& a, const SharedHandle& b) {
        if (!a.IsAlive() && !b.IsAlive()) return true;
        return a.m_slot == b.m_slot;
    }

private:
    std::shared_ptr<std::unique_ptr<T>> m_slot;
};

}  // namespace cvx
