#pragma once
// Components: the behaviour attached to game objects. The engine calls the
// callbacks in its frame order (see Engine.h): Awake when created on an
// active object, OnEnable/OnDisable as the component becomes active and
// enabled or stops being so, Start once before its first Update, Update and
// LateUpdate every frame while active and enabled, OnDestroy when destroyed.
#include <cstddef>
#include <string>

#include "platform/engine/ObjectRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace cvx {

class GameObject;

class Component : public EngineObject {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines are owned by the component: stopped when it is destroyed or
    // its object becomes inactive (not when only `enabled` goes off).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}
    // The object was moved under another parent.
    virtual void OnTransformParentChanged() {}
    // A child of the object was added, removed or moved among its siblings.
    virtual void OnTransformChildrenChanged() {}
    // The size of the object's UI rectangle changed (platform/ui).
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RectTransform;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    size_t m_behaviourIndex = static_cast<size_t>(-1);
};

}  // namespace cvx
