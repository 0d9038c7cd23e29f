// Typed messages: a send reaches the handlers of that message with its argument, in the order
// of the components, skips the components without one; a wrong message, argument or handler
// does not compile.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// A message is a type with a static name and an Arg alias; it is passed as a template argument and
// is never instantiated here.
struct Damage {
    static constexpr std::string_view name = "Damage";
    using Arg = float;
};
// Same argument type as Damage: only the type tells them apart.
struct Heal {
    static constexpr std::string_view name = "Heal";
    using Arg = float;
};
// Arg is void for a message that carries nothing, so it is sent with empty parentheses and its
// handler takes no parameter.
struct Wake {
    static constexpr std::string_view name = "Wake";
    using Arg = void;
};
// A record with a vector in it, which makes the difference between passing by reference and
// copying worth checking.
struct Path {
    int id = 0;
    std::vector<float> points;
};
struct Follow {
    static constexpr std::string_view name = "Follow";
    using Arg = Path;
};
// Not a message: no name.
struct Nameless {
    using Arg = float;
};

// Writes "<id>.<message>(<argument>)" into a shared journal for each message it handles.
class Listener : public Component {
  public:
    // Keeps a reference to the journal rather than a copy, so the journal must outlive the
    // component.
    Listener(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    // Handlers are registered in Awake, which has run by the time AddComponent returns, since the
    // tests send messages right after it.
    void Awake() override {
        OnMessage<Damage>(&Listener::OnDamage);
        OnMessage<Wake>(&Listener::OnWake);
    }
    void OnDamage(float amount) {
        log_.push_back(id_ + ".Damage(" + std::to_string(static_cast<int>(amount)) + ")");
    }
    void OnWake() { log_.push_back(id_ + ".Wake"); }
    // Takes the float by const reference where OnDamage takes it by value; both forms fit a
    // message whose Arg is float.
    void OnHeal(const float& amount) {
        log_.push_back(id_ + ".Heal(" + std::to_string(static_cast<int>(amount)) + ")");
    }

  protected:
    std::vector<std::string>& log_;
    std::string id_;
};

// Handles only Heal.
class Healer final : public Listener {
  public:
    using Listener::Listener;
    // Replaces the base Awake without calling it, so Damage and Wake are not registered here even
    // though their handlers are inherited.
    void Awake() override { OnMessage<Heal>(&Listener::OnHeal); }
};

// Handles nothing.
class Deaf final : public Component {};

class Follower final : public Component {
  public:
    // Kept only to compare addresses. It points at the sender's record and must not be followed
    // once that record is gone.
    const Path* seen = nullptr;
    int id = -1;
    size_t points = 0;
    void Awake() override { OnMessage<Follow>(&Follower::Take); }
    void Take(const Path& p) {
        seen = &p;
        id = p.id;
        points = p.points.size();
    }
};

class MessageTest : public ::testing::Test {
  protected:
    // Declared before the app because members are destroyed in reverse order, so the journal is
    // still there while the components that refer to it go away.
    std::vector<std::string> log;
    HeadlessApp app;
    World& w = app.world();
};

TEST_F(MessageTest, ASendReachesEveryHandlerOfItsMessageInComponentOrderWithItsArgument) {
    GameObject* o = w.CreateObject("o");
    o->AddComponent<Listener>(log, "a");
    o->AddComponent<Deaf>();
    o->AddComponent<Healer>(log, "h");
    o->AddComponent<Listener>(log, "b")->SetEnabled(false);  // disabled ones get messages too
    o->AddComponent<Listener>(log, "c");

    EXPECT_TRUE(o->SendMessage<Damage>(7.f));
    EXPECT_TRUE(o->SendMessage<Heal>(2.f));
    EXPECT_TRUE(o->SendMessage<Wake>());
    // The order within each message is the order in which components were added: a, b, c. The
    // Healer sits between a and b but appears only for Heal, and b appears although it is
    // disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Damage(7)", "b.Damage(7)", "c.Damage(7)", "h.Heal(2)",
                                             "a.Wake", "b.Wake", "c.Wake"}));
}

TEST_F(MessageTest, AnObjectWithoutAHandlerIgnoresTheMessage) {
    GameObject* bare = w.CreateObject("bare");
    EXPECT_FALSE(bare->SendMessage<Damage>(1.f));
    GameObject* deaf = w.CreateObject("deaf");
    deaf->AddComponent<Deaf>();
    deaf->AddComponent<Healer>(log, "h");
    // False means that no component handled the message, not that the object has no components:
    // this one has two.
    EXPECT_FALSE(deaf->SendMessage<Damage>(1.f));
    EXPECT_FALSE(deaf->SendMessage<Wake>());
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageTest, ARecordArrivesByReferenceForTheCall) {
    GameObject* o = w.CreateObject("o");
    auto* f = o->AddComponent<Follower>();
    const Path path{3, {1.f, 2.f, 3.f}};
    EXPECT_TRUE(o->SendMessage<Follow>(path));
    EXPECT_EQ(f->seen, &path) << "a const-reference handler gets the sender's record, not a copy";
    EXPECT_EQ(f->id, 3);
    EXPECT_EQ(f->points, 3u);
}

