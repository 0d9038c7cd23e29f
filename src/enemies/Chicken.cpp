/*
 * Runs a chicken's life from entry to death. Init or SetPath starts a routine that sets health and
 * home, waits until the loading screen is gone, and then hands the movement to a tween or a
 * waypoint follower. The flags isDone and isMove decide whether MoveAttack may start a dive, whose
 * chained tweens end back at posInit. Drops and shots are requested from ChickenDirector, which
 * may return nothing. The killing hit in OnHit leads to the drops and the Disable routine, and
 * OnEnable clears the flags so that the object can serve again.
 */
#include "enemies/Chicken.h"

#include <span>

#include "enemies/ChickenDirector.h"
#include "enemies/EnemyEffects.h"
#include "enemies/GamePaths.h"
#include "enemies/HitFlash.h"
#include "enemies/SpaceChicken.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointFollower.h"
#include "engine/paths/WaypointPaths.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Messages.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

using engine::Vec3;

// The sprite's feet lead along a path, so a chicken flying down stays upright.
constexpr float kPathFaceOffset = 90.f;
// The dive: rise to this local height, then go for the ship from a little above it.
constexpr float kDiveRiseY = 0.5f;
// Both durations are in seconds: the climb to kDiveRiseY and the flight home.
constexpr float kDiveRise = 1.f;
constexpr float kDiveBack = 1.f;

// The director draws evenly from such a list, so once a drop is let through, each of the three
// kinds has a one in three chance.
constexpr TypeItem kCoinDrops[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick};
constexpr TypeItem kFoodDrops[] = {TypeItem::Drumstick, TypeItem::Roast1, TypeItem::Roast2};
constexpr TypeItem kBonusDrop[] = {TypeItem::BonusBullet};

bool InPlay(engine::World& w) {
    return Session::Of(w).state == StateGame::PLAY;
}

}  // namespace

