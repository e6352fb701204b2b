#pragma once
// Keys for the screen as a whole: the event system broadcasts every key
// press that the selected object did not use (Escape aside, which is the
// back key) and every key release, in the order the listeners were added.
// A screen that reacts to a held key (press starts, release stops) hears
// repeats with `repeat` set and the release with `released` set.
#include "platform/ui/CallbackList.h"
#include "platform/ui/PointerEventData.h"

namespace cvx {

class ScreenKeys {
public:
    using Id = CallbackList<const KeyEventData&>::Id;
    static Id AddListener(std::function<void(const KeyEventData&)> listener) { return List().Add(std::move(listener)); }
    static void RemoveListener(Id id) { List().Remove(id); }
    static size_t listenerCount() { return List().size(); }
    static void Broadcast(const KeyEventData& key) { List().Invoke(key); }

private:
    static CallbackList<const KeyEventData&>& List() {
        static CallbackList<const KeyEventData&> list;
        return list;
    }
};

}  // namespace cvx
