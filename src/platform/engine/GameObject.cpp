/*
 * Keeps the object tree and turns changes to it into component callbacks. Activation changes,
 * reparenting and new components all compare activeInHierarchy with what a component has already
 * been told, held in m_awoken and m_enabledCalled, so Awake runs once and OnEnable and OnDisable
 * alternate. While the engine is building, the tree changes but waking is left to the end of the
 * build. Callbacks may change the tree being walked, so loops re-read sizes by index or walk
 * snapshots of weak references.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace cvx {

GameObject::~GameObject() {
    // Children and components go with their object; the callbacks ran
    // before (Engine::DestroySubtreeNow).
    m_children.clear();
    // Left to the language, the members would die in reverse order of declaration, components
    // first; clearing here makes the children go before them.
    m_components.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

// Only a root carries m_scene, so the answer comes from the top of the tree; null when that top
// object is in no scene.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_scene;
}

// The flag changes before any callback, so callbacks read the new state. Under an inactive parent
// only the flag changes, since activeInHierarchy stays false either way; the parent's own
// activation picks it up later.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool parentActive = !m_parent || m_parent->activeInHierarchy();
    m_activeSelf = active;
    if (parentActive && !Engine::Instance().building()) PropagateActivation(active);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyRequested) {
            // Awaiting its deferred destroy: no callbacks, but its routines
            // must not run on an inactive object.
            if (!nowActive) RoutineScheduler::StopAllOf(c->handle());
            continue;
        }
        if (nowActive) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            // The rest is skipped: remaining components stay without Awake until the object is
            // next activated.
            if (!m_activeSelf) return;  // Awake switched the object off
            // Awake can trigger a nested activation that already enabled this component; the flag
            // prevents a second OnEnable.
            if (c->m_enabled && !c->m_enabledCalled) {
                c->m_enabledCalled = true;
                c->OnEnable();
                Engine::Instance().ScheduleStart(c);
            }
        } else {
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            RoutineScheduler::StopAllOf(c->handle());
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        GameObject* child = m_children[i].get();
        // A child switched off by itself was inactive before and still is, so nothing below it
        // changes.
        if (!child->m_activeSelf) continue;
        if (!child->m_destroyRequested)
            child->PropagateActivation(nowActive);
        else if (!nowActive)
            child->StopRoutinesBelow();
    }
}

void GameObject::StopRoutinesBelow() {
    for (const auto& c : m_components) RoutineScheduler::StopAllOf(c->handle());
    for (const auto& child : m_children) child->StopRoutinesBelow();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(c));
    Engine& engine = Engine::Instance();
    engine.RegisterBehaviour(raw);
    if (engine.building()) {
        engine.m_builtComponents.emplace_back(raw);
        return;
    }
    // On an inactive object Awake waits for the first PropagateActivation(true).
    if (!activeInHierarchy()) return;
    raw->m_awoken = true;
    raw->Awake();
    // Everything is tested again because Awake may have disabled the component, deactivated the
    // object, asked for a destroy or already caused the enable.
    if (raw->m_enabled && activeInHierarchy() && !raw->m_enabledCalled && !raw->m_destroyRequested) {
        raw->m_enabledCalled = true;
        raw->OnEnable();
        engine.ScheduleStart(raw);
    }
}

// Runs in three passes: disable this object's components, recurse into the children, then destroy
// the components. OnDisable here therefore comes before any child's callbacks, and OnDestroy after
// them.
void GameObject::RunDestroyCallbacks() {
    // Marked first: a destroy asked for from any of these callbacks is a
    // no-op. Callbacks may add, move or destroy components and children, or
    // destroy this object (through a parent): walk snapshots of weak
    // references and stop once this object is gone.
    if (m_destroying) return;
    m_destroying = true;
    const Ref<GameObject> self(this);
    std::vector<Ref<Component>> comps;
    for (const auto& c : m_components) comps.emplace_back(c.get());
    auto disable = [](Component* c) {
        if (c && c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
    };
    for (const Ref<Component>& c : comps) {
        disable(c.get());
        if (!self) return;
    }
    std::vector<Ref<GameObject>> kids;
    for (const auto& k : m_children) kids.emplace_back(k.get());
    for (const Ref<GameObject>& k : kids) {
        GameObject* child = k.get();
        // A child that a callback moved elsewhere is no longer part of this destruction and is
        // left alone.
        if (child && child->m_parent == this) child->RunDestroyCallbacks();
        if (!self) return;
    }
    comps.clear();  // again, with those added meanwhile
    for (const auto& c : m_components) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        if (!c || c->m_destroying) continue;
        c->m_destroying = true;
        // Catches components added or enabled since the first pass; for the others the cleared
        // flag makes this do nothing.
        disable(c);
        if (!self) return;
        RoutineScheduler::StopAllOf(c->handle());
        // A component that never got Awake gets no OnDestroy either.
        if (c->m_awoken) c->OnDestroy();
        if (!self) return;
    }
}

GameObject* GameObject::CreateChild(std::string childName) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(childName)));
    child->m_parent = this;
    m_children.push_back(std::move(child));
    // Taken before the notification, whose callbacks may add or reorder children.
    GameObject* made = m_children.back().get();
    NotifyChildrenChanged();
    return made;
}

int GameObject::GetSiblingIndex() const {
    if (m_parent) {
        for (size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
    } else if (m_scene) {
        for (size_t i = 0; i < m_scene->m_roots.size(); ++i)
            if (m_scene->m_roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index counts positions after the object has been taken out. With A, B, C, D, moving B to 2
// leaves A, C, D and gives A, C, B, D. Out-of-range values clamp, so 1 << 30 means last (3 here).
void GameObject::SetSiblingIndex(int index) {
    auto* siblings = m_parent ? &m_parent->m_children : (m_scene ? &m_scene->m_roots : nullptr);
    if (!siblings) return;
    const int from = GetSiblingIndex();
    auto self = std::move((*siblings)[static_cast<size_t>(from)]);
    siblings->erase(siblings->begin() + from);
    const int to = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + to, std::move(self));
    // Roots have no parent to notify, and an unchanged position is not reported.
    if (m_parent && to != from) m_parent->NotifyChildrenChanged();
}

void GameObject::NotifyChildrenChanged() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->isActiveAndEnabled()) c->OnTransformChildrenChanged();
    }
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Hands ownership to the caller, who must keep the result or the object dies with it. Null when it
// has neither parent nor scene.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        GameObject* old = m_parent;
        m_parent = nullptr;
        // Sent after the unlinking, so the old parent's callbacks no longer see this child.
        old->NotifyChildrenChanged();
        return self;
    }
    if (m_scene) {
        auto self = m_scene->Release(this);
        m_scene = nullptr;
        return self;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == m_parent) {
        SetAsLastSibling();
        return;
    }
    for (const GameObject* o = newParent; o; o = o->m_parent)
        if (o == this) return;  // never under its own subtree
    // Both values are read before detaching, which clears the links they are derived from.
    Scene* home = scene();
    const bool wasActive = activeInHierarchy();
    auto self = DetachFromParent();
    if (!self) return;
    if (newParent) {
        self->m_parent = newParent;
        newParent->m_children.push_back(std::move(self));
        newParent->NotifyChildrenChanged();
    } else if (home) {
        home->Adopt(std::move(self));
    }
    const bool nowActive = activeInHierarchy();
    // Only a real change counts: an active object moved under an inactive parent gets its disable
    // callbacks, one moved between active parents gets none.
    if (wasActive != nowActive && !Engine::Instance().building()) PropagateActivation(nowActive);
    // Unlike the children notification, this also reaches disabled and inactive components.
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->OnTransformParentChanged();
}

// Looks at direct children only, inactive ones included; the first match in sibling order wins.
GameObject* GameObject::Find(std::string_view childName) const {
    for (const auto& c : m_children)
        if (c->m_name == childName && !c->m_destroyRequested) return c.get();
    return nullptr;
}

// Takes one name per round: "a/b" looks up "a", then "b" below it. An empty path returns this
// object, and a missing name ends the walk with null.
GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        o = o->Find(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::path() const {
    std::string p = m_name;
    for (const GameObject* o = m_parent; o; o = o->m_parent) p = o->m_name + "/" + p;
    return p;
}

}  // namespace cvx
