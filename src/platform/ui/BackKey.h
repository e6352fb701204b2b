#pragma once
// The back key (Escape on the desktop): the event system broadcasts it to
// every listener, in the order they were added.
#include "platform/ui/CallbackList.h"

namespace cvx {

class BackKey {
public:
    using Id = CallbackList<>::Id;
    static Id AddListener(std::function<void()> listener) { return List().Add(std::move(listener)); }
    static void RemoveListener(Id id) { List().Remove(id); }
    static size_t listenerCount() { return List().size(); }
    static void Broadcast() { List().Invoke(); }

private:
    static CallbackList<>& List() {
        static CallbackList<> list;
        return list;
    }
};

}  // namespace cvx
