/*
 * Keeps a scene's root objects in the order they were added, takes and gives up ownership of them,
 * and resolves slash-separated paths by a depth-first walk. An object whose destruction has been
 * requested may still be in the list, so listing and lookup skip it.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"

namespace cvx {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name) {
    auto root = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // Taken before the move, which empties root; the object keeps its address.
    GameObject* raw = root.get();
    Adopt(std::move(root));
    return raw;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->m_scene = this;
    root->m_parent = nullptr;
    m_roots.push_back(std::move(root));
}

// Returns null when the object is not a root here. m_scene is left as it was; Adopt sets it anew.
std::unique_ptr<GameObject> Scene::Release(GameObject* root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == m_roots.end()) return nullptr;
    auto out = std::move(*it);
    m_roots.erase(it);
    return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : m_roots)
        if (!r->isDestroyRequested()) out.push_back(r.get());
    return out;
}

namespace {
bool Matches(std::string_view pattern, const std::string& name) { return pattern == "*" || pattern == name; }

GameObject* FindBelow(GameObject* o, std::string_view rest) {
    // The path is used up, so o is the match; "Root/" therefore finds Root as well.
    if (rest.empty()) return o;
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    const std::string_view next = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    for (size_t i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->GetChild(i);
        if (c->isDestroyRequested() || !Matches(part, c->name())) continue;
        if (GameObject* found = FindBelow(c, next)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& r : m_roots) {
        if (r->isDestroyRequested() || !Matches(first, r->name())) continue;
        if (GameObject* found = FindBelow(r.get(), rest)) return found;
    }
    return nullptr;
}

}  // namespace cvx
