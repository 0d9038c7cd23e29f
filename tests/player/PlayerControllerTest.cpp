/*
 * Drives the ship through a whole life and checks the rules at each stage: the entry glide,
 * steering, slow motion and its buttons, hits, fire and rockets. Input is fed as touches, keys,
 * stick or pad, hits are sent as messages or caused by real contact, and the results are read from
 * the session, the ship and the object pools. A new world starts with the ship gliding in under
 * its shield, so a test first waits out the glide or ends the safe period. RunForGameTime counts
 * scaled time and RunFor real time, which differ while slow motion is on.
 */
#include <gtest/gtest.h>

#include "PlayerTestWorld.h"
#include "enemies/Chicken.h"
#include "engine/core/TweenManager.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "player/Rocket.h"
#include "scene/EnemyTemplates.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace game::playertest {
namespace {

using engine::TouchPhase;
using engine::Vec3;

// Loose enough for the rounding of screen and world coordinates, yet far below the 0.1 steps that
// the steering tests tell apart.
constexpr float kEps = 2e-3f;

// Compares x and y only; z plays no part in where the ship is.
void ExpectAt(const Vec3& got, float x, float y) {
    EXPECT_NEAR(got.x, x, kEps);
    EXPECT_NEAR(got.y, y, kEps);
}

// Holds a fresh world for each test, with the ship just entering play, shielded and firing.
class ShipTest : public ::testing::Test {
  protected:
    PlayerTestWorld t;
};

// --- entering play ---

TEST_F(ShipTest, FirstFrameBringsTheShipInWithItsShieldAndSlowMotion) {
    // Checked before any time is run, so the world must already be in play when its constructor
    // returns.
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PLAY);
    EXPECT_TRUE(t.ship->isSafe());
    EXPECT_TRUE(t.ship->collider->isTrigger());
    EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
    // The glide runs from y = -8 to -4 in 2 s of game time.
    EXPECT_LT(t.shipPos().y, -7.f);
    // Slightly more than the 2 s of the glide, so that its last step has surely been taken.
    ASSERT_TRUE(t.app.RunForGameTime(2.05f));
    ExpectAt(t.shipPos(), 0, -4);
}

TEST_F(ShipTest, ShieldStaysUntilFourSecondsAfterTheLoadingScreen) {
    // No loading screen here: 1 s + 4 s.
    ASSERT_TRUE(t.app.RunForGameTime(4.9f));
    // The two waits, 4.9 s and 0.2 s, enclose the end of the shield at 5 s. The collider must turn
    // solid together with it.
    EXPECT_TRUE(t.ship->isSafe());
    ASSERT_TRUE(t.app.RunForGameTime(0.2f));
    EXPECT_FALSE(t.ship->isSafe());
    EXPECT_FALSE(t.ship->collider->isTrigger());
}

// --- steering ---

TEST_F(ShipTest, DragIsRelativeAndLeavesABoundAsSoonAsTheOffsetAllows) {
    // The glide has to be over first, or it would move the ship along with the drag.
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    ExpectAt(t.shipPos(), 0, -4);
    // The box is ordered minX, minY, maxX, maxY, and other tests read maxX from it as element 2.
    const auto [minX, minY, maxX, maxY] = t.ship->MoveBox();
    // The whole ship stays on the field: its sides keep inside the edges.
    EXPECT_NEAR(maxX, engine::Camera::kHalfWidthUnits - t.ship->halfSize.x, kEps);
    EXPECT_NEAR(minX, -maxX, kEps);
    EXPECT_NEAR(minY, t.ship->dMinY, kEps);
    EXPECT_NEAR(maxY, t.ship->dMaxY, kEps);
    // The finger goes down far from the ship: the ship keeps its offset (-2, -7).
    t.Touch(TouchPhase::Began, {2, 3});
    ExpectAt(t.shipPos(), 0, -4);
    t.Touch(TouchPhase::Moved, {3, 3.5f});
    // The finger at (3, 3.5) plus the offset (-2, -7) gives (1, -3.5).
    ExpectAt(t.shipPos(), 1, -3.5f);
    // Pushed against the right and bottom bounds...
    t.Touch(TouchPhase::Moved, {6.5f, 1});
    ExpectAt(t.shipPos(), maxX, minY);
    t.Touch(TouchPhase::Moved, {maxX + 2.1f, 1.9f});
    // The offset is kept while the ship is held at the bound. Here it asks for maxX + 0.1 and
    // -5.1, still just outside, so the ship must not move yet.
    ExpectAt(t.shipPos(), maxX, minY);
    // ...and off them again as soon as the offset puts the ship inside.
    t.Touch(TouchPhase::Moved, {maxX + 1.9f, 2.1f});
    // Now the offset asks for maxX - 0.1 and 2.1 - 7 = -4.9, both inside, so the ship follows at
    // once without the finger first having to travel back over the ship.
    ExpectAt(t.shipPos(), maxX - 0.1f, -4.9f);
    t.Touch(TouchPhase::Moved, {-4, 14});
    ExpectAt(t.shipPos(), minX, maxY);
    t.Touch(TouchPhase::Ended, {-4, 14});
    // Lifting the finger leaves the ship where the last move put it.
    ExpectAt(t.shipPos(), minX, maxY);
}

