#pragma once
// Keys that the selected object did not use (and that are not the back
// key) go to every listener, in the order they were added: a screen's
// keyboard shortcuts work wherever the focus is, as long as no text field
// or widget took the key first.
#include "platform/ui/CallbackList.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

class UnusedKeys {
public:
    using Id = CallbackList<const KeyEventData&>::Id;
    static Id AddListener(std::function<void(const KeyEventData&)> listener) { return List().Add(std::move(listener)); }
    static void RemoveListener(Id id) { List().Remove(id); }
    static void Broadcast(const KeyEventData& key) { List().Invoke(key); }

private:
    static CallbackList<const KeyEventData&>& List() {
        static CallbackList<const KeyEventData&> list;
        return list;
    }
};

}  // namespace cvx
