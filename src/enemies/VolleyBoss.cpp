/*
 * Alternates moves and volleys through chained callbacks: MoveDone fires the first volley and
 * schedules Move, whose tween ends in Attack, which fires again and schedules the next Move. Each
 * volley runs on its own tween chain, one leg starting the next. Damage comes in separately
 * through OnHit, where id remembers how far the bonus bands have been paid.
 */
#include "enemies/VolleyBoss.h"

#include <algorithm>

#include "enemies/ChickenDirector.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "player/Item.h"
#include "session/GamePlay.h"

namespace game {
namespace {

constexpr float kMoveX = 2.5f;
constexpr float kLowestY = -1.f, kHighestY = 3.5f;
constexpr float kMoveMin = 3.f, kMoveMax = 3.5f;
constexpr float kMoveDelay = 1.f;
constexpr float kNextMin = 3.f, kNextMax = 4.f;
constexpr float kBob = 0.3f, kBobLeg = 0.2f;
constexpr float kEggScatter = 0.5f;

constexpr TypeItem kRewards[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick, TypeItem::Roast1,
                                 TypeItem::Roast2};
constexpr TypeItem kBonus[] = {TypeItem::BonusBullet};
constexpr int32_t kRewardMin = 30, kRewardMax = 44;

}  // namespace

bool VolleyBoss::Gone() const {
    return Health <= 0 || !gameObject().activeInHierarchy();
}

void VolleyBoss::Init() {
    ResetLook();
    ResetHealth();
    isDie = false;
}

void VolleyBoss::MoveDone() {
    MarkArrival();
    Volley();
    SetHealthBar(1);
    Invoke("Move", static_cast<float>(world().RandomInt(0, 4)));
}

void VolleyBoss::Move() {
    if (Gone()) return;  // a dead boss stops wandering
    engine::World& w = world();
    const engine::Vec3 to{w.RandomFloat(-kMoveX, kMoveX), w.RandomFloat(kLowestY, kHighestY), 0};
    w.tweens()
        .Move(&gameObject(), to, w.RandomFloat(kMoveMin, kMoveMax))
        .SetDelay(kMoveDelay)
        .OnComplete([this] { Attack(); });
}

void VolleyBoss::Attack() {
    if (Gone()) return;
    Volley();
    // The nine legs take 9 x 0.2 = 1.8 s, so the bobbing is over before the next Move, 3 s away at
    // the earliest.
    Invoke("Move", world().RandomFloat(kNextMin, kNextMax));
}

void VolleyBoss::Volley() {
    VolleyLeg(0, gameObject().localPosition().y);
}

// Even legs rise to baseY + 0.3 and odd ones return to baseY, which is handed on unchanged so that
// the bobs do not drift. The ninth, leg 8, ends raised.
void VolleyBoss::VolleyLeg(int leg, float baseY) {
    const float to = leg % 2 == 0 ? baseY + kBob : baseY;
    world().tweens().LocalMoveY(&gameObject(), to, kBobLeg).OnComplete([this, leg, baseY] {
        ShootEgg();
        if (leg + 1 < kVolleyLegs) VolleyLeg(leg + 1, baseY);
    });
}

void VolleyBoss::ShootEgg() {
    const GamePlay* gp = GamePlay::In(world());
    // No leg ends the chain early, so a boss killed in mid-volley is caught here, before each egg.
    if (Gone() || (gp && gp->IsLoadingShown())) return;
    ChickenDirector* director = ChickenDirector::In(world());
    if (!director) return;
    engine::World& w = world();
    const engine::Vec3 at =
        gameObject().position() +
        engine::Vec3{w.RandomFloat(-kEggScatter, kEggScatter), w.RandomFloat(-kEggScatter, kEggScatter), 0};
    director->InstanceBulletBoss1(at);
}

void VolleyBoss::OnHit(float damage) {
    if (isDie) return;
    Health = std::max(Health - damage, 0.f);
    const float f = MaxHealth > 0 ? Health / MaxHealth : 0;
    SetHealthBar(f);
    // With 1500 health, a hit from 1000 to 800 (0.53) pays the first band and moves id to 0. The
    // last band has no lower limit, so a killing hit can still pay it before Die.
    if ((f <= 0.6f && f > 0.3f && id == -1) || (f <= 0.3f && f > 0.1f && id == 0) || (f <= 0.1f && id == 1))
        DropBonus();
    if (Health <= 0) Die(kRewards, world().RandomInt(kRewardMin, kRewardMax));
}

void VolleyBoss::DropBonus() {
    engine::World& w = world();
    const auto kind = static_cast<TypeBullet>(w.RandomInt(0, 4));
    if (ChickenDirector* director = ChickenDirector::In(world()))
        if (Item* item = director->InstanceItem(kBonus)) item->Init(gameObject().position(), kind);
    // Counts even when no item came out, so the band is not tried again.
    ++id;
}

}  // namespace game