TEST_F(ShipTest, TheMouseDragsLikeAFinger) {
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    t.Touch(TouchPhase::Began, {-1, 0}, engine::Input::kMouseId);
    t.Touch(TouchPhase::Moved, {-2, 0.5f}, engine::Input::kMouseId);
    // The mouse goes down at (-1, 0), so the offset is (1, -4), and moving it to (-2, 0.5) gives
    // (-1, -3.5).
    ExpectAt(t.shipPos(), -1, -3.5f);
}

TEST_F(ShipTest, NoSteeringOutsidePlay) {
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    t.Touch(TouchPhase::Began, {2, 3});
    // The state changes with the finger already down, so it must be looked at on each move and not
    // just when the drag begins.
    Session::Of(t.w).state = StateGame::NEXTLEVEL;
    t.Touch(TouchPhase::Moved, {3, 3});
    ExpectAt(t.shipPos(), 0, -4);
}

TEST_F(ShipTest, ArrowKeysMoveTheShipInsideTheBoundsAndCountAsAFingerOnIt) {
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    t.input->FeedKey(engine::Key::Right, true);
    t.app.RunFrames(1);
    EXPECT_FLOAT_EQ(t.w.timeScale(), 1.f);
    t.app.RunFor(0.25f);
    // The key has been held for the single frame above plus 0.25 s, and at full speed that is also
    // game time.
    EXPECT_NEAR(t.shipPos().x, PlayerController::kKeySpeed * (0.25f + 1 / 60.f), 0.05f);
    t.app.RunFor(1.f);
    EXPECT_FLOAT_EQ(t.shipPos().x, t.ship->MoveBox()[2]);
    t.input->FeedKey(engine::Key::Right, false);
    t.app.RunFrames(1);
    EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
}

TEST_F(ShipTest, TheStickSteersAtItsStrengthAndCountsAsAFingerOnTheShip) {
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    // Half strength to the left must give half the key speed, with the sign of the stick.
    t.input->FeedStick({-0.5f, 0});
    t.app.RunFrames(1);
    EXPECT_FLOAT_EQ(t.w.timeScale(), 1.f);
    t.app.RunFor(0.25f);
    EXPECT_NEAR(t.shipPos().x, -0.5f * PlayerController::kKeySpeed * (0.25f + 1 / 60.f), 0.05f);
    // An empty vector is the stick back in its centre, which ends the press and brings slow motion
    // back.
    t.input->FeedStick({});
    t.app.RunFrames(1);
    EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
}

TEST_F(ShipTest, TheControllersStartPausesAndItsAFiresARocket) {
    t.session->rocket = 2;
    t.input->FeedPad(engine::Key::PadA, true);
    t.app.RunFrames(1);
    // A rocket in flight is a child of this object, so counting the children shows that one was
    // fired.
    EXPECT_EQ(t.parts.rockets->childCount(), 1u);
    t.input->FeedPad(engine::Key::PadStart, true);
    t.app.RunFrames(1);
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PAUSE);
}

TEST_F(ShipTest, EscapePausesDuringPlay) {
    t.input->FeedKey(engine::Key::Escape, true);
    t.app.RunFrames(1);
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PAUSE);
}

