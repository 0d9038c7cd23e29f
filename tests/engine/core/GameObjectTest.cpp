/*
 * Drives a World through HeadlessApp and checks object lifecycle, update order, hierarchy,
 * transforms, handles and scene loading. Small components write their calls into a vector of
 * strings, so an order of events can be compared as a plain list. Activation takes effect within
 * the call, while Start, Update and destruction wait for a frame. That is why the tests look at
 * the journal both before and after RunFrames, and why FlushDestroyed is called where objects must
 * go between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// Records its lifecycle calls into a shared journal.
class Recorder final : public Component {
  public:
    Recorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void Awake() override { log_.push_back(id_ + ".Awake"); }
    void OnEnable() override { log_.push_back(id_ + ".OnEnable"); }
    void OnDisable() override { log_.push_back(id_ + ".OnDisable"); }
    void Start() override { log_.push_back(id_ + ".Start"); }
    // Counted rather than logged, so log.back() stays the last lifecycle call however many frames
    // run.
    void Update() override { ++updates; }
    void OnDestroy() override { log_.push_back(id_ + ".OnDestroy"); }
    int updates = 0;

  private:
    std::vector<std::string>& log_;
    std::string id_;
};

class GameObjectTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;  // before the app: components write to it while the world ends
    HeadlessApp app;
    // Bound to app's world, so it has to be declared after app.
    World& w = app.world();
};

// Direct children only, in sibling order.
std::vector<std::string> Names(const GameObject& parent) {
    std::vector<std::string> n;
    for (auto& c : parent.children()) n.push_back(c->name());
    return n;
}

TEST_F(GameObjectTest, LifecycleOrderAndStartBeforeFirstUpdate) {
    GameObject* o = w.CreateObject("o");
    auto* r = o->AddComponent<Recorder>(log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    app.RunFrames(1);
    // Start and the first Update fall in the same frame: Start is logged and updates is already 1.
    EXPECT_EQ(log.back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
    o->SetActive(false);
    app.RunFrames(3);
    EXPECT_EQ(r->updates, 1) << "inactive objects get no Update";
    o->SetActive(true);
    // The object was enabled again just before, so OnEnable is the last entry. Destruction at once
    // would have put OnDisable and OnDestroy behind it.
    w.Destroy(o);
    EXPECT_EQ(log.back(), "r.OnEnable") << "destroy is deferred to the end of the frame";
    app.RunFrames(1);
    // An object still active when it is destroyed is disabled first.
    EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(GameObjectTest, AwakeWaitsUntilFirstActivationAndPropagatesThroughHierarchy) {
    GameObject* parent = w.CreateObject("p");
    parent->SetActive(false);
    GameObject* child = w.CreateObject("c", parent);
    // activeSelf is the object's own flag, which the inactive parent leaves alone;
    // activeInHierarchy needs the ancestors active as well.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // This logs c.OnDisable. Switching the parent off and on then adds nothing for the child, as
    // its own flag stays off.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log.back(), "c.OnDisable") << "a child inactive by itself stays inactive";
}

TEST_F(GameObjectTest, InstantiateBuildsBeforeAwakeAndNamesLikeTemplate) {
    std::vector<std::string> seen;
    // Looks for its sibling-to-be from inside Awake, which tells whether the prefab's function had
    // finished by then: the child is created after this component is added.
    struct Peer final : Component {
        std::vector<std::string>* seen;
        void Awake() override {
            seen->push_back(gameObject().FindChild("child") ? "child-present" : "child-missing");
        }
    };
    Prefab p("Enemy", [&](GameObject& o) {
        // seen is set only after AddComponent returns, which works because Awake is held back
        // while the prefab is being built. If it ran inside the call, it would use a pointer not
        // yet set.
        o.AddComponent<Peer>()->seen = &seen;
        w.CreateObject("child", &o);
    });
    GameObject* parent = w.CreateObject("parent");
    GameObject* a = w.Instantiate(p, parent);
    GameObject* b = w.Instantiate(p, parent);
    EXPECT_EQ(a->name(), "Enemy");
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"Enemy", "Enemy"}));
    EXPECT_EQ(parent->GetChild(1), b);
    EXPECT_EQ(seen, (std::vector<std::string>{"child-present", "child-present"}));
}

TEST_F(GameObjectTest, SiblingOrderMoves) {
    GameObject* p = w.CreateObject("p");
    for (const char* n : {"a", "b", "c", "d"}) w.CreateObject(n, p);
    p->FindChild("c")->SetAsFirstSibling();
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "a", "b", "d"}));
    p->FindChild("a")->SetAsLastSibling();
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "b", "d", "a"}));
    // The index counts after the object is taken out: c, b, d, a without a is c, b, d, and a at 1
    // gives c, a, b, d.
    p->FindChild("a")->SetSiblingIndex(1);
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_EQ(p->FindChild("b")->GetSiblingIndex(), 2u);
}

TEST_F(GameObjectTest, TransformComposesTranslationRotationAndScale) {
    GameObject* p = w.CreateObject("p");
    p->SetLocalPosition({1, 2, 0});
    p->SetLocalRotation(90);
    p->SetLocalScale(2);
    GameObject* c = w.CreateObject("c", p);
    c->SetLocalPosition({1, 0, 0});
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (1,
    // 2) to (1, 4). Applying the steps in another order would miss this point.
    const Vec3 wp = c->position();
    EXPECT_NEAR(wp.x, 1, 1e-5);
    EXPECT_NEAR(wp.y, 4, 1e-5);
    // Set in world space, so the parent's move, turn and scale have to be undone to find the local
    // position.
    c->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-5);
    EXPECT_NEAR(c->position().y, 0, 1e-5);
    // The child has no rotation of its own and shows the parent's 90 degrees, which turns its up
    // from (0, 1) to (-1, 0).
    EXPECT_NEAR(c->rotation(), 90, 1e-5);
    EXPECT_NEAR(c->up().x, -1, 1e-5);
}

TEST_F(GameObjectTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* a = w.CreateObject("a");
    a->SetLocalPosition({5, 0, 0});
    GameObject* b = w.CreateObject("b");
    b->SetLocalPosition({1, 1, 0});
    // true keeps the place in the world, so the local x becomes 1 - 5 = -4.
    b->SetParent(a, true);
    EXPECT_NEAR(b->position().x, 1, 1e-5);
    EXPECT_NEAR(b->localPosition().x, -4, 1e-5);
    // false keeps the local values, so without a parent the -4 becomes the world x.
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_NEAR(b->position().x, -4, 1e-5);
}

TEST_F(GameObjectTest, HandlesReportGoneAfterDestroy) {
    GameObject* o = w.CreateObject("o");
    auto* r = o->AddComponent<Recorder>(log, "r");
    Handle<GameObject> ho(o);
    Handle<Recorder> hr(r);
    w.Destroy(o);
    EXPECT_TRUE(ho) << "still there until the frame ends";
    app.RunFrames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(ho.IsGone());
    // IsGone is for a handle whose object has died, not for one that never had an object.
    EXPECT_FALSE(Handle<GameObject>().IsGone());
}

TEST_F(GameObjectTest, DelayedDestroyHonoursGameTime) {
    GameObject* o = w.CreateObject("o");
    Handle<GameObject> h(o);
    w.Destroy(o, 1.0f);
    // At scale 0 the three seconds add nothing to the delay of 1. Afterwards 0.9 falls short of it
    // and 0.2 more makes 1.1, leaving a margin on both sides for the length of a frame.
    w.SetTimeScale(0);
    app.RunFor(3);
    EXPECT_TRUE(h) << "frozen game time does not count";
    w.SetTimeScale(1);
    app.RunFor(0.9f);
    EXPECT_TRUE(h);
    app.RunFor(0.2f);
    EXPECT_FALSE(h);
}

TEST_F(GameObjectTest, UpdatesAddedDuringAFrameStartNextFrame) {
    GameObject* o = w.CreateObject("o");
    struct Spawner final : Component {
        std::vector<std::string>* log;
        bool done = false;
        void Update() override {
            // Without this guard each further frame would add another Recorder.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>(*log, "late");
        }
    };
    o->AddComponent<Spawner>()->log = &log;
    app.RunFrames(1);
    // Awake and OnEnable ran inside AddComponent, in the middle of the frame, but Start had to
    // wait for the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    app.RunFrames(1);
    EXPECT_EQ(log.back(), "late.Start");
}

TEST_F(GameObjectTest, SceneLoadKeepsOnlyDontDestroyOnLoadRoots) {
    w.RegisterScene("Game", [](World& world) { world.CreateObject("fromScene"); });
    GameObject* keep = w.CreateObject("keep");
    w.DontDestroyOnLoad(keep);
    // Kept as a handle because the load frees the object, and a raw pointer could not be asked
    // about it.
    Handle<GameObject> drop(w.CreateObject("drop"));
    w.LoadScene("Game");
    app.RunFrames(1);
    EXPECT_FALSE(drop);
    EXPECT_NE(w.Find("keep"), nullptr);
    EXPECT_NE(w.Find("fromScene"), nullptr);
    EXPECT_EQ(w.sceneName(), "Game");
}

}  // namespace

namespace {

// Logs its updates by name; may turn another component on or off in its own.
class Ticker final : public Component {
  public:
    Ticker(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void Update() override {
        // Logged before the toggle, so a component's own entry comes ahead of the one it wakes.
        log_.push_back(id_);
        if (toggle) toggle->SetActive(!toggle->activeSelf());
    }
    // Null for a ticker that only logs.
    GameObject* toggle = nullptr;

  private:
    std::vector<std::string>& log_;
    std::string id_;
};

// Has no Update, to show that Start does not depend on one.
class StartOnly final : public Component {
  public:
    void Start() override { ++starts; }
    int starts = 0;
};

TEST_F(GameObjectTest, UpdatesRunInCreationOrderAndWokenOnesRunIfTheirTurnIsStillAhead) {
    std::vector<std::string> ticks;
    GameObject* objs[4];
    for (int i = 0; i < 4; ++i) {
        objs[i] = w.CreateObject("o" + std::to_string(i));
        objs[i]->AddComponent<Ticker>(ticks, std::to_string(i));
    }
    app.RunFrames(1);
    objs[0]->SetActive(false);
    objs[3]->SetActive(false);
    app.RunFrames(2);  // long idle: out of the list
    ticks.clear();
    // 1 wakes 3, which comes after it: it runs this frame. 2 wakes 0, whose turn has passed.
    objs[1]->GetComponent<Ticker>()->toggle = objs[3];
    objs[2]->GetComponent<Ticker>()->toggle = objs[0];
    app.RunFrames(1);
    EXPECT_EQ(ticks, (std::vector<std::string>{"1", "2", "3"}));
    // Left set, the toggles would flip again in the next frame: 1 would switch 3 off before its
    // turn, and 2 would switch 0 off.
    objs[1]->GetComponent<Ticker>()->toggle = nullptr;
    objs[2]->GetComponent<Ticker>()->toggle = nullptr;
    ticks.clear();
    app.RunFrames(1);
    // 0 is back in front by its creation order, although it was woken after 3.
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(GameObjectTest, AComponentWithoutUpdateStartsOnceAndAgainNeverCostsAFrame) {
    GameObject* o = w.CreateObject("o");
    auto* s = o->AddComponent<StartOnly>();
    app.RunFrames(3);
    // Switching off and on enables the component a second time, which must not bring a second
    // Start.
    o->SetActive(false);
    o->SetActive(true);
    app.RunFrames(3);
    EXPECT_EQ(s->starts, 1);
}

TEST_F(GameObjectTest, ObjectsFreedBeforeTheirFirstFrameLeaveTheOthersInOrder) {
    // Built and partly freed between frames, as a scene that is loaded and pruned at once.
    std::vector<std::string> ticks;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 6; ++i) {
        objs.push_back(w.CreateObject("o" + std::to_string(i)));
        objs.back()->AddComponent<Ticker>(ticks, std::to_string(i));
    }
    // Takes out the first, the last and two neighbours in the middle, leaving 1 and 4. After the
    // flush the freed entries of objs dangle and must not be used.
    for (int i : {0, 2, 3, 5}) w.Destroy(objs[static_cast<size_t>(i)]);
    // Carries out the deferred destruction without a frame, so the freed components go before any
    // of them has started.
    w.FlushDestroyed();
    GameObject* late = w.CreateObject("o6");
    late->AddComponent<Ticker>(ticks, "6");
    app.RunFrames(2);
    // Two frames' worth: 6 was created last and runs behind 1 and 4, rather than in a place left
    // by a freed one.
    EXPECT_EQ(ticks, (std::vector<std::string>{"1", "4", "6", "1", "4", "6"}));
}

}  // namespace
