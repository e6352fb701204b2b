#pragma once
// A scene: the root objects it owns. Scenes are built by named builder
// functions (SceneManager); persistent objects move to a scene of their own
// that never unloads.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace cvx {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // A new root object (active).
    GameObject* CreateGameObject(std::string name);
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return m_roots.size(); }
    // "Root/child/grandchild"; '*' matches any one name. First match, or null.
    GameObject* FindPath(std::string_view path) const;

private:
    friend class GameObject;
    friend class Engine;
    void Adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> Release(GameObject* root);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace cvx