TEST_F(ShipTest, DevKeysSwitchTheWeaponOnlyInDevMode) {
    t.input->FeedKey(engine::Key::Digit9, true);
    t.app.RunFrames(2);
    EXPECT_EQ(t.session->typeBullet, TypeBullet::Bullet1);
    // The key is let go before dev mode goes on, so that the press after it is a new one.
    t.input->FeedKey(engine::Key::Digit9, false);
    Session::Of(t.w).devMode = true;
    t.app.RunFrames(1);
    t.input->FeedKey(engine::Key::Digit9, true);
    t.app.RunFrames(1);
    EXPECT_EQ(t.session->typeBullet, TypeBullet::Bullet3);
    // 1 and 2 belong to the boss's patterns.
    t.input->FeedKey(engine::Key::Digit9, false);
    t.input->FeedKey(engine::Key::Digit1, true);
    t.app.RunFrames(1);
    EXPECT_EQ(t.session->typeBullet, TypeBullet::Bullet3);
}

// --- slow motion and the buttons ---

class ShipPressTest : public ShipTest {
  protected:
    engine::GameObject* pause = nullptr;
    void SetUp() override {
        // A plain object stands in the pause button's place, since the ship needs only its
        // position and whether it is shown. It lies far from the ship so that presses on the ship
        // are not taken for it.
        pause = t.w.CreateObject("BtnPause");
        pause->SetPosition({-3, 6, 0});
        t.ship->btnPause = pause;
        ASSERT_TRUE(t.app.RunForGameTime(2.1f));
        // The tests below recognise a press on the ship by the change to full speed, so slow
        // motion must be on at the start.
        ASSERT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
    }
};

TEST_F(ShipPressTest, APressOnTheShipRunsFullSpeedAndHidesTheButtonsUntilItEnds) {
    t.Touch(TouchPhase::Began, {0, -4});
    EXPECT_FLOAT_EQ(t.w.timeScale(), 1.f);
    EXPECT_FALSE(pause->activeSelf());
    // The finger comes up away from the ship, which must still end the press: only where it went
    // down decides whether it counts.
    t.Touch(TouchPhase::Ended, {1, 1});
    EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
    EXPECT_TRUE(pause->activeSelf());
}

TEST_F(ShipPressTest, APressBesideTheShipChangesNothing) {
    t.Touch(TouchPhase::Began, {2, 2});
    EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
    EXPECT_TRUE(pause->activeSelf());
}

// Both objects have an area around them that wins over the ship. It reaches beyond 0.36 but not as
// far as 0.73, so part of the ship stays free to be pressed even with one of them on top of it.
TEST_F(ShipPressTest, PressesNearTheRocketMarkerOrThePauseButtonBelongToThem) {
    struct Case {
        const char* what;
        Vec3 marker;
    };
    // Kept so that the marker can be put back after each round. Otherwise it would still cover the
    // ship when the pause button is tried.
    const Vec3 marker = t.parts.rocketMarker->position();
    for (const Case& c : {Case{"rocket marker", {0.2f, -4.3f, 0}}, Case{"pause button", {-0.2f, -4.3f, 0}}}) {
        SCOPED_TRACE(c.what);
        (std::string_view(c.what) == "rocket marker" ? t.parts.rocketMarker : pause)->SetPosition(c.marker);
        t.Touch(TouchPhase::Began, {0, -4});  // 0.36 from the marker
        EXPECT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
        EXPECT_TRUE(pause->activeSelf());
        t.Touch(TouchPhase::Ended, {0, -4});
        t.Touch(TouchPhase::Began, {0, -3.6f});  // on the ship's nose, 0.73 away
        EXPECT_FLOAT_EQ(t.w.timeScale(), 1.f);
        t.Touch(TouchPhase::Ended, {0, -3.6f});
        t.parts.rocketMarker->SetPosition(marker);
        pause->SetPosition({-3, 6, 0});
    }
}

TEST_F(ShipPressTest, APressDuringTheGlideEndsItWhereTheShipIs) {
    // Starts the entry again from y = -8, since the fixture has already waited for the first glide
    // to end.
    t.ship->OnInit();
    ASSERT_TRUE(t.app.RunForGameTime(1.f));
    const Vec3 at = t.shipPos();
    ASSERT_GT(at.y, -8.f);
    ASSERT_LT(at.y, -4.f);
    t.Touch(TouchPhase::Began, at);
    t.app.RunFor(1.f);
    // Without the press, this second at full speed would have carried the ship on to -4.
    EXPECT_NEAR(t.shipPos().y, at.y, kEps);
}

