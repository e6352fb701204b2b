#pragma once
// Keys that the selected object did not use (and that are not the back
// key) go to every listener, in the order they were added: a screen's
// keyboard shortcuts work wherever the focus is, as long as no text field
// or widget took the key first. A held key repeats with `repeat` set.
// Releases of every key go to the release listeners, so a screen can act
// while a key is held (press starts, release stops).
#include "platform/ui/CallbackList.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

class UnusedKeys {
public:
    using Id = CallbackList<const KeyEventData&>::Id;
    static Id AddListener(std::function<void(const KeyEventData&)> listener) { return List().Add(std::move(listener)); }
    static void RemoveListener(Id id) { List().Remove(id); }
    static void Broadcast(const KeyEventData& key) { List().Invoke(key); }
    static size_t listenerCount() { return List().size(); }

    static Id AddReleaseListener(std::function<void(const KeyEventData&)> listener) {
        return Releases().Add(std::move(listener));
    }
    static void RemoveReleaseListener(Id id) { Releases().Remove(id); }
    static void BroadcastRelease(const KeyEventData& key) { Releases().Invoke(key); }
    static size_t releaseListenerCount() { return Releases().size(); }

private:
    static CallbackList<const KeyEventData&>& List() {
        static CallbackList<const KeyEventData&> list;
        return list;
    }
    static CallbackList<const KeyEventData&>& Releases() {
        static CallbackList<const KeyEventData&> list;
        return list;
    }
};

}  // namespace cvx
