/*
 * Drives a boss fight as a loop of timed calls and tweens. MoveDone schedules the first Move; Move
 * starts pattern 0 and a tween to a random point, the end of the tween calls Attack, and Attack
 * starts pattern 1 and schedules the next Move. ShotControl stops the controller held in shotCtrl
 * before it starts another, and has Arm give the new one its pool and target first. OnHit lowers
 * Health and ends in Die with the rewards of the member's variant row.
 */
#include "enemies/ShotBoss.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPool.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

namespace game {
namespace {

constexpr float kMoveX = 2.5f;
constexpr float kHighestY = 3.5f;
constexpr float kMoveMin = 3.f, kMoveMax = 6.f;
constexpr float kMoveDelay = 1.f;
constexpr float kRestMin = 5.f, kRestMax = 6.f;
constexpr float kFirstMoveMin = 2.f, kFirstMoveMax = 5.f;
constexpr float kBombHit = 15.f;
// Bullets of the densest fight on the field at once, with room to spare.
constexpr size_t kPoolReserve = 480;

constexpr TypeItem kCoinsAndDrumsticks[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick};
constexpr TypeItem kCoinsAndFood[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick, TypeItem::Roast1,
                                      TypeItem::Roast2};
constexpr TypeItem kCoinsAndMeat[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Roast1, TypeItem::Roast2};

// Row 0 starts by itself, may aim a move as low as y = -1 and draws its reward count from 60 to
// 79; the other rows wait for MoveDone, aim no lower than 0 and draw from 30 to 44.
const std::array<ShotBoss::Variant, 5> kVariants{{
    {true, true, -1.f, kCoinsAndDrumsticks, 60, 79, false},
    {false, false, 0.f, kCoinsAndFood, 30, 44, true},
    {false, false, 0.f, kCoinsAndMeat, 30, 44, true},
    {false, false, 0.f, kCoinsAndMeat, 30, 44, true},
    {false, false, 0.f, kCoinsAndMeat, 30, 44, true},
}};

}  // namespace

const ShotBoss::Variant& ShotBoss::VariantOf(int32_t member) {
    // Members count from 1: member 3 reads row 2, while 0 or 6 falls back to row 0 instead of
    // reading outside the array.
    return kVariants[member >= 1 && member <= 5 ? static_cast<size_t>(member - 1) : 0];
}

void ShotBoss::Start() {
    if (!variant().startsWhenActive) return;
    MoveDone();
    // MoveDone leaves the pattern alone for a wholeSecondStart row, so pattern 0 has to be started
    // here.
    ShotControl(0);
}

void ShotBoss::Init() {
    isDie = false;
    ResetLook();
    ResetHealth();
    for (size_t i = 0; i < goShotList.size(); ++i)
        if (engine::ShotController* c = Controller(i)) Arm(*c);
    // The bullets of a whole fight, made now rather than while it is fought.
    static const engine::ShotBulletLook kAnyLook;
    // Has to follow the loop above, because Arm may be what gives the first controller its pool.
    if (engine::ShotController* c = Controller(0))
        if (engine::ShotPool* pool = c->pool.get()) pool->Reserve(kPoolReserve, kAnyLook);
}

// Fills in only what is unset, so a pool or target that is already there is kept.
void ShotBoss::Arm(engine::ShotController& c) {
    // The pool and the ship live in the play field; the boss's template cannot name them.
    if (!c.pool.get())
        if (GamePlay* gp = GamePlay::In(c.world()))
            if (engine::GameObject* pool = gp->shotPool.get())
                c.pool = pool->GetComponent<engine::ShotPool>();
    if (!c.target.get())
        if (PlayerController* ship = PlayerController::In(c.world())) c.target = &ship->gameObject();
}

void ShotBoss::MoveDone() {
    MarkArrival();
    engine::World& w = world();
    if (variant().wholeSecondStart) {
        SetHealthBar(1);
        Invoke("Move", static_cast<float>(w.RandomInt(0, 4)));
        return;
    }
    ShotControl(0);
    SetHealthBar(1);
    Invoke("Move", w.RandomFloat(kFirstMoveMin, kFirstMoveMax));
}

engine::ShotController* ShotBoss::Controller(size_t i) const {
    if (i >= goShotList.size()) return nullptr;
    engine::GameObject* emitter = goShotList[i].get();
    return emitter ? emitter->GetComponent<engine::ShotController>() : nullptr;
}

void ShotBoss::ShotControl(int32_t i) {
    // OnHit clamps Health to exactly 0, so a timed call that arrives after death starts no
    // pattern.
    if (Health == 0) return;
    if (engine::ShotController* current = shotCtrl.get()) current->StopShotRoutine();
    engine::ShotController* next = i >= 0 ? Controller(static_cast<size_t>(i)) : nullptr;
    shotCtrl = next;
    if (!next) return;
    Arm(*next);
    next->StartShotRoutine();
}

void ShotBoss::Move() {
    // A boss that died and is gone stops wandering instead of ticking on for ever.
    if (isDie && !gameObject().activeInHierarchy()) return;
    ShotControl(0);
    engine::World& w = world();
    const engine::Vec3 to{w.RandomFloat(-kMoveX, kMoveX), w.RandomFloat(variant().lowestY, kHighestY), 0};
    // The 1 s delay plus 3-6 s of flight puts Attack 4-7 s after Move; with the rest of 5-6 s a
    // full round takes 9-13 s.
    w.tweens()
        .Move(&gameObject(), to, w.RandomFloat(kMoveMin, kMoveMax))
        .SetDelay(kMoveDelay)
        .OnComplete([this] { Attack(); });
}

void ShotBoss::Attack() {
    ShotControl(1);
    // Returning without the Invoke ends the loop, since nothing else here schedules the next Move.
    if (isDie && !gameObject().activeInHierarchy()) return;
    Invoke("Move", world().RandomFloat(kRestMin, kRestMax));
}

void ShotBoss::Update() {
    if (!Session::Of(world()).devMode) return;
    const engine::Input* in = engine::Input::Get(world());
    if (!in) return;
    if (in->GetKeyDown(engine::DigitKey(1))) ShotControl(0);
    if (in->GetKeyDown(engine::DigitKey(2))) ShotControl(1);
}

void ShotBoss::OnHit(float damage) {
    if (isDie) return;
    const Variant& v = variant();
    if (v.logsBomb && damage == kBombHit) engine::LogInfo("Bomb explode");
    // A hit of 15 on a Health of 10 leaves 0, not -5, which ShotControl's test and the bar's
    // fraction both rely on.
    Health = std::max(Health - damage, 0.f);
    SetHealthBar(MaxHealth > 0 ? Health / MaxHealth : 0);
    if (Health > 0) return;
    Die(v.rewards, world().RandomInt(v.rewardMin, v.rewardMax));
}

void ShotBoss::StopShots() {
    for (size_t i = 0; i < 2; ++i)
        if (engine::ShotController* c = Controller(i)) c->StopAllShots();
}

}  // namespace game