TEST_F(ShipPressTest, RocketButtonShowsOnlyWithTheFingerOffAndIsClickableWithARocket) {
    auto* canvas = engine::Canvas::Create(t.w, "Canvas");
    // The button is built for this ship and follows it from here on: the ship shows and hides it,
    // and it sits at the rocket marker.
    engine::Button* button = BuildRocketButton(t.w, &canvas->gameObject(), *t.ship);
    t.session->rocket = 0;
    t.Touch(TouchPhase::Began, {0, -4});
    EXPECT_FALSE(button->gameObject().activeSelf());
    t.Touch(TouchPhase::Ended, {0, -4});
    ASSERT_TRUE(button->gameObject().activeSelf());
    // Without a rocket the button is shown but cannot be clicked.
    EXPECT_FALSE(button->interactable());
    ExpectAt(button->gameObject().position(), t.parts.rocketMarker->position().x,
             t.parts.rocketMarker->position().y);
    // A rocket made meanwhile makes the button clickable.
    t.session->AddRocket(1);
    // The button takes up the new count during a frame, not at the moment the rocket is added.
    t.app.RunFrames(1);
    EXPECT_TRUE(button->interactable());
    // Dead: the button stays hidden.
    Session::Of(t.w).isDie = true;
    // Even a direct request to show the button must give way to the death flag.
    t.ship->SetButtonRocket(true);
    EXPECT_FALSE(button->gameObject().activeSelf());
}

// --- hits ---

TEST_F(ShipTest, HitsAreIgnoredWhileShieldedDeadOrOutsidePlay) {
    // The four reasons to ignore a hit are tried one after the other: shield, state, invincibility
    // and an earlier death. One real hit lies between the third and the fourth, so exactly one
    // health may be lost in all.
    const int32_t health = t.session->health;
    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_FALSE(Session::Of(t.w).isDie);

    t.EndSafePeriod();
    Session::Of(t.w).state = StateGame::NEXTLEVEL;
    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_FALSE(Session::Of(t.w).isDie);

    Session::Of(t.w).state = StateGame::PLAY;
    Session::Of(t.w).invincible = true;
    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_FALSE(Session::Of(t.w).isDie);
    Session::Of(t.w).invincible = false;
    // None of the three hits so far may have cost health, even if none of them killed the ship.
    EXPECT_EQ(t.session->health, health);

    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_TRUE(Session::Of(t.w).isDie);
    t.shipObj().SendMessage<msg::ShipHit>();  // already dead
    EXPECT_EQ(t.session->health, health - 1);
}

TEST_F(ShipTest, AHitCostsOneHealthAndEndsInGameOverTwoSecondsLater) {
    t.EndSafePeriod();
    // Away from the centre, so that the end can show that x is kept while y goes back to -8, the
    // start of the glide.
    t.shipObj().SetPosition({1.5f, -3, 0});
    const int32_t health = t.session->health;
    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_EQ(t.session->health, health - 1);
    EXPECT_FLOAT_EQ(t.w.timeScale(), 1.f);
    // The object itself stays active during the explosion. Only its collider and sprite are
    // switched off, so the effect can play while nothing can touch the ship.
    EXPECT_FALSE(t.ship->collider->enabled());
    EXPECT_FALSE(t.ship->spriteRender->enabled());
    EXPECT_TRUE(t.ship->effDie->gameObject().activeSelf());
    // 1.95 s is just short of the 2 s and the 0.1 s below goes just past it, which fixes the
    // moment of the game over.
    ASSERT_TRUE(t.app.RunForGameTime(1.95f));
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PLAY);
    EXPECT_TRUE(t.shipObj().activeSelf());
    ASSERT_TRUE(t.app.RunForGameTime(0.1f));
    EXPECT_EQ(Session::Of(t.w).state, StateGame::GAMEOVER);
    EXPECT_FALSE(t.shipObj().activeSelf());
    ExpectAt(t.shipPos(), 1.5f, -8);
    EXPECT_EQ(t.session->health, health - 1);
}

