/*
 * Builds small scenes of ships, enemies, bullets and falling items, runs them for a while and
 * compares the recorded contact calls with the expected ones. When two colliders begin to overlap,
 * the object of each collider gets one call naming the other collider's object, and so does the
 * object holding the body if the collider sits on a child of it. The call is a trigger call if
 * either collider is a trigger, otherwise a collision call. Contacts are gathered first and
 * delivered afterwards, so handlers may deactivate or destroy objects that still have calls
 * waiting. Changing a collider's trigger flag, layer or mask ends its contacts and lets them begin
 * anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physics_test;

namespace {

// The ship: a concave outline, so that Box2D holds it as two pieces.
const Vec2 kShipOutline[] = {{0, 0.5f}, {0.5f, -0.4f}, {0, -0.1f}, {-0.5f, -0.4f}};

// The outline's top point lies above its notch, so an item falling onto it can touch both pieces
// at once; the rows using this ship still expect a single call for each side.
GameObject* Ship(PhysicsScene& s, Vec3 pos, bool trigger) {
    GameObject* ship = s.Object("Ship", pos, "Player");
    PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
    auto* c = ship->AddComponent<Collider2D>();
    c->SetPolygon(kShipOutline);
    c->SetTrigger(trigger);
    return ship;
}

// A chicken: the enemy object holds no collider; its child tagged "Enemy" does.
GameObject* Chicken(PhysicsScene& s, Vec3 pos, bool kinematicBody = false) {
    GameObject* chicken = s.Object("Chicken", pos);
    // With a body here the child's collider belongs to it, and the Chicken object gets calls as
    // well. Without one only ChickenBody does.
    if (kinematicBody) PhysicsScene::Body(chicken, RigidbodyType2D::Kinematic);
    GameObject* body = s.Object("ChickenBody", {}, "Enemy", chicken);
    body->SetLocalPosition({0, 0.1f, 0});
    PhysicsScene::Box(body, {0.6f, 0.6f});
    return chicken;
}

// A trigger on a kinematic body, moved up by code at 10 units per second. From y = -3 its top
// reaches an enemy whose lower edge is at -0.2 after about 0.27 s, well within a row's second.
GameObject* PlayerBullet(PhysicsScene& s, Vec3 pos) {
    GameObject* b = s.Object("Bullet", pos);
    PhysicsScene::Body(b, RigidbodyType2D::Kinematic);
    PhysicsScene::Box(b, {0.1f, 0.3f}, true);
    b->AddComponent<Mover>(Vec3{0, 10, 0});
    return b;
}

// Has no gravity: the Mover carries it down at 7 units per second, so it is a dynamic body whose
// place is set by code.
GameObject* Egg(PhysicsScene& s, Vec3 pos) {
    GameObject* egg = s.Object("Egg", pos);
    PhysicsScene::Body(egg, RigidbodyType2D::Dynamic, 0);
    PhysicsScene::Circle(egg, 0.15f);
    egg->AddComponent<Mover>(Vec3{0, -7, 0});
    return egg;
}

// Unlike the egg it is moved by the physics alone, with gravity at full scale.
GameObject* Food(PhysicsScene& s, Vec3 pos) {
    GameObject* food = s.Object("Food", pos);
    PhysicsScene::Body(food, RigidbodyType2D::Dynamic, 1);
    PhysicsScene::Box(food, {0.3f, 0.3f});
    return food;
}

struct PairRow {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    // Compared as a whole, so a call missing here fails the row as much as one that never came.
    std::vector<Call> expected;  // every contact call, each exactly once
    float seconds = 1.f;
};

// Takes the order of delivery out of the comparison but keeps duplicates, so a contact reported
// twice still fails.
std::vector<Call> Sorted(std::vector<Call> v) {
    std::sort(v.begin(), v.end(), [](const Call& a, const Call& b) {
        return std::tie(a.receiver, a.other, a.trigger) < std::tie(b.receiver, b.other, b.trigger);
    });
    return v;
}

TEST(PhysicsContacts, EveryPairTheGameNeedsReportsItsContactOnce) {
    const PairRow rows[] = {
        {"player bullet vs enemy collider on a child of a moving enemy",
         [](PhysicsScene& s) {
             PlayerBullet(s, {0, -3, 0});
             // The enemy drifts only about 0.13 to the side until the bullet arrives, and its half
             // width of 0.3 still covers the bullet's path.
             Chicken(s, {0, 0, 0})->AddComponent<Mover>(Vec3{0.5f, 0, 0});
         },
         {{"Bullet", "ChickenBody", true}, {"ChickenBody", "Bullet", true}}},
        {"player bullet vs enemy collider under a kinematic enemy body",
         [](PhysicsScene& s) {
             PlayerBullet(s, {0, -3, 0});
             // The third expected call is for the object with the body. It names Bullet like the
             // collider's own call, while the bullet gets one call only, naming ChickenBody.
             Chicken(s, {0, 0, 0}, true);
         },
         {{"Bullet", "ChickenBody", true}, {"ChickenBody", "Bullet", true}, {"Chicken", "Bullet", true}}},
        {"player bullet vs BulletManager strip",
         [](PhysicsScene& s) {
             // The strip's lower edge is at 6.75 and the bullet's top starts at 5.15, so they meet
             // after 0.16 s. The strip has no rigidbody.
             PlayerBullet(s, {0, 5, 0});
             PhysicsScene::Box(s.Object("Top", {0, 7, 0}, "BulletManager"), {8, 0.5f});
         },
         {{"Bullet", "Top", true}, {"Top", "Bullet", true}}},
        {"egg moved by code vs solid ship",
         [](PhysicsScene& s) {
             Egg(s, {0, 0, 0});
             Ship(s, {0, -3, 0}, false);
         },
         {{"Egg", "Ship", false}, {"Ship", "Egg", false}}},
        {"egg moved by code vs shield (trigger child of the ship's body)",
         [](PhysicsScene& s) {
             // The ship has no collider of its own here. It hears of the egg only because the
             // shield's collider belongs to its body, and the egg is told of the shield, not of
             // the ship.
             Egg(s, {0, 0, 0});
             GameObject* ship = s.Object("Ship", {0, -3, 0}, "Player");
             PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
             PhysicsScene::Circle(s.Object("Shield", {0, -3, 0}, "Safe", ship), 0.8f, true);
         },
         {{"Egg", "Shield", true}, {"Shield", "Egg", true}, {"Ship", "Egg", true}}},
        {"falling food vs solid ship",
         [](PhysicsScene& s) {
             Food(s, {0, 0, 0});
             Ship(s, {0, -3, 0}, false);
         },
         {{"Food", "Ship", false}, {"Ship", "Food", false}}},
        {"falling food vs ship in its safe period (trigger)",
         [](PhysicsScene& s) {
             // As a trigger the ship doesn't stop the food, which falls on through it; passing
             // both pieces of the outline must still make one contact.
             Food(s, {0, 0, 0});
             Ship(s, {0, -3, 0}, true);
         },
         {{"Food", "Ship", true}, {"Ship", "Food", true}}},
        {"falling food vs floor strip",
         [](PhysicsScene& s) {
             // The food drops 0.75 onto the floor's top at -6.4 and stays there for the rest of
             // the second, without the lasting contact being reported again.
             Food(s, {0, -5.5f, 0});
             PhysicsScene::Box(s.Object("Floor", {0, -6.6f, 0}, "Floor"), {10, 0.4f});
         },
         {{"Food", "Floor", false}, {"Floor", "Food", false}}},
        {"solid ship vs solid enemy, both moved by code",
         [](PhysicsScene& s) {
             // The gap of 3.4 closes at 8 units per second, so they meet after 0.43 s and are
             // through each other 0.15 s later. Neither side is a dynamic body, so Box2D alone
             // would begin no contact, though both colliders are solid.
             GameObject* ship = s.Object("Ship", {-2, -3, 0}, "Player");
             PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
             PhysicsScene::Box(ship, {0.6f, 0.6f});
             ship->AddComponent<Mover>(Vec3{4, 0, 0});
             Chicken(s, {2, -3.1f, 0})->AddComponent<Mover>(Vec3{-4, 0, 0});
         },
         {{"Ship", "ChickenBody", false}, {"ChickenBody", "Ship", false}}},
        {"boss bullet (body-less trigger) vs ship",
         [](PhysicsScene& s) {
             // The bullet has no rigidbody and the ship a kinematic one, again a pair Box2D
             // doesn't begin by itself.
             GameObject* b = s.Object("BossBullet", {0, 0, 0});
             PhysicsScene::Circle(b, 0.1f, true);
             b->AddComponent<Mover>(Vec3{0, -8, 0});
             GameObject* ship = s.Object("Ship", {0, -3, 0}, "Player");
             PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
             PhysicsScene::Box(ship, {0.6f, 0.6f});
         },
         {{"BossBullet", "Ship", true}, {"Ship", "BossBullet", true}}},
        {"falling wreck crosses the strip below y = -8",
         [](PhysicsScene& s) {
             GameObject* wreck = s.Object("Wreck", {0, -6, 0});
             // Thrown upwards first, the wreck's lower edge reaches the strip's top at -8 after
             // about 0.7 s.
             PhysicsScene::Body(wreck, RigidbodyType2D::Dynamic)->SetVelocity({0.5f, 1});
             PhysicsScene::Box(wreck, {0.5f, 0.5f});
             PhysicsScene::Box(s.Object("Bottom", {0, -8.5f, 0}), {10, 1}, true);
         },
         {{"Wreck", "Bottom", true}, {"Bottom", "Wreck", true}}},
    };
    for (const PairRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row, so no calls or objects are carried over.
        PhysicsScene s;
        row.build(s);
        s.app.RunFor(row.seconds);
        EXPECT_EQ(Sorted(s.calls), Sorted(row.expected));
    }
}

TEST(PhysicsContacts, AContactHeldForMinutesAmongPassingOnesBeginsOnce) {
    // A long hold outlasts every count the physics keeps of its passes; bullets crossing the
    // pair all the while keep its table of pairs filling and being rebuilt.
    PhysicsScene s;
    GameObject* a = s.Object("A", {0, 0, 0});
    PhysicsScene::Box(a, {1, 1}, true);
    // In 120 s A creeps from 0 to 1.2 while B stays at 0.3. Both are 1 wide, so at a distance of
    // 0.9 they still overlap at the end.
    a->AddComponent<Mover>(Vec3{0.01f, 0, 0});
    PhysicsScene::Box(s.Object("B", {0.3f, 0, 0}), {1, 1});
    // Each bullet starts one unit lower than the one before, so at 2.5 units per second they
    // arrive 0.4 s apart and pairs keep coming and going.
    for (int i = 0; i < 40; ++i) {
        GameObject* bullet =
            s.Object("Bullet", {-2.f + 0.1f * static_cast<float>(i), -6.f - static_cast<float>(i), 0});
        PhysicsScene::Box(bullet, {0.1f, 0.3f}, true);
        bullet->AddComponent<Mover>(Vec3{0, 2.5f, 0});
    }
    s.app.RunFor(120);
    EXPECT_EQ(s.Count({"A", "B", true}), 1);
    EXPECT_EQ(s.Count({"B", "A", true}), 1);
    // Apart for a while, then together again: it begins anew, however long the parting (around
    // 256 passes too).
    for (int k = 0; k < 24; ++k) {
        a->SetLocalPosition({5, 0, 0});
        // At 0.02 s a step, the partings last from about 250 steps to about 261, one length after
        // another across 256. A counter of eight bits that had wrapped round could take the old
        // contact for one still held.
        s.app.RunFor(5.f + 0.01f * static_cast<float>(k));
        a->SetLocalPosition({0, 0, 0});
        s.app.RunFor(0.2f);
        // The long hold made the first begin, and each round adds exactly one.
        EXPECT_EQ(s.Count({"A", "B", true}), 2 + k) << "apart " << 5 + 0.01 * k << " s";
    }
}

// Builds on a bare HeadlessApp, as the colliders have to exist before Install is called. Install
// must find those already in the world, not only the ones added later.
TEST(PhysicsContacts, PhysicsInstalledAfterTheSceneWasBuiltTakesItIn) {
    HeadlessApp app;
    std::vector<Call> calls;
    GameObject* a = app.world().CreateObject("A");
    a->AddComponent<Recorder>(&calls);
    a->AddComponent<Collider2D>()->SetTrigger(true);
    GameObject* b = app.world().CreateObject("B");
    b->AddComponent<Recorder>(&calls);
    // Without gravity B stays on A, so a single contact is expected, with one call for each side.
    b->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    b->AddComponent<Collider2D>();
    Physics2D::Install(app.world());
    app.RunFor(0.1f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(b->GetComponent<Collider2D>()->inWorld());
}

TEST(PhysicsContacts, FallingWreckIsSimulatedPastTheStrip) {
    PhysicsScene s;
    GameObject* wreck = s.Object("Wreck", {0, -6, 0});
    PhysicsScene::Body(wreck, RigidbodyType2D::Dynamic)->SetVelocity({0.5f, 1});
    PhysicsScene::Box(wreck, {0.5f, 0.5f});
    s.app.RunFor(0.5f);
    // After 25 steps the wreck is at -6 + 0.5 - 1.28 = -6.78, after 50 at -6 + 1 - 5 = -10. The
    // sideways speed of 0.5 leads to x = 0.5, showing that nothing held it on the way.
    EXPECT_GT(wreck->position().y, -8);  // rises first, then falls
    s.app.RunFor(0.5f);
    EXPECT_LT(wreck->position().y, -8);
    EXPECT_NEAR(wreck->position().x, 0.5f, 0.02f);
}

TEST(PhysicsContacts, FoodLandsOnTheFloorAndComesToRest) {
    PhysicsScene s;
    GameObject* food = s.Object("Food", {0, -4, 0});
    food->SetLocalRotation(37);
    auto* rb = PhysicsScene::Body(food, RigidbodyType2D::Dynamic, 0.7f);
    rb->SetVelocity({3, 3});
    rb->AddTorque(15);
    PhysicsScene::Box(food, {0.3f, 0.3f});
    PhysicsScene::Box(s.Object("Floor", {0, -6.6f, 0}, "Floor"), {20, 0.4f});

    const bool rested = s.app.RunUntil(
        [&] {
            // The contact is asked for too, so that rest counts only after the food has met the
            // floor.
            return s.Count({"Food", "Floor", false}) > 0 &&
                   std::hypot(rb->velocity().x, rb->velocity().y) < 0.00001f;
        },
        10);
    EXPECT_TRUE(rested);
    // The floor's top is at -6.4 and half the box is 0.15, so lying flat its centre is at -6.25.
    // Balanced on a corner it would be 0.21 above the floor, outside the tolerance.
    EXPECT_NEAR(food->position().y, -6.4f + 0.15f, 0.05f);
}

// Stands for a bullet that is spent on its first hit: it turns its object off in the middle of the
// delivery.
class DeactivateOnTrigger final : public Component {
  public:
    void OnTriggerEnter(Collider2D&) override { gameObject().SetActive(false); }
};

TEST(PhysicsContacts, ObjectDeactivatedByAnEarlierCallGetsNoMoreButTheOtherSideDoes) {
    // A bullet overlapping two enemies in one step reports to the first and is then inactive.
    PhysicsScene s;
    PhysicsScene::Box(s.Object("Enemy1", {0, 0, 0}, "Enemy"), {1, 1});
    PhysicsScene::Box(s.Object("Enemy2", {0.1f, 0, 0}, "Enemy"), {1, 1});
    GameObject* bullet = s.Object("Bullet", {0, 0, 0});
    PhysicsScene::Body(bullet, RigidbodyType2D::Kinematic);
    PhysicsScene::Box(bullet, {0.1f, 0.3f}, true);
    bullet->AddComponent<DeactivateOnTrigger>();
    s.app.RunFor(0.1f);

    EXPECT_FALSE(bullet->activeSelf());
    // Only the sum is checked, as either enemy may come first. Each enemy still gets its own call,
    // although the bullet may be inactive by then.
    EXPECT_EQ(s.Count({"Bullet", "Enemy1", true}) + s.Count({"Bullet", "Enemy2", true}), 1);
    EXPECT_EQ(s.Count({"Enemy1", "Bullet", true}), 1);
    EXPECT_EQ(s.Count({"Enemy2", "Bullet", true}), 1);
}

TEST(PhysicsContacts, DeactivationRemovesContactsAndReactivationUsesTheCurrentPose) {
    PhysicsScene s;
    PhysicsScene::Box(s.Object("A", {0, 0, 0}), {1, 1}, true);
    PhysicsScene::Box(s.Object("C", {5, 0, 0}), {1, 1}, true);
    GameObject* b = s.Object("B", {0, 0, 0});
    PhysicsScene::Body(b, RigidbodyType2D::Dynamic, 0);
    PhysicsScene::Box(b, {1, 1});
    s.app.RunFor(0.1f);
    EXPECT_EQ(s.Count({"B", "A", true}), 1);

    b->SetActive(false);
    s.app.RunFor(0.1f);
    // Nothing has moved, so only the deactivation can have ended the old contact; the counts of 2
    // show that it did.
    b->SetActive(true);  // back where it was: a new contact begins
    s.app.RunFor(0.1f);
    EXPECT_EQ(s.Count({"B", "A", true}), 2);
    EXPECT_EQ(s.Count({"A", "B", true}), 2);

    b->SetActive(false);
    b->SetPosition({5, 0, 0});  // moved while inactive
    s.app.RunFor(0.1f);
    b->SetActive(true);
    s.app.RunFor(0.1f);
    // Still 2: the collider must not come back at its old place, not even for one step, before it
    // takes the new pose.
    EXPECT_EQ(s.Count({"B", "A", true}), 2);
    EXPECT_EQ(s.Count({"B", "C", true}), 1);
}

TEST(PhysicsContacts, DisabledColliderStopsContactsOfItsObject) {
    PhysicsScene s;
    PhysicsScene::Box(s.Object("Enemy", {0, 0, 0}, "Enemy"), {1, 1});
    GameObject* ship = s.Object("Ship", {0, -3, 0}, "Player");
    PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
    Collider2D* c = PhysicsScene::Box(ship, {0.6f, 0.6f});
    c->SetEnabled(false);  // the dead ship
    s.w.tweens().MoveY(ship, 0, 0.3f);
    s.app.RunFor(0.5f);
    // By now the tween has brought the ship to y = 0, right over the enemy, and a disabled
    // collider still reports nothing.
    EXPECT_TRUE(s.calls.empty());
    // The ship is at rest, so enabling alone has to begin the contact.
    c->SetEnabled(true);
    s.app.RunFor(0.1f);
    EXPECT_EQ(s.Count({"Ship", "Enemy", false}), 1);
}

// Destroys its victims at the first trigger call and notes how many calls were recorded until
// then. Both pointers belong to the test and must be set before the scene runs.
class DestroyOthers final : public Component {
  public:
    std::vector<GameObject*> victims;
    size_t* callsAtDestroy = nullptr;
    std::vector<Call>* log = nullptr;
    void OnTriggerEnter(Collider2D&) override {
        if (victims.empty()) return;
        std::vector<GameObject*> now;
        // Emptied before anything is destroyed, so a further call returns at once, and the loop
        // runs over a local list that outlives this component.
        now.swap(victims);
        *callsAtDestroy = log->size();
        // Fetched while the component still exists. Once its own object may have been freed, only
        // locals can be used.
        World& w = world();
        for (GameObject* v : now) w.Destroy(v);
        w.FlushDestroyed();  // gone now, not at the end of the frame; this too, maybe
    }
};

TEST(PhysicsContacts, ObjectsDestroyedDuringDeliveryAreNeverReached) {
    // A's handler frees other objects, or its own, while their contacts wait to be delivered.
    for (const bool self : {false, true}) {
        SCOPED_TRACE(self ? "its own object" : "the others");
        PhysicsScene s;
        GameObject* a = s.Object("A", {0, 0, 0});
        PhysicsScene::Box(a, {1, 1}, true);
        GameObject* b = s.Object("B", {0.2f, 0, 0});
        GameObject* c = s.Object("C", {-0.2f, 0, 0});
        PhysicsScene::Box(b, {1, 1});
        PhysicsScene::Box(c, {1, 1});
        size_t callsAtDestroy = 0;
        auto* d = a->AddComponent<DestroyOthers>();
        // In the first round A destroys both its partners, in the second itself. Either way the
        // contacts waiting in the same delivery refer to freed objects.
        d->victims = self ? std::vector<GameObject*>{a} : std::vector<GameObject*>{b, c};
        d->log = &s.calls;
        d->callsAtDestroy = &callsAtDestroy;
        s.app.RunFor(0.2f);

        // A overlaps both B and C but is told of one only: after that either the other partner or
        // A itself is gone.
        EXPECT_EQ(s.Count({"A", "B", true}) + s.Count({"A", "C", true}), 1);
        const std::vector<std::string> gone =
            self ? std::vector<std::string>{"A"} : std::vector<std::string>{"B", "C"};
        // From the noted index on, no call may go to a destroyed object or name it as the other
        // side. The records are compared by name, so the freed objects aren't touched.
        for (size_t i = callsAtDestroy; i < s.calls.size(); ++i) {
            for (const std::string& g : gone) {
                EXPECT_NE(s.calls[i].receiver, g);
                EXPECT_NE(s.calls[i].other, g);
            }
        }
    }
}

TEST(PhysicsContacts, TurningTriggerSolidBeginsTheContactAgainAsCollision) {
    // The ship's safe period ends while an enemy overlaps it.
    PhysicsScene s;
    PhysicsScene::Box(s.Object("Enemy", {0, 0, 0}, "Enemy"), {1, 1});
    GameObject* ship = s.Object("Ship", {0, 0.2f, 0}, "Player");
    PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
    Collider2D* c = PhysicsScene::Box(ship, {0.6f, 0.6f}, true);
    s.app.RunFor(0.2f);
    EXPECT_EQ(s.Count({"Ship", "Enemy", true}), 1);
    EXPECT_EQ(s.Count({"Ship", "Enemy", false}), 0);
    // The pair overlaps all the time, so the change of the flag alone has to end the trigger
    // contact and begin a collision. The trigger count stays 1, which shows that the old kind
    // isn't reported once more.
    c->SetTrigger(false);
    s.app.RunFor(0.2f);
    EXPECT_EQ(s.Count({"Ship", "Enemy", true}), 1);
    EXPECT_EQ(s.Count({"Ship", "Enemy", false}), 1);
    EXPECT_EQ(s.Count({"Enemy", "Ship", false}), 1);
}

TEST(PhysicsContacts, ColliderFallsBackToItsOwnBodyWhenItsRigidbodyIsDisabled) {
    PhysicsScene s;
    GameObject* chicken = s.Object("Chicken", {0, 0, 0});
    auto* rb = PhysicsScene::Body(chicken, RigidbodyType2D::Kinematic);
    Collider2D* c = PhysicsScene::Box(s.Object("ChickenBody", {0, 0, 0}, "Enemy", chicken), {0.6f, 0.6f});
    s.app.RunFor(0.05f);
    EXPECT_EQ(c->attachedRigidbody(), rb);

    rb->SetEnabled(false);
    // Holds at once, without a step in between. The collider stays in the world on its own, so the
    // bullet below still meets it.
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // Starts at y = -1 and crosses the enemy's box within the 0.3 s, so it is gone again before
    // the rigidbody is enabled.
    PlayerBullet(s, {0, -1, 0});
    s.app.RunFor(0.3f);
    EXPECT_EQ(s.Count({"ChickenBody", "Bullet", true}), 1);
    EXPECT_EQ(s.Count({"Chicken", "Bullet", true}), 0);  // no body object any more

    rb->SetEnabled(true);
    s.app.RunFor(0.05f);
    // Enabling the rigidbody again gives it the collider back after a step.
    EXPECT_EQ(c->attachedRigidbody(), rb);
}

}  // namespace

namespace {

// One change made to a collider that already overlaps another. The builder places the two so that
// they stay together, since no later movement may be what begins the new contact.
struct RemakeRow {
    const char* name;
    // Builds two overlapping colliders that have rested together; returns the one to change.
    std::function<Collider2D*(PhysicsScene&)> build;
    std::function<void(Collider2D&)> change;
    std::vector<Call> before, after;  // contact calls up to the change, and those it brings
};

// At y = 0.2 the ship covers -0.1 to 0.5 and so overlaps an enemy of height 1 around 0. Layer 3 is
// the one the mask row below shuts out.
GameObject* RestingShip(PhysicsScene& s, bool trigger, int layer = 3) {
    GameObject* ship = s.Object("Ship", {0, 0.2f, 0}, "Player");
    PhysicsScene::Body(ship, RigidbodyType2D::Kinematic);
    PhysicsScene::Box(ship, {0.6f, 0.6f}, trigger)->SetLayer(layer);
    return ship;
}

TEST(PhysicsContacts, ColliderChangedWhileOverlappingBeginsTheContactAgain) {
    // Long enough at rest that a sleeping body would see nothing new.
    constexpr float kRest = 2.f;
    const RemakeRow rows[] = {
        {"shield drops: kinematic ship turns solid over a still trigger enemy",
         [](PhysicsScene& s) {
             // The enemy stays a trigger, so the pair makes trigger calls both before and after.
             // The contact begins again all the same, because the ship's collider has changed.
             PhysicsScene::Box(s.Object("Enemy", {0, 0, 0}, "Enemy"), {1, 1}, true);
             return RestingShip(s, true)->GetComponent<Collider2D>();
         },
         [](Collider2D& c) { c.SetTrigger(false); },
         {{"Ship", "Enemy", true}, {"Enemy", "Ship", true}},
         {{"Ship", "Enemy", true}, {"Enemy", "Ship", true}}},
        {"shield drops over a solid enemy resting under a kinematic body",
         [](PhysicsScene& s) {
             // Now both sides end up solid, so the second round comes as collisions, and the
             // Chicken object is told as well because it holds the body.
             Chicken(s, {0, 0, 0}, true);
             return RestingShip(s, true)->GetComponent<Collider2D>();
         },
         [](Collider2D& c) { c.SetTrigger(false); },
         {{"Ship", "ChickenBody", true}, {"ChickenBody", "Ship", true}, {"Chicken", "Ship", true}},
         {{"Ship", "ChickenBody", false}, {"ChickenBody", "Ship", false}, {"Chicken", "Ship", false}}},
        {"layer change admits a pair the mask kept apart",
         [](PhysicsScene& s) {
             // Clears bit 3 of the mask, 0xFFFF becoming 0xFFF7. The ship's own mask admits the
             // enemy, but both sides have to agree; on layer 0 the ship passes and the contact
             // begins.
             PhysicsScene::Box(s.Object("Enemy", {0, 0, 0}, "Enemy"), {1, 1}, true)
                 ->SetCollisionMask(static_cast<uint16_t>(~(1u << 3)));
             return RestingShip(s, false)->GetComponent<Collider2D>();
         },
         [](Collider2D& c) { c.SetLayer(0); },
         {},
         {{"Ship", "Enemy", true}, {"Enemy", "Ship", true}}},
        {"mask change admits a pair",
         [](PhysicsScene& s) {
             PhysicsScene::Box(s.Object("Enemy", {0, 0, 0}, "Enemy"), {1, 1}, true);
             Collider2D* c = RestingShip(s, false)->GetComponent<Collider2D>();
             // A mask of 0 admits no layer at all, so the pair is silent until the change opens
             // it.
             c->SetCollisionMask(0);
             return c;
         },
         [](Collider2D& c) { c.SetCollisionMask(0xFFFF); },
         {},
         {{"Ship", "Enemy", true}, {"Enemy", "Ship", true}}},
        {"item asleep on the floor: the floor turns trigger",
         [](PhysicsScene& s) {
             // The food falls 0.05 onto the floor and goes to sleep during the rest. Box2D looks
             // for no new contacts between a sleeping body and a static one, so the change has to
             // wake the food even though it was made to the floor.
             Food(s, {0, -6.2f, 0});
             return PhysicsScene::Box(s.Object("Floor", {0, -6.6f, 0}, "Floor"), {10, 0.4f});
         },
         [](Collider2D& c) { c.SetTrigger(true); },
         {{"Food", "Floor", false}, {"Floor", "Food", false}},
         {{"Food", "Floor", true}, {"Floor", "Food", true}}},
        {"sleeping item whose own collider turns trigger on a solid floor",
         [](PhysicsScene& s) {
             // The same pair, but the changed collider is the sleeping one. The solid floor no
             // longer holds it, and the contact counts as a trigger one.
             Food(s, {0, -6.2f, 0});
             PhysicsScene::Box(s.Object("Floor", {0, -6.6f, 0}, "Floor"), {10, 0.4f});
             return s.w.Find("Food")->GetComponent<Collider2D>();
         },
         [](Collider2D& c) { c.SetTrigger(true); },
         {{"Food", "Floor", false}, {"Floor", "Food", false}},
         {{"Food", "Floor", true}, {"Floor", "Food", true}}},
    };
    for (const RemakeRow& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsScene s;
        Collider2D* changed = row.build(s);
        s.app.RunFor(kRest);
        EXPECT_EQ(Sorted(s.calls), Sorted(row.before));
        // Dropped here so that the next comparison sees only the calls the change brings.
        s.calls.clear();
        row.change(*changed);
        s.app.RunFor(0.2f);
        EXPECT_EQ(Sorted(s.calls), Sorted(row.after));
    }
}

}  // namespace

namespace {

// The grid is only the own pass's broad phase: whatever its area and cells, the same contacts
// begin (in another order at most), also between colliders beyond it or larger than a cell; a grid
// that is not positive is logged and the default taken.
TEST(PhysicsContacts, AnyGridFindsTheSameContacts) {
    // Plays the same scene with the given grid and returns its calls sorted, since a grid may
    // change the order of the contacts but not the set.
    const auto run = [](const ContactGridSettings& grid) {
        PhysicsScene s(grid);
        PhysicsScene::Box(s.Object("Floor", {0, -6.6f, 0}, "Floor"), {40, 0.4f});
        for (int i = 0; i < 16; ++i) {
            // Half of them far beyond the default grid.
            const float x = (i % 2 ? 14.f : -3.f) + 0.5f * static_cast<float>(i / 2);
            GameObject* f = s.Object(("Food" + std::to_string(i)).c_str(), {x, 1 + 0.3f * (i % 3), 0});
            f->SetLocalRotation(static_cast<float>(i * 17 % 60));
            PhysicsScene::Body(f, RigidbodyType2D::Dynamic);
            PhysicsScene::Box(f, {0.3f, 0.3f});
            GameObject* b = s.Object(("Bullet" + std::to_string(i)).c_str(), {x, -6, 0});
            PhysicsScene::Body(b, RigidbodyType2D::Kinematic);
            PhysicsScene::Box(b, {0.1f, 0.3f}, true);
            // Rises while the food above it falls, so each bullet meets its food in the air and
            // passes the band and its chicken.
            b->AddComponent<Mover>(Vec3{0, 5, 0});
            GameObject* c = s.Object(("Chicken" + std::to_string(i)).c_str(), {x, -2, 0});
            PhysicsScene::Circle(c, 0.2f, true);
        }
        // Larger than a cell of any grid below: across both groups.
        PhysicsScene::Box(s.Object("Band", {5, -4, 0}, "Band"), {30, 0.5f}, true);
        // The highest food falls 7.85 to the floor in about 1.3 s, leaving time to settle.
        s.app.RunFor(2.5f);
        return Sorted(s.calls);
    };
    // The default grid gives the reference. The counts below make sure that it isn't itself
    // lacking contacts, which comparing the runs alone wouldn't show.
    const std::vector<Call> expected = run({});
    const auto count = [&](const char* a, const char* b, bool trigger) {
        return std::count_if(expected.begin(), expected.end(), [&](const Call& c) {
            // Compares by prefix, so that "Food" stands for Food0 to Food15.
            return c.receiver.starts_with(a) && c.other.starts_with(b) && c.trigger == trigger;
        });
    };
    // Every falling item meets its bullet, chicken and the band, and each bullet its chicken and
    // the band, near the grid and far beyond it.
    const std::pair<const char*, const char*> ownPairs[] = {
        {"Food", "Bullet"}, {"Food", "Chicken"}, {"Food", "Band"}, {"Bullet", "Chicken"}, {"Bullet", "Band"}};
    for (const auto& [a, b] : ownPairs) {
        EXPECT_EQ(count(a, b, true), 16) << a << " " << b;
        EXPECT_EQ(count(b, a, true), 16) << b << " " << a;
    }
    // A lower bound only: an item that bounces off the floor and comes down again begins another
    // contact.
    EXPECT_GE(count("Food", "Floor", false), 16);

    // Comparisons with NaN are false, so a test for values of zero or less would let it through;
    // it has to count as not positive.
    const float nan = std::nanf("");
    struct GridRow {
        const char* name;
        ContactGridSettings grid;
        // True for the rows whose settings are refused. These must give the same contacts too, as
        // the default grid is used instead.
        bool logged;
    };
    const GridRow rows[] = {
        {"a narrow area of small cells",
         {.halfWidth = 2, .halfHeight = 3, .cell = 0.25f, .orderCell = 0.2f},
         false},
        {"cells larger than the area", {.halfWidth = 1, .halfHeight = 1, .cell = 4, .orderCell = 4}, false},
        {"an area wider than the scene",
         {.halfWidth = 30, .halfHeight = 12, .cell = 0.75f, .orderCell = 0.5f},
         false},
        {"no cell size", {.halfWidth = 10, .halfHeight = 10, .cell = 0, .orderCell = 1}, true},
        {"a negative area", {.halfWidth = -6, .halfHeight = 10, .cell = 1, .orderCell = 1}, true},
        {"no order cell", {.halfWidth = 10, .halfHeight = 10, .cell = 1, .orderCell = nan}, true},
    };
    for (const GridRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so a warning from an earlier grid can't count for this one.
        LogCapture log;
        EXPECT_EQ(run(row.grid), expected);
        // Checked both ways: a usable grid, however odd its sizes, must not be warned about.
        EXPECT_EQ(log.Contains(LogLevel::Warn, "contact grid"), row.logged);
    }
}

}  // namespace
