#pragma once
// Game objects: a named node of a scene's tree that owns its children and
// its components. Objects are active by themselves (`activeSelf`) and in the
// hierarchy (`activeInHierarchy`: it and all its parents are active).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRegistry.h"
#include "platform/engine/Ref.h"

namespace cvx {

class Scene;

class GameObject final : public EngineObject {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    Scene* scene() const;
    size_t childCount() const { return m_children.size(); }
    GameObject* GetChild(size_t index) const { return m_children[index].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this object under another parent (none: a root of its scene),
    // as the last child. Components hear OnTransformParentChanged.
    void SetParent(GameObject* newParent);
    // The child with that name, or null.
    GameObject* Find(std::string_view childName) const;

    // Creates a child object (active, last sibling).
    GameObject* CreateChild(std::string childName);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyRequested) return t;
        return nullptr;
    }
    // Depth first, this object first, skipping inactive objects unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyRequested) out.push_back(t);
        for (const auto& child : m_children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // "a/b/c" below this object, or null.
    GameObject* FindPath(std::string_view path) const;
    // Names from the scene root, joined by '/'.
    std::string path() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name) : m_name(std::move(name)) {}

    void AttachComponent(std::unique_ptr<Component> c);
    // Runs the callbacks that follow a change of activeInHierarchy.
    void PropagateActivation(bool nowActive);
    // The routines of every component of this subtree stop.
    void StopRoutinesBelow();
    // Disable and destroy callbacks of this subtree, children first.
    void RunDestroyCallbacks();
    std::unique_ptr<GameObject> DetachFromParent();
    // OnTransformChildrenChanged to the active components of this object.
    void NotifyChildrenChanged();

    std::string m_name;
    bool m_activeSelf = true;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace cvx