TEST_F(ShipTest, TheRelaxedRuleBringsTheShipBackWhileHeartsAreLeft) {
    // This saved setting chooses the rule: with it, a death brings the ship back as long as health
    // remains. Two hearts give one return and one final death.
    WriteKey(t.w, keys::RelaxedHearts, 1);
    t.session->health = 2;
    t.EndSafePeriod();
    t.shipObj().SendMessage<msg::ShipHit>();
    EXPECT_EQ(t.session->health, 1);
    EXPECT_EQ(Session::Of(t.w).deathCause, "unknown");  // nothing named itself
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    // No panel: back in play with its shield, entering from below.
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PLAY);
    EXPECT_TRUE(t.shipObj().activeSelf());
    EXPECT_TRUE(t.ship->isSafe());
    EXPECT_FALSE(Session::Of(t.w).isDie);
    EXPECT_TRUE(t.ship->collider->enabled());
    t.shipObj().SendMessage<msg::ShipHit>();  // the shield holds
    EXPECT_EQ(t.session->health, 1);

    t.EndSafePeriod();
    t.shipObj().SendMessage<msg::ShipHit>();  // the last heart
    // With no health left the same 2 s end in the game over, as they do under the usual rule.
    EXPECT_EQ(t.session->health, 0);
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    EXPECT_EQ(Session::Of(t.w).state, StateGame::GAMEOVER);
    EXPECT_FALSE(t.shipObj().activeSelf());
}

TEST_F(ShipTest, AContinueBringsTheParkedShipBackWithAFiveSecondShield) {
    t.EndSafePeriod();
    t.shipObj().SendMessage<msg::ShipHit>();
    ASSERT_TRUE(t.app.RunForGameTime(2.1f));
    ASSERT_FALSE(t.shipObj().activeSelf());
    // OnInit has to undo all that the death did: the inactive object, the disabled collider, the
    // death flag and the state. The shield starts anew from this call.
    t.ship->OnInit();
    EXPECT_EQ(Session::Of(t.w).state, StateGame::PLAY);
    EXPECT_TRUE(t.shipObj().activeSelf());
    EXPECT_TRUE(t.ship->collider->enabled());
    EXPECT_FALSE(Session::Of(t.w).isDie);
    ASSERT_TRUE(t.app.RunForGameTime(4.9f));
    EXPECT_TRUE(t.ship->isSafe());
    ASSERT_TRUE(t.app.RunForGameTime(0.2f));
    EXPECT_FALSE(t.ship->isSafe());
}

TEST_F(ShipTest, EnemyContactSendsFiftyToTheEnemyFirstAndThenHitsTheShip) {
    t.StopFire();
    // While shielded the bodies pass through each other.
    HitLog* early = t.MakeEnemy(t.shipPos(), {0.8f, 0.8f}, "Early");
    t.app.RunFrames(3);
    EXPECT_TRUE(early->damages.empty());
    // Taken away before the shield ends, or this enemy would meet the solid ship as well and cause
    // the hit itself.
    early->gameObject().SetActive(false);

    t.EndSafePeriod();
    HitLog* enemy = t.MakeEnemy(t.shipPos());
    t.app.RunFrames(3);
    ASSERT_EQ(enemy->damages.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->damages[0], PlayerController::kContactDamage);
    // The log notes whether the ship was dead when the damage arrived. False shows that the enemy
    // was hurt before the ship was hit.
    EXPECT_FALSE(enemy->shipDeadThen[0]);
    EXPECT_TRUE(Session::Of(t.w).isDie);
}

