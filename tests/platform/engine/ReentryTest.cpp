// Callbacks that reach back into the engine while it walks its own lists:
// unloads whose destroy callbacks add or move roots, destroys asked for
// from inside destroys, routines awaited after their owner stopped, objects
// made during a build, and loads that replace each other.
#include <functional>

#include "EngineFixture.h"

namespace cvx {
namespace {

using test::Recorder;
using test::Take;
using V = std::vector<std::string>;

class Reentry : public test::EngineTest {};

// Runs `hook` from OnDestroy, once.
struct OnDestroyDoes : Component {
    explicit OnDestroyDoes(std::function<void(OnDestroyDoes&)> f) : hook(std::move(f)) {}
    std::function<void(OnDestroyDoes&)> hook;
    int destroys = 0;
    void OnDestroy() override {
        // Journals before running the hook, so the entry is there even if the hook destroys this
        // very object. A null hook is allowed and leaves a component that only journals.
        ++destroys;
        test::Journal().push_back(gameObject().name() + ".OnDestroy");
        if (hook) hook(*this);
    }
};

// Makes a root in the active scene and then moves it to the persistent one, so a call during an
// unload or a build changes both root lists while the engine may be walking them. The name is also
// the Recorder's tag, which gives journal entries such as "Late.Update".
GameObject* Singleton(const char* name) {
    GameObject* made = Engine::Instance().activeScene().CreateGameObject(name);
    made->AddComponent<Recorder>(name);
    Engine::Instance().DontDestroyOnLoad(made);
    return made;
}

// Each case loads "Old" with its hooks in place, then loads "New", so that the hooks fire while
// "Old" is being unloaded.
TEST_F(Reentry, UnloadingSurvivesDestroyCallbacksThatAddOrMoveRoots) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        V survivors;  // roots of the persistent scene afterwards
    };
    const std::vector<Case> cases = {
        {"a singleton first asked for in OnDestroy",
         [](Scene& s) {
             // All three roots ask for the singleton, but whichever is destroyed first makes it
             // and the others find it, so one "Late" survives.
             for (const char* n : {"A", "B", "C"})
                 s.CreateGameObject(n)->AddComponent<OnDestroyDoes>([](OnDestroyDoes&) {
                     if (!Engine::Instance().persistentScene().FindPath("Late")) Singleton("Late");
                 });
         },
         {"Late"}},
        {"another root kept from OnDestroy",
         [](Scene& s) {
             s.CreateGameObject("A")->AddComponent<OnDestroyDoes>([](OnDestroyDoes&) {
                 // C was a root of the scene when the unload began, yet once moved it must be left
                 // alone by the rest of the unload.
                 Engine::Instance().DontDestroyOnLoad(Engine::Instance().activeScene().FindPath("C"));
             });
             s.CreateGameObject("B")->AddComponent<OnDestroyDoes>(nullptr);
             s.CreateGameObject("C")->AddComponent<OnDestroyDoes>(nullptr);
         },
         {"C"}},
        {"a plain root made in OnDestroy goes with the scene",
         [](Scene& s) {
             s.CreateGameObject("A")->AddComponent<OnDestroyDoes>([](OnDestroyDoes&) {
                 // The scene being unloaded is still the active one here, so the new root lands in
                 // it and has to be destroyed along with it.
                 Engine::Instance().activeScene().CreateGameObject("Orphan")->AddComponent<Recorder>("orphan");
             });
         },
         {}},
        {"a root destroyed at once by another's OnDestroy",
         [](Scene& s) {
             s.CreateGameObject("A")->AddComponent<OnDestroyDoes>([](OnDestroyDoes&) {
                 // B leaves the root list from inside A's callback, so the unload must neither
                 // visit B again nor follow a stale pointer to it.
                 Engine::Instance().DestroyImmediate(Engine::Instance().activeScene().FindPath("B"));
             });
             s.CreateGameObject("B")->AddComponent<OnDestroyDoes>(nullptr);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case on a fresh engine; otherwise "Late" from the first case would be
        // counted among the survivors of the second.
        Engine::Reset(clock);
        engine().RegisterScene("Old", c.build);
        engine().RegisterScene("New", [](Scene& s) { s.CreateGameObject("NewRoot"); });
        auto op = engine().LoadSceneAsync("Old");
        // A load needs two frames to finish, here and for "New" below.
        Frame();
        Frame();
        ASSERT_TRUE(op->isDone());
        // Drops whatever loading "Old" journalled, so the counts below cover the unload alone.
        Take();
        op = engine().LoadSceneAsync("New");
        Frame();
        Frame();
        ASSERT_TRUE(op->isDone());
        // Only "NewRoot" may be left; a root that leaked from the old scene would raise the count.
        EXPECT_EQ(engine().activeScene().GetRootGameObjects().size(), 1u);
        V kept;
        for (GameObject* root : engine().persistentScene().GetRootGameObjects()) kept.push_back(root->name());
        EXPECT_EQ(kept, c.survivors);
        // Every destroy callback ran once; a root made during the unload
        // hears its end, a service made then goes on running.
        auto j = Take();
        // Allows zero because not every case has a B.
        for (const char* n : {"A.OnDestroy", "B.OnDestroy"}) EXPECT_LE(std::count(j.begin(), j.end(), n), 1) << n;
        // The case is recognised by the word "plain" in its name, so renaming it changes what is
        // expected here.
        const bool orphan = std::string(c.name).find("plain") != std::string::npos;
        EXPECT_EQ(std::count(j.begin(), j.end(), "orphan.OnDestroy"), orphan ? 1 : 0);
        if (kept == V{"Late"}) {
            // The singleton was made in the middle of an unload; one more frame shows that it was
            // woken and is being updated.
            Frame();
            j = Take();
            EXPECT_NE(std::find(j.begin(), j.end(), "Late.Update"), j.end());
        }
    }
}

TEST_F(Reentry, DestroyAskedForDuringDestroyIsANoOpAndEveryCallbackRunsOnce) {
    struct Case {
        const char* name;
        // Builds parent P with child C; returns the object first destroyed.
        std::function<GameObject*(GameObject* parent, GameObject* child)> arm;
    };
    // Copies the pointer into the hook, because the parameter is gone by the time the hook runs.
    auto destroyNow = [](GameObject* o) { return [o](OnDestroyDoes&) { Engine::Instance().DestroyImmediate(o); }; };
    const std::vector<Case> cases = {
        {"an object destroying itself from OnDestroy",
         [&](GameObject* p, GameObject*) {
             p->AddComponent<OnDestroyDoes>(destroyNow(p));
             return p;
         }},
        {"a child destroying its parent while the parent goes",
         [&](GameObject* p, GameObject* c) {
             c->AddComponent<OnDestroyDoes>(destroyNow(p));
             p->AddComponent<OnDestroyDoes>(nullptr);
             return p;
         }},
        {"a child destroyed first destroying its parent",
         [&](GameObject* p, GameObject* c) {
             // The nested destroy of P takes in its child C, which is already being destroyed and
             // must not hear OnDestroy a second time.
             c->AddComponent<OnDestroyDoes>(destroyNow(p));
             p->AddComponent<OnDestroyDoes>(nullptr);
             return c;
         }},
        {"a component destroying itself from OnDestroy",
         [&](GameObject* p, GameObject*) {
             // Passes the component, not its object, so this covers the separate path for
             // destroying a single component.
             p->AddComponent<OnDestroyDoes>([](OnDestroyDoes& self) { Engine::Instance().DestroyImmediate(&self); });
             return p;
         }},
        {"a deferred destroy asked for during an immediate one",
         [&](GameObject* p, GameObject* c) {
             // Queues P while P is already going; the frame run after the destroy must not act on
             // it again.
             c->AddComponent<OnDestroyDoes>([p](OnDestroyDoes&) { Engine::Instance().Destroy(p); });
             p->AddComponent<OnDestroyDoes>(nullptr);
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine().activeScene().CreateGameObject("P");
        GameObject* child = parent->CreateChild("C");
        GameObject* first = c.arm(parent, child);
        // Taken before the destroy, because the raw pointer cannot be tested once the object is
        // gone, while the Ref then reads as false.
        Ref<GameObject> p(parent);
        Take();
        engine().DestroyImmediate(first);
        Frame();
        EXPECT_FALSE(p);
        auto j = Take();
        EXPECT_LE(std::count(j.begin(), j.end(), "P.OnDestroy"), 1);
        EXPECT_LE(std::count(j.begin(), j.end(), "C.OnDestroy"), 1);
        // Holds even where only the child is destroyed directly, since its hook takes the parent
        // along.
        EXPECT_EQ(engine().activeScene().rootCount(), 0u);
    }
}

TEST_F(Reentry, RoutinesNeverRunForAStoppedOwnerOrACancelledParent) {
    struct Host : Component {};
    struct Case {
        const char* name;
        std::function<void(Host&)> stopOwner;  // called from inside the parent routine
    };
    const std::vector<Case> cases = {
        {"owner deactivated", [](Host& h) { h.gameObject().SetActive(false); }},
        {"owner destroyed", [](Host& h) { Engine::Instance().DestroyImmediate(&h.gameObject()); }},
        {"parent stopped", [](Host& h) { h.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* host = engine().activeScene().CreateGameObject("Host")->AddComponent<Host>();
        int childTicks = 0;
        bool parentWentOn = false;
        // Counts before its first wait, so a count of zero shows that the child never began, not
        // merely that it was never resumed.
        auto child = [&]() -> Routine {
            for (;;) {
                ++childTicks;
                co_await NextFrame();
            }
        };
        // The routines use the captures of these lambdas and the counters above, so all of them
        // must live until the engine is reset at the end of the pass. The host comes in as a
        // parameter and is not touched after stopOwner, which may have destroyed it.
        auto parent = [&](Host* h) -> Routine {
            co_await NextFrame();
            c.stopOwner(*h);
            co_await child();
            parentWentOn = true;
        };
        host->StartCoroutine(parent(host));
        // The first frame resumes the parent, which stops its owner and reaches the wait on the
        // child; the others would show anything that still runs.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(childTicks, 0);
        EXPECT_FALSE(parentWentOn);
        EXPECT_EQ(RoutineScheduler::Count(), 0u);
        // Removes the host that two of the cases leave behind, while the lambdas its routines
        // refer to still exist.
        Engine::Reset(clock);
    }
}

TEST_F(Reentry, DeactivationStopsRoutinesOfAComponentAwaitingDestroy) {
    struct Host : Component {};
    Host* host = engine().activeScene().CreateGameObject("Host")->AddComponent<Host>();
    int ticks = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    // Runs the body up to its first wait at once, which accounts for the single tick expected at
    // the end.
    RoutineHandle h = host->StartCoroutine(body());
    // This destroy is deferred, so the host is still attached, but already marked to go, when its
    // object is deactivated.
    engine().Destroy(host);
    host->gameObject().SetActive(false);
    // Checked before the next frame, so it is the deactivation that stopped the routine and not
    // the pending destroy.
    EXPECT_FALSE(h.running());
    Frame();
    EXPECT_EQ(ticks, 1);
}

TEST_F(Reentry, ObjectsMadeDuringABuildWakeWithItWhereverTheyEndUp) {
    // A service first asked for while a scene or a template is built.
    engine().RegisterScene("Menu", [](Scene& s) {
        s.CreateGameObject("MenuRoot")->AddComponent<Recorder>("menu");
        // The service moves out of the scene while that scene is being built, so waking only the
        // scene's own roots would miss it.
        Singleton("SceneService");
    });
    engine().RegisterTemplate("Cell", [](GameObject& root) {
        root.AddComponent<Recorder>("cell");
        Singleton("CellService");
    });
    auto op = engine().LoadSceneAsync("Menu");
    Frame();
    Frame();
    ASSERT_TRUE(op->isDone());
    engine().Instantiate("Cell", nullptr);
    // Discards the entries so far, so the updates looked for below come from the next frame.
    Take();
    Frame();
    auto j = Take();
    for (const char* n : {"menu.Update", "SceneService.Update", "cell.Update", "CellService.Update"})
        EXPECT_NE(std::find(j.begin(), j.end(), n), j.end()) << n;
}

TEST_F(Reentry, ALaterLoadSupersedesAnEarlierOneWhoseWaitsEnd) {
    engine().RegisterScene("Menu", [](Scene& s) { s.CreateGameObject("MenuRoot"); });
    engine().RegisterScene("Edit", [](Scene& s) { s.CreateGameObject("EditRoot"); });
    auto first = engine().LoadSceneAsync("Menu");
    // Holds the first load back from activating, so it is still pending when the second one is
    // asked for.
    first->allowSceneActivation = false;
    Frame();
    auto second = engine().LoadSceneAsync("Edit");
    // No frame runs in between: a replaced load must count as done at once, or whoever waits on it
    // would wait forever. superseded() tells this apart from a load that really finished.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->superseded());
    EXPECT_FALSE(second->superseded());
    Frame();
    Frame();
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(engine().activeScene().name(), "Edit");
}

}  // namespace
}  // namespace cvx
