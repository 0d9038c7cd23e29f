/*
 * Runs a vehicle through two stages: flying on Health, then falling as a wreck on Health2.
 * InitChicken places it beside the field and starts Approach, whose tween to the cell ends by
 * starting the repeating Attack2. OnHit takes Health first; at zero DropDown releases a pilot and
 * hands the body to physics, and FallWatch hides the vehicle once the body is low enough. Hits on
 * the wreck take Health2 until Explode ends it. isInit holds back hits and shots until placement,
 * and isDie decides which health a hit takes.
 */
#include "enemies/SpaceChicken.h"

#include <cmath>

#include "enemies/ChickenDirector.h"
#include "enemies/EnemyEffects.h"
#include "enemies/HitFlash.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "session/GamePlayManager.h"
#include "shell/FieldFeedback.h"
#include "shell/Messages.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kRadToDeg = 57.29578f;
constexpr float kWreckMass = 1.5f;
// Inside these bounds a pilot stays reachable however the formation slides.
constexpr float kPilotReachX = 3.f;
constexpr float kPilotReachY = 6.f;
constexpr float kPilotReturnSeconds = 1.f;

}  // namespace

SpaceChicken::SpaceChicken() {
    Health = 10;
    typeChicken = TypeChicken::SpaceChicken;
}

void SpaceChicken::Awake() {
    Chicken::Awake();
    DefineMethod("Attack2", [this] { Attack2(); });
}

void SpaceChicken::OnEnable() {
    isDie = false;
    isInit = false;
    // A vehicle woken again by the loader's lookup leaves the wreck of its last life behind.
    ResetBody();
    if (engine::GameObject* eff = Eff.get()) eff->SetActive(false);
    StartRoutine(Watch());
}

// DropDown lets the body fall away from its vehicle, and Explode hides its sprite and changes its
// mask, so a reused vehicle needs all of them put back.
void SpaceChicken::ResetBody() {
    if (engine::Rigidbody2D* rb = rigid2d.get()) {
        rb->gameObject().SetLocalPosition({});
        rb->gameObject().SetLocalRotation(0);
        rb->SetFreezeRotation(true);
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetGravityScale(0);
    }
    SetBodyMask(flyingMask);
    ShowBody(spriteFlying);
}

// A wreck's body falls on its own object while the vehicle stays behind, so the height is read
// from the body when there is one.
float SpaceChicken::BodyY() const {
    const engine::Rigidbody2D* rb = rigid2d.get();
    return rb ? rb->gameObject().position().y : gameObject().position().y;
}

void SpaceChicken::ShowBody(const std::string& sprite) {
    if (engine::SpriteRenderer* r = spriteRender.get()) {
        r->SetSprite(sprite);
        r->SetEnabled(true);
    }
}

engine::Routine SpaceChicken::Watch() {
    // Waits for health first, so the height is not tested on a vehicle still at zero from its last
    // life.
    co_await engine::WaitUntil([this] { return Health > 0; });
    co_await engine::WaitUntil([this] { return BodyY() < kWatchFloor; });
    gameObject().SetActive(false);
}

void SpaceChicken::InitChicken(const InfoEnemy& info) {
    // Ends what is left of an earlier life, such as an Explode whose wait would finish by
    // deactivating the reused vehicle.
    StopAllRoutines();
    isDie = false;
    // Both stages get the cell's full health: with 20, the vehicle takes 20 damage to shoot down
    // and the wreck another 20. Excess damage of the last hit is not carried over.
    Health2 = Health = static_cast<float>(info.Health);
    engine::GameObject& self = gameObject();
    self.SetLocalScale(1.f);
    self.SetActive(true);
    posInit = LevelState::Of(world()).GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy),
                                                   LevelState::Of(world()).distance);
    // Arrow scales the side offset: 1 starts the vehicle at x = kSideX and -1 at -kSideX, both at
    // the height of its cell.
    self.SetLocalPosition({kSideX * static_cast<float>(info.Arrow), posInit.y, 0});
    ResetBody();
    // Set after SetActive, because an OnEnable that runs there clears the flag.
    isInit = true;
    if (self.activeInHierarchy()) StartRoutine(Approach());
    Attack2();
}

engine::Routine SpaceChicken::Approach() {
    co_await engine::WaitUntil([this] { return !LoadingShown(); });
    world().tweens().LocalMove(&gameObject(), posInit, kApproach).OnComplete([this] {
        // The gap is drawn once on arrival, so a vehicle keeps one steady rhythm of fire.
        InvokeRepeating("Attack2", 0, world().RandomFloat(kMinFireGap, kMaxFireGap));
    });
}

