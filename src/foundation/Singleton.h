#pragma once
// One live instance per component type, found or created on demand.
//
// A component of type T derives from Singleton<T>. The first one created
// registers itself and becomes persistent; a later one (for example in a
// scene that is loaded again) is a duplicate and removes itself at the end
// of the frame, leaving the first in charge. `instance()` on a type that has
// none makes an empty persistent object named after the type; such an
// instance has none of the configured parts a layout would give it.
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Engine.h"

namespace cvx {

template <class T>
class Singleton : public Component {
public:
    static T& instance() {
        if (!s_instance) {
            Engine& engine = Engine::Instance();
            GameObject* object = engine.activeScene().CreateGameObject(ShortTypeName<T>());
            T* created = object->template AddComponent<T>();
            if (!s_instance) {  // woken later (inside a build): register now
                s_instance = created;
                engine.DontDestroyOnLoad(object);
            }
        }
        return *s_instance;
    }
    static bool exists() { return static_cast<bool>(s_instance); }

protected:
    // The creation step; a derived class calls it first from its own Awake.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (s_instance && s_instance.get() != self) {
            Engine::Instance().Destroy(this);  // a duplicate: this component alone goes
            return;
        }
        Engine::Instance().DontDestroyOnLoad(&gameObject());
        s_instance = self;
    }
    bool isDuplicate() const { return s_instance.get() != static_cast<const T*>(this); }

private:
    static inline Ref<T> s_instance;
};

}  // namespace cvx
