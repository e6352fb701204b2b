/*
 * Pins down the order and timing of component callbacks, the lifetime of references, object
 * lookup, scene loading and frame hooks. Recorder components append tagged lines to a journal
 * shared by the whole process, and Take returns those lines and empties it, so each comparison
 * covers just the steps since the previous Take. Frame advances the manual clock and steps the
 * engine, which is when Start, the updates and queued destruction happen. Awake and OnEnable need
 * no frame on an active object.
 */
#include "EngineFixture.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

using test::Recorder;
using test::Take;
using V = std::vector<std::string>;

class ObjectLifecycle : public test::EngineTest {};

TEST_F(ObjectLifecycle, CallbacksFollowTheFrameOrder) {
    // The journal is static and outlives the engine reset between tests, so leftovers are dropped
    // before the first comparison.
    Take();
    GameObject* go = engine().activeScene().CreateGameObject("A");
    auto* a = go->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    a->setEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    a->setEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Update", "a.LateUpdate"}));  // Start only once
    go->SetActive(false);
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    Ref<Recorder> ref(a);
    engine().Destroy(go);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    Frame();
    // OnDisable is absent here because SetActive(false) already reported it; an inactive object is
    // destroyed without a second one.
    EXPECT_EQ(Take(), (V{"a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(ObjectLifecycle, InactiveObjectsWakeWhenActivatedAndUpdateInCreationOrder) {
    GameObject* parent = engine().activeScene().CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = parent->CreateChild("C");
    // The child's component is added before the parent's so that the two orders differ: activation
    // goes from parent to child, while updates run c before p.
    child->AddComponent<Recorder>("c");
    parent->AddComponent<Recorder>("p");
    Take();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    Frame();
    // Start follows the order of enabling; Update the order of creation.
    EXPECT_EQ(Take(), (V{"p.Start", "c.Start", "c.Update", "p.Update", "c.LateUpdate", "p.LateUpdate"}));
}

// Needy is added before the Recorder it looks for, so its Awake finds the sibling only if waking
// waits until the builder function has returned. Needy writes nothing to the journal, which
// therefore lists just the two recorders, root before child.
TEST_F(ObjectLifecycle, TemplatesWakeOnceWhollyBuilt) {
    struct Needy : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    };
    engine().RegisterTemplate("Cell", [](GameObject& root) {
        root.AddComponent<Needy>();
        root.AddComponent<Recorder>("r");
        root.CreateChild("Label")->AddComponent<Recorder>("label");
    });
    GameObject* list = engine().activeScene().CreateGameObject("List");
    list->CreateChild("First");
    Take();
    GameObject* cell = engine().Instantiate("Cell", list);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetSiblingIndex(), 1);  // the last child
    EXPECT_TRUE(cell->GetComponent<Needy>()->sawSibling);
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable", "label.Awake", "label.OnEnable"}));
    // The capture must exist before the failing call, whose message it checks. An unknown name
    // gives null and a log line, not an exception.
    LogCapture log;
    EXPECT_FALSE(engine().Instantiate("Missing", list));
    EXPECT_TRUE(log.Contains("No template named 'Missing'"));
}

TEST_F(ObjectLifecycle, ReferencesReadEmptyWhateverOrderThingsDieIn) {
    GameObject* a = engine().activeScene().CreateGameObject("A");
    GameObject* b = a->CreateChild("B");
    auto* ra = a->AddComponent<Recorder>("a");
    auto* rb = b->AddComponent<Recorder>("b");
    Ref<GameObject> refA(a), refB(b);
    Ref<Recorder> refRa(ra), refRb(rb);
    // Unlike Destroy, this takes effect before the next line runs, and it removes the component
    // alone: its object B lives on.
    engine().DestroyImmediate(rb);
    EXPECT_FALSE(refRb);
    EXPECT_TRUE(refB);
    // B is queued itself and is also a child of the queued A, so the end of the frame reaches it
    // by two routes and must cope with it being gone already.
    engine().Destroy(b);
    engine().Destroy(a);  // parent and child both queued
    Frame();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refRa);
    // A slot reused by a new object does not revive an old reference.
    GameObject* c = engine().activeScene().CreateGameObject("C");
    EXPECT_FALSE(refA);
    EXPECT_EQ(Ref<GameObject>(c).get(), c);
}

// Destroys another object and the running component's own object from inside Update. Destruction
// is deferred, so the update pass can finish before either object goes away.
TEST_F(ObjectLifecycle, DestroyFromCallbacksIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Engine::Instance().Destroy(victim.get());
            Engine::Instance().Destroy(&gameObject());
        }
        void OnDestroy() override { Journal().push_back("killer.OnDestroy"); }
        // Inside Killer this member is what the unqualified name Journal finds; it forwards to the
        // shared journal.
        std::vector<std::string>& Journal() { return test::Journal(); }
    };
    GameObject* victim = engine().activeScene().CreateGameObject("V");
    victim->AddComponent<Recorder>("v");
    auto* killer = engine().activeScene().CreateGameObject("K")->AddComponent<Killer>();
    killer->victim = victim;
    Frame();
    Take();
    // One frame is enough to remove both root objects, the victim and the killer.
    EXPECT_EQ(engine().activeScene().rootCount(), 0u);
}