void SpaceChicken::Attack2() {
    engine::GameObject& self = gameObject();
    // A vehicle shot down or hidden between two shots ends its own repeating call here.
    if (isDie || Health <= 0 || !self.activeInHierarchy()) {
        isDie = true;
        CancelInvoke("Attack2");
        return;
    }
    if (!isInit || self.localScale() == Vec3{0, 0, 0}) return;
    ChickenDirector* director = ChickenDirector::In(world());
    const PlayerController* ship = PlayerController::In(world());
    if (!director || !ship) return;
    Item* bullet = director->InitBullet(goBullet);
    if (!bullet) return;

    engine::GameObject& shot = bullet->gameObject();
    const Vec3 from = self.position();
    const Vec3 at = ship->gameObject().position();
    shot.SetPosition(from);
    // With the vehicle at (0, 4) and the ship at (0, -4), atan2(8, 0) is 90 degrees, so the bullet
    // is left unrotated.
    shot.SetRotation(std::atan2(from.y - at.y, from.x - at.x) * kRadToDeg - 90);
    // Towards a point 20 units from the origin in the ship's direction, not from the vehicle.
    // The tween lives and dies with the bullet, so the callback may hold it plainly.
    engine::GameObject* flying = &shot;
    // A ship at (3, -4) gives the direction (0.6, -0.8) and the target (12, -16). The flight time
    // is fixed, so a bullet with farther to go flies faster.
    world().tweens().Move(&shot, at.Normalized() * kBulletReach, kBulletFlight).OnComplete([flying] {
        flying->SetActive(false);
    });
}

void SpaceChicken::OnHit(float damage) {
    // The test uses the vehicle's own position, even while its body is falling below it.
    if (!ChickenDirector::isEnableOnHit(gameObject().position()) || !isInit) return;
    if (isDie) {
        Health2 -= damage;
        if (Health2 <= 0) StartRoutine(Explode());
        return;
    }
    Health -= damage;
    SoundManager::Instance(world()).PlaySoundEnemy(0);
    FlashHit(gameObject());
    if (Health > 0) return;
    Health = 0;
    isDie = true;
    DropDown();
    StartRoutine(FallWatch());
}

void SpaceChicken::DropDown() {
    engine::GameObject& self = gameObject();
    if (ChickenDirector* director = ChickenDirector::In(world())) {
        if (Chicken* pilot = director->InitChicken()) {
            pilot->gameObject().SetPosition(self.position());
            pilot->posInit = posInit;
            pilot->gameObject().SendMessage<msg::SetBonus>(idBonus);
            // Released at the edge of the field, a pilot would hang out of reach as the formation
            // slides, and its wave could never end: it flies to its vehicle's cell instead.
            const engine::Vec3 at = self.position();
            // Either axis is enough: released at (3.2, 1) the pilot flies to the cell, at (2.9, 5)
            // it stays where it is.
            if (std::fabs(at.x) > kPilotReachX || std::fabs(at.y) > kPilotReachY)
                world().tweens().LocalMove(&pilot->gameObject(), posInit, kPilotReturnSeconds);
        }
    }
    if (GamePlayManager* session = GamePlayManager::In(world())) session->AddScore(kShotDownScore);
    if (FieldFeedback* fx = FieldFeedback::In(world())) fx->ScorePopup(self.position(), kShotDownScore);
    SoundManager::Instance(world()).PlaySoundEnemy(1);

    engine::World& w = world();
    // Stops a flight still in progress, which would otherwise go on moving the vehicle after it
    // was shot down.
    w.tweens().Kill(&self);
    if (engine::Rigidbody2D* rb = rigid2d.get()) {
        // With rotation free and gravity on, the body first hops up with a random sideways push
        // and then falls.
        rb->SetFreezeRotation(false);
        rb->SetVelocity({w.RandomFloat(-1.f, 1.f), 1.f});
        rb->SetMass(kWreckMass);
        rb->SetGravityScale(1);
    }
    ShowBody(spriteWreck);
}

engine::Routine SpaceChicken::FallWatch() {
    co_await engine::WaitUntil([this] { return BodyY() < kFallFloor; });
    isDie = true;
    gameObject().SetActive(false);
}

void SpaceChicken::SetBodyMask(uint16_t mask) {
    engine::Collider2D* c = bodyCollider.get();
    if (c && c->collisionMask() != mask) c->SetCollisionMask(mask);
}

engine::Routine SpaceChicken::Explode() {
    // The explosion is where the wreck is, and what is left of it only takes further hits.
    if (engine::Rigidbody2D* rb = rigid2d.get()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetGravityScale(0);
    }
    SetBodyMask(explodedMask);
    if (engine::GameObject* eff = Eff.get()) {
        eff->SetActive(true);
        PlayEffect(eff);
    }
    // Only the picture goes at once; the vehicle is deactivated after the wait, so the effect has
    // kWreckExplosion seconds to show.
    if (engine::SpriteRenderer* r = spriteRender.get()) r->SetEnabled(false);
    SoundManager::Instance(world()).PlaySoundEnemy(1);
    co_await engine::WaitSeconds(kWreckExplosion);
    if (engine::GameObject* eff = Eff.get()) eff->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace game