void Chicken::Awake() {
    follower_ = gameObject().GetComponent<engine::WaypointFollower>();
    OnMessage<msg::ChickenInit>(&Chicken::Init);
    OnMessage<msg::SetBonus>(&Chicken::SetBonus);
    OnMessage<msg::Attack>(&Chicken::Attack);
    OnMessage<msg::MoveAttack>(&Chicken::MoveAttack);
    OnMessage<msg::OnHit>(&Chicken::OnHit);
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void Chicken::Init(const GridEntry& entry) {
    StartRoutine(Load1(entry));
}

void Chicken::OnEnable() {
    isDie = false;
    isDone = false;
    isMove = false;
    if (engine::GameObject* eff = Eff.get()) eff->SetLocalPosition({});
    // Deactivation stops routines, so the fire timer has to be started anew at each activation.
    if (typeChicken == TypeChicken::Chicken9) StartRoutine(Chicken9Timer());
}

void Chicken::OnDisable() {
    // Otherwise an entry flight or dive would go on moving an inactive object and run its
    // callbacks.
    world().tweens().Kill(&gameObject());
}

bool Chicken::LoadingShown() const {
    const GamePlay* gp = GamePlay::In(world());
    return gp && gp->IsLoadingShown();
}

void Chicken::PlayEff() {
    PlayEffect(Eff.get());
}

engine::WaypointFollower* Chicken::Follower() {
    // Created on first need, so chickens that never fly a waypoint path get no extra component. A
    // follower already found by Awake keeps its own faceOffset.
    if (!follower_) {
        follower_ = gameObject().AddComponent<engine::WaypointFollower>();
        follower_->faceOffset = kPathFaceOffset;
    }
    return follower_;
}

void Chicken::SpaceHook(const InfoEnemy& info) {
    if (ChickenOf(info.Type) != TypeChicken::SpaceChicken) return;
    if (auto* space = gameObject().GetComponent<SpaceChicken>()) {
        space->isInit = true;
        space->Attack2();
    }
}

// --- entries ---

engine::Routine Chicken::Load1(GridEntry entry) {
    const InfoEnemy info = entry.info;
    isDie = false;
    Health = MaxHealth = static_cast<float>(info.Health);
    // An empty path leaves posInit as it was.
    if (!entry.path.empty()) posInit = entry.path.back();
    SpaceHook(info);
    float dis = 0;
    for (size_t i = 1; i < entry.path.size(); ++i) dis += Vec3::Distance(entry.path[i - 1], entry.path[i]);

    co_await engine::WaitUntil([this] { return !LoadingShown(); });

    isMove = true;
    gameObject().SetLocalRotation(0);
    // With a path length of 12, time 1.5 and Speed 2, the flight lasts 2 * 1.5 * 2 = 6 s, so the
    // tween gets 12 / 6 = 2 units per second. SetSpeedBased makes that argument a speed; the
    // fallback for a zero time or length passes a duration of 0 instead.
    const float seconds = 2 * entry.time * info.Speed;
    engine::TweenManager& tweens = world().tweens();
    engine::Tween flight = seconds > 0 && dis > 0
                               ? tweens.LocalPath(&gameObject(), entry.path, dis / seconds).SetSpeedBased()
                               : tweens.LocalPath(&gameObject(), entry.path, 0);
    flight.SetEase(engine::Ease::Linear).OnComplete([this] {
        // Both flags change together here: MoveAttack needs isDone true and isMove false, so no
        // dive can begin during the entry flight.
        isDone = true;
        isMove = false;
    });
}

void Chicken::SetPath(std::string_view namePath, const InfoEnemy& info, float speed, bool rotation) {
    if (!GamePaths(world()).Find(namePath)) {
        // The chicken could never be reached; it leaves so that the wave can end.
        engine::LogError("chicken '{}': no waypoint path \"{}\"; the chicken leaves the wave",
                         gameObject().name(), namePath);
        LevelState::Of(world()).isDone = true;
        HideObject(&gameObject());
        return;
    }
    // The name is copied because the routine outlives this call, and the view's text may not.
    StartRoutine(Load2(std::string(namePath), info, speed, rotation));
}

engine::Routine Chicken::Load2(std::string namePath, InfoEnemy info, float speed, bool rotation) {
    isDie = false;
    MaxHealth = Health = static_cast<float>(info.Health);
    posInit = LevelState::Of(world()).GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy),
                                                   LevelState::Of(world()).distance);
    const engine::WaypointPath* path = GamePaths(world()).Find(namePath);
    // SetPath has already checked the name, but Load2 is public and can be started without it.
    if (!path) {
        engine::LogError("chicken '{}': no waypoint path \"{}\"", gameObject().name(), namePath);
        co_return;
    }
    gameObject().SetPosition(path->StartPoint());
    SpaceHook(info);

    co_await engine::WaitUntil([this] { return !LoadingShown(); });
    // The delay counts from the moment the loading screen is gone, not from the start of the
    // routine.
    if (info.Delay > 0) co_await engine::WaitSeconds(info.Delay);

    gameObject().SetLocalScale(1.f);
    if (!rotation) gameObject().SetLocalRotation(0);
    Follower()->Follow(path, speed, LevelState::Of(world()).infoMap.Loop, rotation);
    LevelState::Of(world()).isDone = true;
}

// --- attacks ---

void Chicken::Attack() {
    if (Health <= 0 || typeChicken == TypeChicken::Chicken9 || typeChicken == TypeChicken::BarrierChicken)
        return;
    ChickenDirector* director = ChickenDirector::In(world());
    if (!director) return;
    // With one kind there is nothing to choose, but going through InstanceItem still leaves the
    // drop to the director's chance.
    const TypeItem kinds[] = {typeItem};
    if (Item* item = director->InstanceItem(kinds)) item->Init(gameObject().position(), TypeBullet::Bullet1);
}

void Chicken::Chicken9Attack() {
    if (Health <= 0) return;
    ChickenDirector* director = ChickenDirector::In(world());
    if (!director) return;
    const TypeItem kinds[] = {typeItem};
    Item* first = director->InstanceItem(kinds);
    if (!first) return;
    const Vec3 pos = gameObject().position();
    first->Init(pos, TypeBullet::Bullet1);
    // Calling GetPool directly skips the director's chance, so the draw for the first shot decides
    // for both.
    if (Item* second = director->GetPool(typeItem, director->goBulletChicken9))
        second->Init(pos, TypeBullet::Bullet2);
}