TEST_F(ObjectLifecycle, FindsComponentsInChildrenAndParentsAndByPath) {
    GameObject* root = engine().activeScene().CreateGameObject("Root");
    GameObject* hidden = root->CreateChild("Hidden");
    hidden->AddComponent<Recorder>("hidden");
    hidden->SetActive(false);
    GameObject* shown = root->CreateChild("Shown");
    GameObject* deep = shown->CreateChild("Deep");
    auto* rec = deep->AddComponent<Recorder>("deep");
    // Hidden is the first child, but the default search skips inactive objects and reaches Deep.
    // Passing true includes them, so Hidden's recorder is then found first.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->m_tag, "hidden");
    // The upward search starts at the object itself, so Deep's own component is the answer.
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(), rec);
    // The star matches one level of the path, here Shown.
    EXPECT_EQ(engine().activeScene().FindPath("Root/*/Deep"), deep);
    EXPECT_EQ(engine().activeScene().FindPath("Root/Shown/Nope"), nullptr);
    EXPECT_EQ(deep->path(), "Root/Shown/Deep");
    // Deep's own active flag is untouched; it becomes inactive through its new parent, which also
    // hides it from the default search.
    deep->SetParent(hidden);
    EXPECT_FALSE(deep->activeInHierarchy());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    deep->SetParent(deep);  // never under itself
    EXPECT_EQ(deep->parent(), hidden);
}

TEST_F(ObjectLifecycle, ScenesLoadWithActivationHeldBackAndPersistentObjectsSurvive) {
    engine().RegisterScene("Menu", [](Scene& s) { s.CreateGameObject("MenuRoot")->AddComponent<Recorder>("menu"); });
    engine().RegisterScene("Edit", [](Scene& s) { s.CreateGameObject("EditRoot")->AddComponent<Recorder>("edit"); });
    GameObject* keep = engine().activeScene().CreateGameObject("Service");
    keep->AddComponent<Recorder>("service");
    engine().DontDestroyOnLoad(keep);
    auto op = engine().LoadSceneAsync("Menu");
    Frame();
    Frame();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(engine().activeScene().name(), "Menu");
    // Drops what loading Menu recorded, so the later journal covers only the change from Menu to
    // Edit.
    Take();

    op = engine().LoadSceneAsync("Edit");
    // With activation held back, progress stops at 0.9 and Menu stays the active scene however
    // many frames pass. Setting the flag again lets the next frame finish the change.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine().activeScene().name(), "Menu");
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    auto j = Take();
    // Looks for single lines instead of comparing the whole journal, so the order of teardown and
    // waking is left open.
    EXPECT_NE(std::find(j.begin(), j.end(), "menu.OnDestroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "edit.Awake"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "service.OnDestroy"), j.end());
    EXPECT_TRUE(engine().persistentScene().FindPath("Service"));

    LogCapture log;
    EXPECT_FALSE(engine().LoadSceneAsync("Tutorials"));
    EXPECT_TRUE(log.Contains("Scene 'Tutorials' couldn't be loaded"));
}

TEST_F(ObjectLifecycle, FocusAndQuitReachComponents) {
    struct Focus : Component {
        std::vector<bool> seen;
        int quits = 0;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
        void OnApplicationQuit() override { ++quits; }
    };
    auto* f = engine().activeScene().CreateGameObject("F")->AddComponent<Focus>();
    // These calls reach components directly; no frame is run before the results are checked.
    engine().SendApplicationFocus(false);
    engine().SendApplicationFocus(true);
    engine().SendApplicationQuit();
    EXPECT_EQ(f->seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(f->quits, 1);
}

}  // namespace
}  // namespace cvx

namespace cvx {
namespace {

class FrameHooks : public test::EngineTest {};

TEST_F(FrameHooks, HooksMayRemoveThemselvesAndAddOthersWhileRunning) {
    std::vector<std::string> seen;
    Engine::HookId self = 0;
    // The hook captures self by reference because its id is known only once AddHook has returned;
    // a copy would hold 0.
    self = engine().AddHook(FrameStage::Layout, [&] {
        seen.push_back("self");
        engine().RemoveHook(self);  // its own function must survive this call
        engine().AddHook(FrameStage::Layout, [&] { seen.push_back("added"); });
    });
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"self"}));  // the new one starts next frame
    // A single new "added" shows both halves: the first hook is gone and its replacement has run
    // once.
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "added"}));
}

}  // namespace
}  // namespace cvx