// The game's own enemies carry trigger hit targets; their bodies still meet the ship's.
TEST_F(ShipTest, AChickenOfTheGameThatFliesIntoTheShipKillsIt) {
    t.StopFire();
    engine::GameObject* o = t.w.Instantiate(EnemyTemplates::Chicken(0), nullptr);
    auto* chicken = o->GetComponent<Chicken>();
    // Enough health to outlive the contact, so that the damage can be read from what is left.
    chicken->Health = chicken->MaxHealth = 100;
    o->SetPosition({2, 0, 0});
    t.app.RunFrames(2);

    // Through the shield it passes harmlessly.
    o->SetPosition(t.shipPos());
    t.app.RunFrames(3);
    EXPECT_FLOAT_EQ(chicken->Health, 100);
    EXPECT_FALSE(Session::Of(t.w).isDie);
    // The chicken leaves before the body turns solid, so that the next contact is a new one.
    o->SetPosition({2, 0, 0});

    t.EndSafePeriod();
    o->SetPosition(t.shipPos());
    t.app.RunFrames(3);
    EXPECT_FLOAT_EQ(chicken->Health, 100 - PlayerController::kContactDamage);
    EXPECT_TRUE(Session::Of(t.w).isDie);
    // The chicken enters its own name as the cause, unlike a bare ShipHit message, which leaves it
    // unknown.
    EXPECT_EQ(Session::Of(t.w).deathCause, "chicken");
}

TEST_F(ShipTest, EnemyContactOutsidePlayStillHurtsTheEnemyButNotTheShip) {
    t.StopFire();
    t.EndSafePeriod();
    // Outside play the ship ignores the hit, but the damage to the enemy does not depend on the
    // state.
    Session::Of(t.w).state = StateGame::NEXTLEVEL;
    HitLog* enemy = t.MakeEnemy(t.shipPos());
    t.app.RunFrames(3);
    ASSERT_EQ(enemy->damages.size(), 1u);
    EXPECT_FALSE(Session::Of(t.w).isDie);
}

// --- fire ---

// Volleys fired over `seconds` of game time.
uint64_t VolleysOver(PlayerTestWorld& t, float seconds) {
    // The counter runs on from the start of the world, so the difference is what counts.
    const uint64_t before = t.bullets->volleys;
    EXPECT_TRUE(t.app.RunForGameTime(seconds));
    return t.bullets->volleys - before;
}

