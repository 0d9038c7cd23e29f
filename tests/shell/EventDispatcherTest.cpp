/*
 * Exercises event dispatch in a headless world: registering, calling and removing listeners,
 * dropping those whose owners are destroyed, and the life of the dispatcher object itself. Each
 * test starts with a new world from the fixture; most register lambdas that append a name to the
 * shared calls list, post an event and compare the list. Some tests use the free functions
 * RegisterListener and PostEvent, others call the methods on the dispatcher, and both ways reach
 * the same instance of the world. Where a test destroys something, it runs a frame before it
 * checks the outcome.
 */
#include "shell/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"
#include "shell/EventDispatcherExtension.h"

using namespace game;
using engine::Value;

namespace {

class EventDispatcherTest : public ::testing::Test {
  protected:
    // Must stay the first member: w binds to its world and owner is created in that world, and
    // members are initialised in declaration order.
    engine::HeadlessApp app;
    engine::World& w = app.world();
    engine::GameObject* owner = w.CreateObject("owner");
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, FirstPostCreatesTheDispatcherObjectAndCallsNothing) {
    EXPECT_EQ(EventDispatcher::Existing(w), nullptr);
    // The dispatcher is made on demand by this post. With no listener registered, the post must
    // not leave an empty entry for Disable behind.
    PostEvent(w, EventID::Disable);
    EventDispatcher* d = EventDispatcher::Existing(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject().name(), "Singleton - EventDispatcher");
    EXPECT_EQ(&EventDispatcher::Instance(w), d);
    EXPECT_FALSE(d->HasEntry(EventID::Disable));
}

TEST_F(EventDispatcherTest, CallsInRegistrationOrderWithTheSamePayload) {
    std::vector<TypeBullet> seen;
    RegisterListener(owner, EventID::Bullet, [&](const Value& v) {
        calls.push_back("A");
        seen.push_back(v.AsEnum<TypeBullet>());
    });
    RegisterListener(owner, EventID::Bullet, [&](const Value& v) {
        calls.push_back("B");
        seen.push_back(v.AsEnum<TypeBullet>());
    });
    RegisterListener(owner, EventID::Coin, [&](const Value&) { calls.push_back("coin"); });
    // Two posts to two listeners give four calls. The order A, B, A, B shows that one post
    // finishes its list before the next begins, and the Coin listener adds nothing because its
    // event is not posted.
    PostEvent(w, EventID::Bullet, TypeBullet::Bullet3);
    PostEvent(w, EventID::Bullet, TypeBullet::None);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_EQ(seen, (std::vector<TypeBullet>{TypeBullet::Bullet3, TypeBullet::Bullet3, TypeBullet::None,
                                             TypeBullet::None}));
}

TEST_F(EventDispatcherTest, CallbacksAddedOrRemovedDuringAPostCountFromTheNextPost) {
    auto& d = EventDispatcher::Instance(w);
    // Both ids are declared ahead of the first lambda because it captures them by reference: b
    // gets its value only after that lambda is registered, and late is filled in while a post is
    // running.
    ListenerId late;
    ListenerId b;
    d.RegisterListener(EventID::Coin, owner, [&](const Value&) {
        calls.push_back("A");
        // A default ListenerId tests as false, so the first post adds the listener and the second
        // does not add another. Without this guard each post would register one more.
        if (!late)
            late = d.RegisterListener(EventID::Coin, owner, [&](const Value&) { calls.push_back("late"); });
        // During the first post B is removed but still called, as the post has its list already.
        // During the second the id is gone, and removing it again does nothing.
        d.RemoveListener(EventID::Coin, b);
    });
    b = d.RegisterListener(EventID::Coin, owner, [&](const Value&) { calls.push_back("B"); });
    d.PostEvent(EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}))
        << "the post walks the list as it was when it began";
    calls.clear();
    d.PostEvent(EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "late"}));
}