TEST_F(MessageTest, RegisteringAMessageAgainReplacesItsHandler) {
    class Twice final : public Component {
      public:
        std::vector<std::string> got;
        void Awake() override {
            // Both registrations are for the same message, so the second takes the place of the
            // first. If handlers piled up instead, got would hold two entries after one send.
            OnMessage<Damage>(&Twice::First);
            OnMessage<Damage>(&Twice::Second);
        }
        void First(float) { got.push_back("first"); }
        void Second(float) { got.push_back("second"); }
    };
    GameObject* o = w.CreateObject("o");
    auto* t = o->AddComponent<Twice>();
    o->SendMessage<Damage>(1.f);
    EXPECT_EQ(t->got, std::vector<std::string>{"second"});
}

TEST_F(MessageTest, ABroadcastReachesTheObjectThenItsSubtreeDepthFirst) {
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a", root);
    GameObject* a1 = w.CreateObject("a1", a);
    GameObject* b = w.CreateObject("b", root);
    root->AddComponent<Listener>(log, "root");
    a->AddComponent<Listener>(log, "a");
    a1->AddComponent<Listener>(log, "a1");
    b->AddComponent<Listener>(log, "b");
    // Starting from a, the message stays in that subtree and reaches neither root nor b. Starting
    // from root, a1 comes before b, which tells depth-first order from level by level.
    a->BroadcastMessage<Wake>();
    root->BroadcastMessage<Damage>(4.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Wake", "a1.Wake", "root.Damage(4)", "a.Damage(4)",
                                             "a1.Damage(4)", "b.Damage(4)"}));
}

// --- what does not compile ---

template <typename M, typename A>
concept CanSend = requires(GameObject& o, const A& a) {
    // An ill-formed call here makes the concept false instead of stopping the build. That works
    // only while SendMessage rejects bad types in its constraints and not inside its body.
    o.SendMessage<M>(a);
};
template <typename M>
concept CanSendNothing = requires(GameObject& o) {
    o.SendMessage<M>();
};

// No Probe is ever created. Its member functions only supply the signatures that the checks below
// try to register.
class Probe final : public Component {
  public:
    void TakeFloat(float) {}
    void TakeFloatRef(const float&) {}
    void TakeMutableRef(float&) {}
    void TakeInt(int) {}
    void TakeDouble(double) {}
    void TakeNothing() {}
    void TakePathCopy(Path) {}
};

// The handler is a template parameter so that each assertion can name one member function and get
// a yes or no at compile time.
template <typename M, auto Handler>
concept CanHandle = requires(Probe& p) {
    p.OnMessage<M>(Handler);
};

static_assert(CanSend<Damage, float>);
// Plain C++ would turn an int into a float silently, so this holds only because the send compares
// types exactly.
static_assert(!CanSend<Damage, int>, "no conversion to the argument type");
static_assert(!CanSend<Damage, double>);
static_assert(!CanSend<Damage, Path>);
static_assert(!CanSendNothing<Damage>, "a message with an argument needs it");
static_assert(CanSendNothing<Wake>);
static_assert(!CanSend<Wake, float>, "a message without an argument takes none");
static_assert(CanSend<Follow, Path>);
static_assert(!CanSend<Follow, int>);
static_assert(!CanSend<Nameless, float>, "only a declared message can be sent");
static_assert(!CanSendNothing<int>);

static_assert(CanHandle<Damage, &Probe::TakeFloat>);
static_assert(CanHandle<Damage, &Probe::TakeFloatRef>);
// Refused because a handler must not be able to change the sender's argument through a mutable
// reference.
static_assert(!CanHandle<Damage, &Probe::TakeMutableRef>);
static_assert(!CanHandle<Damage, &Probe::TakeInt>, "the handler takes exactly the argument type");
static_assert(!CanHandle<Damage, &Probe::TakeDouble>);
static_assert(!CanHandle<Damage, &Probe::TakeNothing>, "a handler may not drop the argument");
static_assert(CanHandle<Wake, &Probe::TakeNothing>);
static_assert(!CanHandle<Wake, &Probe::TakeFloat>);
// Taking the record by value is allowed; the handler then works on its own copy instead of the
// sender's object.
static_assert(CanHandle<Follow, &Probe::TakePathCopy>);
static_assert(!CanHandle<Nameless, &Probe::TakeFloat>, "only a declared message can be handled");

}  // namespace