// Over 2.4 s, 24, 20 and 30 volleys mean intervals of 0.1, 0.12 and 0.08 s. One volley either way
// is allowed, as the window may open or close next to a shot.
TEST_F(ShipTest, EachWeaponKindFiresAtItsOwnInterval) {
    struct Case {
        TypeBullet kind;
        uint64_t volleys;  // in 2.4 s
    };
    for (const Case& c :
         {Case{TypeBullet::Bullet1, 24}, Case{TypeBullet::Bullet2, 20}, Case{TypeBullet::Bullet3, 30}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        t.session->typeBullet = c.kind;
        // Restarts the fire for the kind just set. Writing the kind into the session alone would
        // leave the old interval.
        t.ship->SetBullet();
        t.app.RunFrames(1);  // the first volley comes at once
        EXPECT_NEAR(static_cast<double>(VolleysOver(t, 2.4f)), static_cast<double>(c.volleys), 1.0);
    }
}

TEST_F(ShipTest, NoFireWhileDead) {
    Session::Of(t.w).isDie = true;
    EXPECT_EQ(VolleysOver(t, 1.f), 0u);
}

TEST_F(ShipTest, ALaterBonusExtendsMaxBulletModeToFiveSecondsAfterIt) {
    // The mode would end 5 s after this event. The bonus at 4 s moves the end to 9 s, so it must
    // still be on at 8.9 s and off at 9.1 s.
    PostEvent(t.w, EventID::Bullet, TypeBullet::Power);
    EXPECT_TRUE(t.ship->isMaxBullet);
    ASSERT_TRUE(t.app.RunForGameTime(4.f));
    PostEvent(t.w, EventID::Bullet, TypeBullet::Bullet1);
    ASSERT_TRUE(t.app.RunForGameTime(4.9f));
    EXPECT_TRUE(t.ship->isMaxBullet);
    ASSERT_TRUE(t.app.RunForGameTime(0.2f));
    EXPECT_FALSE(t.ship->isMaxBullet);
}

TEST_F(ShipTest, AKindCaughtInMaxModeSwitchesThePatternButKeepsTheInterval) {
    ASSERT_EQ(t.session->typeBullet, TypeBullet::Bullet1);
    PostEvent(t.w, EventID::Bullet, TypeBullet::Power);
    // This comes while the mode is on, so the session takes the new kind while the timing of the
    // fire is left alone.
    PostEvent(t.w, EventID::Bullet, TypeBullet::Bullet2);
    EXPECT_EQ(t.session->typeBullet, TypeBullet::Bullet2);
    const uint64_t before = t.bullets->volleys;
    ASSERT_TRUE(t.app.RunForGameTime(0.6f));  // the first volley comes 0.5 s after the start
    ASSERT_GT(t.bullets->volleys, before);
    // The next volley already flies the Bullet2 pattern (speed 6).
    bool sawBullet2 = false;
    // The pool also holds bullets at rest and older ones of the first kind, so both the active
    // flag and the kind are checked.
    for (const auto& child : t.bullets->gameObject().children()) {
        const auto* b = child->GetComponent<PlayerBullet>();
        if (child->activeSelf() && b->idBullet == TypeBullet::Bullet2) {
            sawBullet2 = true;
            EXPECT_NEAR(b->speed, 6.2f, 0.21f);
        }
    }
    EXPECT_TRUE(sawBullet2);
    // With the 0.6 s above this makes 5.7 s, past the 5 s of the mode.
    ASSERT_TRUE(t.app.RunForGameTime(5.1f));
    ASSERT_FALSE(t.ship->isMaxBullet);
    EXPECT_NEAR(static_cast<double>(VolleysOver(t, 2.4f)), 24.0, 1.0);  // still every 0.1 s
    // The same event outside the mode does restart the fire, so the rate falls to the 20 volleys
    // of a 0.12 s interval.
    PostEvent(t.w, EventID::Bullet, TypeBullet::Bullet2);
    t.app.RunFrames(1);
    EXPECT_NEAR(static_cast<double>(VolleysOver(t, 2.4f)), 20.0, 1.0);
}

TEST_F(ShipTest, MaxBulletModeFiresTwelveOrTheLastRow) {
    // Stops the timed fire, so that the single AddBullet call below is the only source of bullets.
    t.StopFire();
    t.ship->isMaxBullet = true;
    engine::GameObject& pool = t.bullets->gameObject();
    struct Case {
        TypeBullet kind;
        size_t flying;
    };
    for (const Case& c : {Case{TypeBullet::Bullet1, 12}, Case{TypeBullet::Bullet2, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Puts back what the round before left flying, so that the count below covers one volley.
        for (size_t i = 0; i < pool.childCount(); ++i) pool.GetChild(i)->SetActive(false);
        t.session->typeBullet = c.kind;
        t.bullets->AddBullet();
        size_t active = 0;
        for (const auto& child : pool.children()) active += child->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, c.flying);
        // The pool does not shrink: after the five of Bullet2 it still holds at least the twelve
        // objects made for the first round.
        EXPECT_GE(pool.childCount(), 12u);
    }
}

// --- rockets ---

TEST_F(ShipTest, TheRocketButtonWithoutRocketsDoesNothing) {
    // A click with none left must neither launch a rocket nor take the count below zero.
    t.session->rocket = 0;
    t.ship->ClickRocket();
    EXPECT_EQ(t.parts.rockets->childCount(), 0u);
    EXPECT_EQ(t.session->rocket, 0);
}

TEST_F(ShipTest, SpaceFiresARocket) {
    t.session->rocket = 2;
    t.input->FeedKey(engine::Key::Space, true);
    t.app.RunFrames(1);
    EXPECT_EQ(t.parts.rockets->childCount(), 1u);
    EXPECT_EQ(t.session->rocket, 1);
}

// The flight must not be stretched by slow motion. The rocket is still whole after 0.25 s of real
// time and has exploded at the centre by 0.32 s.
TEST_F(ShipTest, ARocketReachesTheCentreInRealTimeUnderSlowMotion) {
    ASSERT_FLOAT_EQ(t.w.timeScale(), PlayerController::kSlowMotion);
    t.session->rocket = 1;
    t.ship->ClickRocket();
    EXPECT_EQ(t.session->rocket, 0);
    ASSERT_EQ(t.parts.rockets->childCount(), 1u);
    auto* rocket = t.parts.rockets->GetChild(0)->GetComponent<Rocket>();
    t.app.RunFor(0.25f);
    EXPECT_FALSE(rocket->exploded());
    t.app.RunFor(0.07f);
    EXPECT_TRUE(rocket->exploded());
    ExpectAt(rocket->gameObject().position(), 0, 0);
}

}  // namespace
}  // namespace game::playertest