TEST_F(EventDispatcherTest, RemovingTheOnlyCallbackEmptiesTheEntryOnTheNextPost) {
    auto& d = EventDispatcher::Instance(w);
    const ListenerId id =
        d.RegisterListener(EventID::Coin, owner, [&](const Value&) { calls.push_back("A"); });
    d.RemoveListener(EventID::Coin, id);
    d.RemoveListener(EventID::Coin, id);                 // no longer there: nothing
    d.RemoveListener(EventID::Disable, ListenerId{99});  // no entry: nothing
    // Removing the last callback leaves the empty entry in place; it is the next post that drops
    // it. HasEntry is therefore true here and false after the post.
    EXPECT_TRUE(d.HasEntry(EventID::Coin));
    d.PostEvent(EventID::Coin);
    EXPECT_FALSE(d.HasEntry(EventID::Coin));
    EXPECT_TRUE(calls.empty());
    // An event whose entry was dropped can be registered for again, which makes a new entry.
    d.RegisterListener(EventID::Coin, owner, [&](const Value&) { calls.push_back("again"); });
    d.PostEvent(EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(EventDispatcherTest, RemoveTakesOneRegistrationOfACallbackRegisteredTwice) {
    auto& d = EventDispatcher::Instance(w);
    int n = 0;
    d.RegisterListener(EventID::Coin, owner, [&](const Value&) { ++n; });
    // The two lambdas do the same work but are separate registrations with their own ids. The
    // first post raises n to 2; after one is removed the second post adds 1, giving 3.
    const ListenerId second = d.RegisterListener(EventID::Coin, owner, [&](const Value&) { ++n; });
    d.PostEvent(EventID::Coin);
    EXPECT_EQ(n, 2);
    d.RemoveListener(EventID::Coin, second);
    d.PostEvent(EventID::Coin);
    EXPECT_EQ(n, 3);
}

TEST_F(EventDispatcherTest, APostNeverReachesADestroyedOwner) {
    engine::GameObject* rocket = w.CreateObject("rocket");
    // An owner may be a component as well as an object. Here the listener belongs to the
    // component, and destroying the object that carries it must end the registration too.
    auto* part = w.CreateObject("item")->AddComponent<engine::Component>();
    RegisterListener(rocket, EventID::Disable, [&](const Value&) { calls.push_back("rocket"); });
    RegisterListener(part, EventID::Disable, [&](const Value&) { calls.push_back("item"); });
    RegisterListener(owner, EventID::Disable, [&](const Value&) { calls.push_back("owner"); });
    w.Destroy(rocket);
    w.Destroy(&part->gameObject());
    // The frame lets both destructions go through before the post.
    app.RunFrames(1);
    PostEvent(w, EventID::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner"}));
    // Of the three registrations one is left, so the dead owners' entries are really gone and not
    // just skipped.
    EXPECT_EQ(EventDispatcher::Instance(w).ListenerCount(EventID::Disable), 1u);
}

// A rocket registers for Disable on every flight and is destroyed after it; Disable may not be
// posted for hours of endless play, and the entries of the rockets gone must not pile up meanwhile.
TEST_F(EventDispatcherTest, EntriesOfOwnersGoneDoNotPileUpBetweenPosts) {
    RegisterListener(owner, EventID::Disable, [&](const Value&) { calls.push_back("owner"); });
    auto& d = EventDispatcher::Instance(w);
    // High-water mark, taken after each round, so a pile-up that is cleared away later in the loop
    // would still be caught.
    std::size_t most = 0;
    for (int i = 0; i < 5000; ++i) {
        engine::GameObject* rocket = w.CreateObject("rocket");
        RegisterListener(rocket, EventID::Disable, [&](const Value&) { calls.push_back("rocket"); });
        w.Destroy(rocket);
        app.RunFrames(1);
        most = std::max(most, d.EntryCount(EventID::Disable));
    }
    // The bound leaves room for the living owner and a few dead entries awaiting a clean-up, but
    // not for growth with the 5000 rockets.
    EXPECT_LE(most, 8u);
    // A living rocket registered after all that clearing must still be called, and after the
    // owner, so the clean-up neither drops live entries nor changes their order.
    engine::GameObject* last = w.CreateObject("rocket");
    RegisterListener(last, EventID::Disable, [&](const Value&) { calls.push_back("last rocket"); });
    PostEvent(w, EventID::Disable);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner", "last rocket"}));
}

TEST_F(EventDispatcherTest, AThrowingListenerIsLoggedAndTheLaterOnesStillRun) {
    engine::LogCapture log;
    RegisterListener(owner, EventID::Coin, [&](const Value&) { calls.push_back("A"); });
    // The throwing listener sits between two good ones: A shows that the calls before it count, C
    // that the exception is caught per listener and does not end the post. Its message must reach
    // the error log.
    RegisterListener(owner, EventID::Coin,
                     [&](const Value&) -> void { throw std::runtime_error("purse broke"); });
    RegisterListener(owner, EventID::Coin, [&](const Value&) { calls.push_back("C"); });
    PostEvent(w, EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "purse broke"));
}

TEST_F(EventDispatcherTest, ASecondDispatcherRemovesItselfAndTheFirstKeepsItsListeners) {
    auto& first = EventDispatcher::Instance(w);
    RegisterListener(owner, EventID::Coin, [&](const Value&) { calls.push_back("A"); });
    engine::GameObject* other = w.CreateObject("other");
    other->AddComponent<EventDispatcher>();
    app.RunFrames(1);
    // The whole object that carries the second dispatcher is removed, not just the component.
    EXPECT_TRUE(w.Find("other") == nullptr);
    EXPECT_EQ(&EventDispatcher::Instance(w), &first);
    PostEvent(w, EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventDispatcherTest, DestroyingTheInstanceClearsItAndTheNextUseStartsFresh) {
    RegisterListener(owner, EventID::Coin, [&](const Value&) { calls.push_back("A"); });
    w.Destroy(&EventDispatcher::Instance(w).gameObject());
    app.RunFrames(1);
    EXPECT_EQ(EventDispatcher::Existing(w), nullptr);
    // This post makes a new dispatcher. The listener was held by the destroyed one, so it is not
    // called, and no entry for Coin appears.
    PostEvent(w, EventID::Coin);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(EventDispatcher::Instance(w).HasEntry(EventID::Coin));
}

TEST_F(EventDispatcherTest, TheDispatcherSurvivesASceneLoad) {
    w.RegisterScene("Next", [](engine::World&) {});
    // Registered on the world instead of the fixture's owner object, so the result does not hinge
    // on whether that object outlives the load.
    RegisterListener(w, EventID::Coin, [&](const Value&) { calls.push_back("A"); });
    w.LoadSceneNow("Next");
    PostEvent(w, EventID::Coin);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

}  // namespace
