/*
 * Takes objects from a pool tied to one parent and one prefab, switches them off, moves or
 * destroys them, and checks which of them the pool hands out again. Switching an object off is the
 * only step needed to give it back.
 */
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

class ObjectPoolTest : public ::testing::Test {
  protected:
    HeadlessApp app;
    World& w = app.world();
    GameObject* parent = w.CreateObject("parent");
    Prefab shot{"Shot", [](GameObject&) {}};
    // For needs parent and shot, so this member has to stay declared after them.
    ObjectPool& pool = ObjectPool::For(*parent, shot);
};

TEST_F(ObjectPoolTest, EachTemplateHasItsOwnPoolAndCopiesShareIt) {
    const Prefab copy = shot;
    EXPECT_EQ(&ObjectPool::For(*parent, copy), &pool);
    // The name and the empty body match shot's, yet this prefab gets another pool: only copies of
    // a prefab share one.
    const Prefab other("Shot", [](GameObject&) {});
    EXPECT_NE(&ObjectPool::For(*parent, other), &pool);
}

TEST_F(ObjectPoolTest, OnlyItsOwnFlagMakesAnObjectIdleAndLeavingTakesItOut) {
    GameObject* a = pool.Take();
    GameObject* b = pool.Take();
    GameObject* c = pool.Take();
    parent->SetActive(false);  // the pool's parent off: its objects are still in use
    EXPECT_EQ(pool.idleCount(), 0u);
    a->SetActive(false);  // a clear while hidden still counts
    parent->SetActive(true);
    b->SetActive(false);
    c->SetActive(false);
    EXPECT_EQ(pool.idleCount(), 3u);
    c->SetParent(nullptr);  // moved away: no longer the pool's
    w.Destroy(b);
    w.FlushDestroyed();
    // Of three idle objects, c was moved away and b destroyed, which leaves a. Once a is taken the
    // pool has none idle, so the next Take makes a new object.
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_TRUE(a->activeSelf());
    GameObject* made = pool.Take();
    EXPECT_NE(made, c);
    EXPECT_EQ(made->parent(), parent);
    EXPECT_EQ(made->name(), "Shot");
}

}  // namespace
