#pragma once
// Files dropped on the window from a file manager: the window layer
// broadcasts each path to every listener, in the order they were added.
#include <string>

#include "platform/ui/CallbackList.h"

namespace cvx {

class FileDrop {
public:
    using Id = CallbackList<const std::string&>::Id;
    static Id AddListener(std::function<void(const std::string&)> listener) { return List().Add(std::move(listener)); }
    static void RemoveListener(Id id) { List().Remove(id); }
    static void Broadcast(const std::string& path) { List().Invoke(path); }

private:
    static CallbackList<const std::string&>& List() {
        static CallbackList<const std::string&> list;
        return list;
    }
};

}  // namespace cvx
