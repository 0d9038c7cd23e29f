/*
 * Presses at canvas points are run against a world collider, and the tests check which objects
 * hear them. SetUp places the ship and runs one frame, then each test adds what competes for the
 * press: a masked shot, a button or a body with a child collider. PointerLog components append
 * "name:phase" to one shared log, so comparing the log checks the receivers and their order
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PointerEventData.h"

using namespace engine;
using engine::testing::PointerLog;
using engine::testing::UIFixture;

namespace {

// The ship: a body at world (0, -4), canvas (360, 1040), with a 1 x 1 collider.
struct InputColliderPressTest : UIFixture {
    // Members initialize in declaration order, so physics is installed in the world before the
    // ship exists.
    Physics2D& physics = Physics2D::Install(w);
    std::vector<std::string> log;
    GameObject* ship = w.CreateObject("Player");
    PointerLog* rec = nullptr;

    void SetUp() override {
        ship->SetPosition({0, -4, 0});
        ship->AddComponent<Rigidbody2D>()->SetKinematic(true);
        ship->AddComponent<Collider2D>()->SetBox({1, 1});
        rec = ship->AddComponent<PointerLog>(&log, "ship");
        app.RunFrames(1);
    }
};

TEST_F(InputColliderPressTest, PressAndReleaseGoToThePressedObject) {
    // A world unit is 100 canvas units and canvas y grows downwards: (370, 1030) is 10 right of
    // and 10 above the ship's centre, hence world (0.1, -3.9).
    Press({370, 1030});
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down"}));
    EXPECT_TRUE(rec->last.inWorld);
    EXPECT_EQ(rec->last.pointerPress, ship);
    EXPECT_NEAR(rec->last.worldPosition.x, 0.1f, 1e-4);
    EXPECT_NEAR(rec->last.worldPosition.y, -3.9f, 1e-4);
    EXPECT_EQ(router.pressedObject(0), ship);
    EXPECT_FALSE(router.IsPressOnUI(0));
    // The finger leaves the ship before lifting: the ship still hears the release.
    MoveTo({100, 200});
    Release({100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down", "ship:up"}));
    // The release point is over nothing, so the raycast object is null although the ship is the
    // receiver; no click is logged either.
    EXPECT_EQ(rec->last.raycastObject, nullptr);
    log.clear();
    Tap({360, 1040});
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down", "ship:up", "ship:click"}));
}

TEST_F(InputColliderPressTest, CollidersOnMaskedLayersLetThePressThrough) {
    // A shot leaving the muzzle lies over the ship: with its layer masked the ship gets the press.
    GameObject* shot = w.CreateObject("Bullet");
    shot->SetPosition({0, -4, -1});
    auto* c = shot->AddComponent<Collider2D>();
    c->SetBox({0.5f, 0.5f});
    c->SetTrigger(true);
    c->SetLayer(4);
    shot->AddComponent<PointerLog>(&log, "shot");
    app.RunFrames(1);
    Tap({360, 1040});
    EXPECT_EQ(log.front(), "shot:down") << "unmasked, the shot is on top";
    log.clear();
    // Clearing bit 4 drops the shot's layer from the press raycast; the shot itself stays in
    // place.
    router.pressLayerMask &= ~(1u << 4);
    Tap({360, 1040});
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down", "ship:up", "ship:click"}));
}

TEST_F(InputColliderPressTest, MissingTheColliderReachesNothing) {
    // The collider spans canvas y 990 to 1090, so 900 is well above it.
    Tap({360, 900});
    EXPECT_TRUE(log.empty());
}

TEST_F(InputColliderPressTest, UiOverTheColliderTakesThePress) {
    int clicks = 0;
    // The button covers x 320 to 400 and the collider 310 to 410, which leaves a strip where x =
    // 405 hits the ship alone.
    MakeButton(root, "btnRocket", {360, 1040}, {80, 80}, &clicks);
    Tap({360, 1040});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    // Beside the button the ship is pressed as usual.
    Tap({405, 1030});
    EXPECT_EQ(log.size(), 3u);
    // Or the collider hears presses under the UI as well.
    log.clear();
    // Both receive this tap: the button's count rises to 2 and the ship logs all three phases.
    router.collidersUnderUI = true;
    Tap({360, 1040});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down", "ship:up", "ship:click"}));
}

TEST_F(InputColliderPressTest, ColliderOnAChildReportsToItsObjectAndTheBodysObject) {
    GameObject* boss = w.CreateObject("Boss");
    boss->SetPosition({2, 3, 0});
    boss->AddComponent<Rigidbody2D>()->SetKinematic(true);
    boss->AddComponent<PointerLog>(&log, "boss");
    GameObject* part = w.CreateObject("Hitbox", boss);
    part->AddComponent<Collider2D>()->SetCircle(0.5f);
    part->AddComponent<PointerLog>(&log, "part");
    app.RunFrames(1);
    Tap(Camera::WorldToScreen({2, 3, 0}));
    // Each phase reaches the part and then the boss before the next phase starts.
    EXPECT_EQ(log, (std::vector<std::string>{"part:down", "boss:down", "part:up", "boss:up", "part:click",
                                             "boss:click"}));
}

TEST_F(InputColliderPressTest, PressesReachCollidersAtTimeScaleZero) {
    w.SetTimeScale(0);
    // The press has to find the collider at its new place, not where the last step left it.
    ship->SetPosition({1, 1, 0});  // moved by code while no physics step runs
    Press(Camera::WorldToScreen({1, 1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"ship:down"}));
    Release(Camera::WorldToScreen({1, 1, 0}));
}

TEST_F(InputColliderPressTest, InactiveObjectGetsNoPress) {
    ship->SetActive(false);
    Tap({360, 1040});
    EXPECT_TRUE(log.empty());
}

}  // namespace
