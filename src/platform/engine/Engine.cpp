/*
 * Owns the active and the persistent scene and drives their components through one fixed frame
 * order in Step. Work that would upset a running frame is put off: Destroy queues handles and
 * LoadSceneAsync leaves a pending operation, and the end of Step carries out both, destroys first.
 * Scene and template builds are counted in m_buildDepth, so that waking waits for the outermost
 * one. Callbacks may call back into these methods, which is why loops here work on detached
 * batches, by index, or through references that can turn null.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Routine.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
std::unique_ptr<Engine>& Slot() {
    // The object registry and the routines must outlive the engine at exit:
    // making their statics first makes them go last.
    (void)ObjectRegistry::LiveCount();
    (void)RoutineScheduler::Count();
    static std::unique_ptr<Engine> engine;
    return engine;
}
bool g_tearingDown = false;
}  // namespace

Engine& Engine::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

Engine::Engine() : m_active(std::make_unique<Scene>("Untitled")), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

Engine::~Engine() {
    g_tearingDown = true;
    // Scenes go first, while the engine can still take the unregistrations.
    // Destroy callbacks of one scene may add roots to the other: go round
    // until both are quiet.
    for (int round = 0; round < 8; ++round) {
        const bool active = RunSceneDestroyCallbacks(*m_active);
        const bool persistent = RunSceneDestroyCallbacks(*m_persistent);
        // Callbacks of the persistent scene may have added a root to the active one after its own
        // pass, so both root lists are looked at again. The limit of 8 rounds ends the loop when
        // callbacks keep adding objects.
        bool quiet = active && persistent;
        for (Scene* scene : {m_active.get(), m_persistent.get()})
            for (auto& root : scene->m_roots) quiet = quiet && root->m_destroying;
        if (quiet) break;
    }
    m_active.reset();
    m_persistent.reset();
    RoutineScheduler::Reset();
    g_tearingDown = false;
}

void Engine::Reset(std::shared_ptr<FrameClock> clock) {
    if (Slot()) {
        // Destruction calls back into Instance() through component destructors.
        std::unique_ptr<Engine> old(new Engine());
        // From here Instance() gives the fresh, empty engine while the old one is destroyed. The
        // fresh one is dropped afterwards, and the next Instance() call makes a new engine.
        std::swap(old, Slot());
        old.reset();
        Slot().reset();
    }
    RoutineScheduler::Reset();
    Time::Reset(clock ? std::move(clock) : std::make_shared<RealClock>());
}

// ---- objects ----

void Engine::RegisterBehaviour(Component* c) {
    c->m_behaviourIndex = m_behaviours.size();
    m_behaviours.push_back(c);
}

void Engine::UnregisterBehaviour(Component* c) {
    // The entry is set to null, not erased, because Step may be walking the list by index;
    // FlushDestroys closes the holes. The unregistered index is the largest size_t and fails the
    // bounds test, so a second call changes nothing. The pointer comparison keeps another
    // component's entry from being cleared.
    if (c->m_behaviourIndex < m_behaviours.size() && m_behaviours[c->m_behaviourIndex] == c) {
        m_behaviours[c->m_behaviourIndex] = nullptr;
        m_behavioursHaveHoles = true;
    }
    c->m_behaviourIndex = static_cast<size_t>(-1);
}

void Engine::ScheduleStart(Component* c) {
    // A component may be queued twice; RunStarts tests m_started again, so Start still runs once.
    if (!c->m_started) m_pendingStarts.emplace_back(c);
}

void Engine::EndBuild(GameObject* root) {
    if (m_buildDepth > 0) --m_buildDepth;
    // A build nested in another stops here, so its components do not wake while the outer tree is
    // unfinished.
    if (m_buildDepth > 0) return;
    if (root && root->activeInHierarchy()) root->PropagateActivation(true);
    WakeBuiltComponents();
}

void Engine::WakeBuiltComponents() {
    // The build's own tree woke already; this catches what was made during
    // the build elsewhere (a service that moved itself to the persistent
    // scene). Waking may build again: take the list in rounds.
    while (!m_builtComponents.empty()) {
        auto batch = std::move(m_builtComponents);
        m_builtComponents.clear();
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            // Skips components that are gone, awake already or about to be destroyed.
            if (!c || c->m_awoken || c->m_destroyRequested || c->m_destroying) continue;
            if (c->m_gameObject->activeInHierarchy()) c->m_gameObject->PropagateActivation(true);
        }
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->m_destroyRequested) return;
    object->m_destroyRequested = true;
    // Queues the handle, not the pointer, because the object may be freed before the flush. The
    // flag set above keeps it from being queued twice.
    m_pendingDestroys.push_back(object->handle());
}

void Engine::Destroy(Component* component) {
    if (!component || component->m_destroyRequested) return;
    component->m_destroyRequested = true;
    m_pendingDestroys.push_back(component->handle());
}

void Engine::DestroySubtreeNow(GameObject* object) {
    // Already on its way out: whoever began that destroy frees it.
    if (object->m_destroying) return;
    // Taken before the callbacks run, since they may free `object` and it could not be asked
    // afterwards.
    const ObjectHandle handle = object->handle();
    object->m_destroyRequested = true;
    object->RunDestroyCallbacks();
    if (!ObjectRegistry::Resolve(handle)) return;  // a callback destroyed it (or a parent) already
    // Detaching hands over ownership, so reset() frees the subtree once it has left the hierarchy.
    auto owned = object->DetachFromParent();
    owned.reset();
}

// Runs the callbacks of the scene's roots but frees none of them itself. Returns true once a round
// finds no root that is not yet being destroyed.
bool Engine::RunSceneDestroyCallbacks(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (int round = 0; round < 8; ++round) {
        // The roots are collected first because callbacks may add or remove roots, which would
        // break a loop over m_roots itself.
        roots.clear();
        for (const auto& root : scene.m_roots)
            if (!root->m_destroying) roots.emplace_back(root.get());
        if (roots.empty()) return true;
        for (const Ref<GameObject>& ref : roots) {
            GameObject* root = ref.get();
            // Moved away or destroyed by an earlier root's callbacks.
            if (!root || root->m_destroying || root->m_parent || root->m_scene != &scene) continue;
            root->m_destroyRequested = true;
            root->RunDestroyCallbacks();
        }
    }
    Log::Warning("Destroy callbacks kept adding objects to scene '" + scene.name() + "'");
    return false;
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroySubtreeNow(object);
}

void Engine::DestroyImmediate(Component* c) {
    if (!c || c->m_destroying) return;
    // Both flags are set before any callback, so a nested DestroyImmediate on this component
    // returns at the top. OnDisable runs only to pair an earlier OnEnable, and OnDestroy only if
    // the component was awoken.
    c->m_destroying = true;
    c->m_destroyRequested = true;
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    RoutineScheduler::StopAllOf(c->handle());
    if (c->m_awoken) c->OnDestroy();
    if (!ObjectRegistry::Resolve(c->handle())) return;
    auto& list = c->m_gameObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::FlushDestroys() {
    // Destroy callbacks may ask for more destroys: take them in rounds.
    while (!m_pendingDestroys.empty()) {
        auto batch = std::move(m_pendingDestroys);
        m_pendingDestroys.clear();
        for (ObjectHandle h : batch) {
            EngineObject* o = ObjectRegistry::Resolve(h);
            // A child queued after its parent may already have been freed with it; its handle then
            // no longer resolves.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroySubtreeNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
    }
    // Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's index
    // goes from 2 to 1. The index must follow the move because UnregisterBehaviour finds the entry
    // by it.
    if (m_behavioursHaveHoles) {
        size_t out = 0;
        for (size_t i = 0; i < m_behaviours.size(); ++i) {
            if (!m_behaviours[i]) continue;
            m_behaviours[out] = m_behaviours[i];
            m_behaviours[out]->m_behaviourIndex = out;
            ++out;
        }
        m_behaviours.resize(out);
        m_behavioursHaveHoles = false;
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->m_parent) object = object->m_parent;  // the whole root moves
    if (object->m_scene == m_persistent.get() || object->m_destroying) return;
    if (auto owned = object->DetachFromParent()) m_persistent->Adopt(std::move(owned));
}

// ---- scenes and templates ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { m_sceneBuilders[name] = std::move(builder); }

bool Engine::HasScene(const std::string& name) const { return m_sceneBuilders.count(name) > 0; }

Scene& Engine::activeScene() { return *m_active; }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not part of this build");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = name;
    // Only one load can be pending. The older operation is marked done as well as superseded, so
    // that code waiting for it to finish is not left waiting.
    if (m_pendingLoad) {
        m_pendingLoad->m_done = true;
        m_pendingLoad->m_superseded = true;
    }
    m_pendingLoad = op;
    return op;
}

void Engine::ActivatePendingScene() {
    if (!m_pendingLoad) return;
    auto op = m_pendingLoad;
    // A new operation reaches 0.9 at the end of one Step and can be activated at the end of the
    // next at the earliest. That leaves a frame in which callers see 0.9 and can still hold the
    // switch with allowSceneActivation.
    if (op->m_progress < 0.9f) {
        op->m_progress = 0.9f;  // "loaded": the build itself happens at activation
        return;
    }
    if (!op->allowSceneActivation) return;
    // Cleared before any callback or builder runs, so a LoadSceneAsync call from one of them
    // starts a new pending load and does not mark this one superseded.
    m_pendingLoad.reset();
    // Unload the old scene, then build the new one.
    RunSceneDestroyCallbacks(*m_active);
    m_active = std::make_unique<Scene>(op->m_scene);
    // Destroys requested while the old scene was unloading are finished before the builder fills
    // the new one.
    FlushDestroys();
    Scene& scene = *m_active;
    BeginBuild();
    m_sceneBuilders[op->m_scene](scene);
    // Lowered by hand because EndBuild wakes a single root, and a scene can have several.
    --m_buildDepth;
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->activeInHierarchy()) root->PropagateActivation(true);
    if (m_buildDepth == 0) WakeBuiltComponents();
    op->m_progress = 1.0f;
    op->m_done = true;
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) { m_templates[name] = std::move(builder); }

GameObject* Engine::Instantiate(const std::string& templateName, GameObject* parent) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end()) {
        Log::Error("No template named '" + templateName + "'");
        return nullptr;
    }
    return Instantiate(it->second, templateName, parent);
}

GameObject* Engine::Instantiate(const TemplateBuilder& builder, const std::string& name, GameObject* parent) {
    GameObject* root = parent ? parent->CreateChild(name) : m_active->CreateGameObject(name);
    BeginBuild();
    builder(*root);
    // Wakes the new tree before returning, unless this call is itself part of a larger build.
    EndBuild(root);
    return root;
}

// ---- the frame ----

Engine::HookId Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    const HookId id = m_nextHookId++;
    // Growing a list while RunHooks walks it could move the function being executed, so the hook
    // waits in m_addedHooks until the outermost run ends.
    if (m_runningHooks > 0)
        m_addedHooks.emplace_back(stage, Hook{id, std::move(hook)});
    else
        m_hooks[static_cast<size_t>(stage)].push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& list : m_hooks)
        for (auto& h : list)
            if (h.id == id) h.removed = true;
    for (auto& [stage, h] : m_addedHooks)
        if (h.id == id) h.removed = true;
    // A hook may remove itself while it runs. It is then only marked, and erased once no hook is
    // running.
    if (m_runningHooks == 0)
        for (auto& list : m_hooks) std::erase_if(list, [](const Hook& h) { return h.removed; });
}

void Engine::RunHooks(FrameStage stage) {
    auto& list = m_hooks[static_cast<size_t>(stage)];
    ++m_runningHooks;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) list[i].fn();
    --m_runningHooks;
    // A run nested inside a hook leaves the lists alone, as the outer loop still uses them.
    if (m_runningHooks > 0) return;
    // Only this stage's list is swept. A hook of another stage removed meanwhile stays marked, and
    // is skipped, until its own stage runs or RemoveHook sweeps all the lists.
    std::erase_if(list, [](const Hook& h) { return h.removed; });
    // A hook added during Poll for Render therefore runs in the same frame, while one added during
    // Poll for Poll waits for the next.
    for (auto& [s, h] : m_addedHooks)
        if (!h.removed) m_hooks[static_cast<size_t>(s)].push_back(std::move(h));
    m_addedHooks.clear();
}

void Engine::RunStarts() {
    // Starts may enable more components: those start in this frame too.
    for (size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i].get();
        if (!c || c->m_started || !c->isActiveAndEnabled()) continue;
        c->m_started = true;
        c->Start();
    }
    // Entries skipped because their component was not active are dropped too, and must be
    // scheduled again to start.
    m_pendingStarts.clear();
}

void Engine::Step() {
    Time::BeginFrame();
    RunHooks(FrameStage::Poll);
    RunHooks(FrameStage::Input);
    RunStarts();
    {
        // The count is fixed before the loop, so components registered by an Update are left out
        // of this walk. Indexing stays valid when the list grows, and null entries are components
        // unregistered since the last flush.
        const size_t count = m_behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = m_behaviours[i];
            if (c && c->m_started && c->isActiveAndEnabled()) c->Update();
        }
    }
    RoutineScheduler::ResumeDue();
    m_tweens->Update(Time::deltaTime(), Time::unscaledDeltaTime());
    // The frame counts as moving when tweens are still active or the resume total has changed
    // since the previous frame's reading. Resumes counted after this point show up in the next
    // frame.
    const uint64_t resumes = RoutineScheduler::ResumeCount();
    m_frameMotion = m_tweens->activeCount() > 0 || resumes != m_resumesSeen;
    m_resumesSeen = resumes;
    RunHooks(FrameStage::Tweens);
    {
        const size_t count = m_behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = m_behaviours[i];
            if (c && c->m_started && c->isActiveAndEnabled()) c->LateUpdate();
        }
    }
    RunHooks(FrameStage::Layout);
    RunHooks(FrameStage::BeforeRender);
    RunHooks(FrameStage::Render);
    RoutineScheduler::ResumeEndOfFrame();
    RunHooks(FrameStage::EndOfFrame);
    // No loop over m_behaviours from this frame is running any more, so its entries can shift
    // without one being skipped or visited twice.
    FlushDestroys();
    ActivatePendingScene();
}

void Engine::SendApplicationFocus(bool focus) {
    ForEachComponent([&](Component& c) {
        if (c.isActiveAndEnabled()) c.OnApplicationFocus(focus);
    });
}

void Engine::SendApplicationQuit() {
    // Unlike the focus message, this also reaches components that are disabled or on inactive
    // objects.
    ForEachComponent([&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace cvx