engine::Routine Chicken::Chicken9Timer() {
    for (;;) {
        co_await engine::WaitSeconds(world().RandomFloat(kChicken9MinGap, kChicken9MaxGap));
        // A failed check only skips this shot; the loop goes on and tries again after the next
        // random gap.
        if (Health > 0 && !isDie && InPlay(world()) &&
            ChickenDirector::isEnableOnHit(gameObject().position()))
            Chicken9Attack();
    }
}

void Chicken::MoveAttack() {
    if (Health <= 0 || isMove || !isDone || typeChicken == TypeChicken::Chicken9 ||
        typeChicken == TypeChicken::BarrierChicken)
        return;
    const PlayerController* ship = PlayerController::In(world());
    if (!ship) return;
    engine::GameObject& self = gameObject();
    const engine::GameObject* parent = self.parent();
    // The dive tweens work in the parent's space, so the parent's position is taken off: a ship at
    // (1, -4) under a parent at (0, 2) gives (1, -6) before the random offsets. Without a parent
    // the world position serves as it is.
    Vec3 target = ship->gameObject().position() - (parent ? parent->position() : Vec3{});
    engine::World& w = world();
    target.x += w.RandomFloat(-0.2f, 0.2f);
    target.y += w.RandomFloat(0.3f, 0.5f);
    if (!InPlay(world())) return;

    // Blocks a second dive until the last callback, after the return home, clears it.
    isMove = true;
    diveTarget_ = target;
    // The callbacks capture only `this`, so that a dive allocates nothing.
    w.tweens().LocalMoveY(&self, kDiveRiseY, kDiveRise).OnComplete([this] {
        engine::World& w = world();
        const auto seconds = static_cast<float>(w.RandomInt(2, 3));
        w.tweens().LocalMove(&gameObject(), diveTarget_, seconds).OnComplete([this] {
            engine::World& w = world();
            w.tweens()
                .LocalMove(&gameObject(), posInit, kDiveBack)
                .SetDelay(w.RandomFloat(0.f, 1.f))
                .OnComplete([this] { isMove = false; });
        });
    });
}

// --- damage and death ---

void Chicken::OnHit(float damage) {
    if (isDie || LoadingShown() || !ChickenDirector::isEnableOnHit(gameObject().position())) return;
    Health -= damage;
    SoundManager::Instance(world()).PlaySoundEnemy(0);
    FlashHit(gameObject());
    if (Health > 0) return;

    const Vec3 pos = gameObject().position();
    ChickenDirector* director = ChickenDirector::In(world());
    // The bonus kind is exempt from the director's random refusal, so idBonus is not lost to
    // chance as food and coins can be.
    if (director && typeChicken != TypeChicken::BarrierChicken)
        if (Item* bonus = director->InstanceItem(kBonusDrop)) bonus->Init(pos, idBonus);
    Health = 0;
    // Hits that land during the death delay now return at the top, so the drops and the explosion
    // happen once per life.
    isDie = true;
    PlayEff();
    StartRoutine(Disable());
    SoundManager::Instance(world()).PlaySoundEnemy(1);
    DropFood();
}

void Chicken::DropFood() {
    ChickenDirector* director = ChickenDirector::In(world());
    if (!director) return;
    std::span<const TypeItem> kinds;
    switch (typeChicken) {
        case TypeChicken::Chicken1:
        case TypeChicken::Chicken2:
        case TypeChicken::Chicken3:
            kinds = kCoinDrops;
            break;
        case TypeChicken::BarrierChicken:
            return;
        default:
            kinds = kFoodDrops;
            break;
    }
    // The director may refuse, so a kill does not always leave food or a coin.
    if (Item* item = director->InstanceItem(kinds)) item->Init(gameObject().position(), TypeBullet::Bullet1);
}

engine::Routine Chicken::Disable() {
    // Both movers have to stop for the chicken to die where it is: tweens drive grid entries and
    // dives, the follower drives path flights.
    world().tweens().Kill(&gameObject());
    // Tests the field instead of calling Follower(), which would add a component just to stop it.
    if (follower_) follower_->Stop();
    co_await engine::WaitSeconds(kDeathDelay);
    gameObject().SetActive(false);
}

}  // namespace game
