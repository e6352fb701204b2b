#pragma once
// The frame loop and the object world.
//
// One frame, in this order (what the app's logic relies on):
//   0. platform polls (camera, audio, file picker, ...)
//   1. input events are dispatched
//   2. components enabled since the last frame get Start
//   3. Update, in creation order
//   4. routines whose wait is over resume
//   5. tweens advance
//   6. LateUpdate
//   7. layouts marked dirty are rebuilt
//   8. the "a camera is about to render" notification
//   9. drawing and present
//  10. routines waiting for the end of the frame resume, then end-of-frame hooks
//  11. deferred destroys take effect; a scene activation happens when allowed
//
// Re-entry (callbacks that reach back into the engine while it walks its
// lists):
// - Unloading a scene (and tearing the engine down) walks a snapshot of
//   weak references to its roots, in rounds: roots that destroy callbacks
//   add to the scene go with it, roots they move to the persistent scene
//   stay, roots destroyed meanwhile are skipped.
// - An object or component is marked as being destroyed before its first
//   destroy callback; asking to destroy it again (from its own OnDestroy, or
//   a child's destroying its parent) is a no-op, so each callback runs once.
//   An object being destroyed is never moved to the persistent scene.
// - Components added while a scene or a template is built wake when the
//   build ends, wherever they are then (a service first asked for during a
//   build and moved to the persistent scene included).
// - Deactivating an object stops the routines of all its components, those
//   already marked for a deferred destroy included.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenSystem.h"

namespace cvx {

enum class FrameStage { Poll, Input, Tweens, Layout, BeforeRender, Render, EndOfFrame, StageCount };

// The progress of an asynchronous scene load. Progress stops at 0.9 until
// activation is allowed; the switch happens at the end of that frame. A
// later load replaces one not yet activated: the earlier operation is then
// done and superseded (its scene never loads), so every wait on it ends.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool superseded() const { return m_superseded; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string m_scene;
    float m_progress = 0;
    bool m_done = false;
    bool m_superseded = false;
};

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(GameObject&)>;

class Engine {
public:
    ~Engine();
    static Engine& Instance();
    // Tests: destroys every object, scene, routine and hook, and starts over
    // on the given clock.
    static void Reset(std::shared_ptr<FrameClock> clock = nullptr);

    // Runs one frame.
    void Step();

    // The tweens of the app, advanced at step 5.
    TweenSystem& tweens() { return *m_tweens; }

    // Whether this frame moved anything on purpose so far: a tween ran, or a
    // routine resumed (this frame or at the end of the last). The drawing
    // stage asks, to tell such changes from decorative ones.
    bool frameHadMotion() const { return m_frameMotion; }

    // Frame hooks of the platform layers (UI events, tweens, layout, drawing).
    using HookId = uint64_t;
    HookId AddHook(FrameStage stage, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Single mode: the current scene is replaced. None (logged) for an
    // unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene();
    Scene& persistentScene() { return *m_persistent; }
    // A load asked for and not yet activated.
    bool sceneLoadPending() const { return m_pendingLoad != nullptr; }
    void DontDestroyOnLoad(GameObject* object);

    // Templates: named builder functions; an instance is made under a
    // parent (none: the active scene's roots) as its last child.
    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    GameObject* Instantiate(const std::string& templateName, GameObject* parent);
    GameObject* Instantiate(const TemplateBuilder& builder, const std::string& name, GameObject* parent);

    // Destroy at the end of the frame (the disable and destroy callbacks run then).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroy now, callbacks included.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // Window events.
    void SendApplicationFocus(bool focus);
    void SendApplicationQuit();
    bool quitRequested() const { return m_quitRequested; }
    void RequestQuit() { m_quitRequested = true; }

    // Every live component, in creation order (for broadcasts).
    template <class F>
    void ForEachComponent(F&& f) {
        const size_t count = m_behaviours.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = m_behaviours[i]) f(*c);
    }

    // Building objects without waking them: components added meanwhile get
    // Awake and OnEnable when the build finishes, all together.
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild(GameObject* root);
    bool building() const { return m_buildDepth > 0; }

private:
    friend class GameObject;
    friend class Component;
    Engine();

    void RegisterBehaviour(Component* c);
    void UnregisterBehaviour(Component* c);
    void ScheduleStart(Component* c);
    void RunHooks(FrameStage stage);
    void RunStarts();
    void FlushDestroys();
    void ActivatePendingScene();
    void DestroySubtreeNow(GameObject* object);
    // The destroy callbacks of every root of the scene (see Re-entry above);
    // false when callbacks kept adding roots and it gave up.
    bool RunSceneDestroyCallbacks(Scene& scene);
    void WakeBuiltComponents();

    std::unique_ptr<TweenSystem> m_tweens = std::make_unique<TweenSystem>();
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::unordered_map<std::string, SceneBuilder> m_sceneBuilders;
    std::unordered_map<std::string, TemplateBuilder> m_templates;
    std::shared_ptr<AsyncOperation> m_pendingLoad;

    std::vector<Component*> m_behaviours;  // creation order; null where destroyed
    bool m_behavioursHaveHoles = false;
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<ObjectHandle> m_pendingDestroys;
    std::vector<Ref<Component>> m_builtComponents;  // added during the current build
    struct Hook {
        HookId id;
        std::function<void()> fn;
        bool removed = false;
    };
    // Hooks added while hooks run wait here, so a running hook is never
    // moved or destroyed under itself.
    std::vector<Hook> m_hooks[static_cast<size_t>(FrameStage::StageCount)];
    std::vector<std::pair<FrameStage, Hook>> m_addedHooks;
    int m_runningHooks = 0;
    HookId m_nextHookId = 1;
    int m_buildDepth = 0;
    bool m_quitRequested = false;
    bool m_frameMotion = false;
    uint64_t m_resumesSeen = 0;
};

}  // namespace cvx
