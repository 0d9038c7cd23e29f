/*
 * Holds the common course of a boss fight: message hookup, health scaled to the ship's firepower,
 * and the killing hit. Awake routes BossInit, MoveDone and OnHit to virtual methods that each
 * concrete boss fills in. Die records the fight in the Session, changes the game state, requests
 * rewards and starts DeathRoutine, which sets isDone in LevelState at its end. arrivedAt_ links
 * MarkArrival to the fight length that Die stores.
 */
#include "enemies/Boss.h"

#include <algorithm>

#include "enemies/ChickenDirector.h"
#include "enemies/EnemyEffects.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "player/Item.h"
#include "player/PlayerController.h"
#include "player/WeaponPatterns.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Messages.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {

void Boss::Awake() {
    OnMessage<msg::BossInit>(&Boss::Init);
    OnMessage<msg::MoveDone>(&Boss::MoveDone);
    OnMessage<msg::OnHit>(&Boss::OnHit);
    DefineMethod("Move", [this] { Move(); });
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void Boss::ResetLook() {
    if (engine::SpriteRenderer* r = spriteRender.get()) {
        // A fade left running from an earlier death would lower the alpha again after the reset.
        world().tweens().Kill(&r->gameObject());
        r->SetColor({1, 1, 1, 1});
    }
}

float Boss::WeaponLevels() const {
    const GamePlayManager* session = GamePlayManager::In(world());
    if (!session) return 1;
    const auto perSecond = [](TypeBullet kind, int32_t level) {
        return VolleyDamageOn(kind, level, kHitBox.x / 2, kNearestReach, kFarthestReach) /
               PlayerController::FireInterval(kind);
    };
    const float first = perSecond(TypeBullet::Bullet1, 1);
    // A bullet level below 1 counts as 1, and a first-weapon rate of zero yields 1 instead of a
    // division by zero.
    return first > 0 ? perSecond(session->typeBullet, std::max(session->bullet, 1)) / first : 1;
}

void Boss::ResetHealth() {
    const float levels = std::clamp(WeaponLevels(), 1.f, kTopWeaponLevel);
    // With baseHealth 300 and healthPerWeaponLevel 50, a ratio of 3 gives 300 + 50 * 2 = 400, and
    // a ratio of 20 is cut to 12 and gives 850.
    Health = MaxHealth = baseHealth + healthPerWeaponLevel * (levels - 1);
}

void Boss::SetHealthBar(float fraction) {
    if (engine::GameObject* bar = spriteHealth.get()) bar->SetLocalScale({fraction, 1, 1});
}

void Boss::MarkArrival() {
    // Only the first call records the time; a negative value means no arrival yet.
    if (arrivedAt_ < 0) arrivedAt_ = world().time();
}

void Boss::Die(std::span<const TypeItem> rewards, int32_t count) {
    engine::World& w = world();
    if (engine::SpriteRenderer* r = spriteRender.get()) w.tweens().Fade(&r->gameObject(), r, 0, kFade);
    Health = 0;
    isDie = true;
    Session& session = Session::Of(w);
    ++session.bossesDefeated;
    session.lastBossFightSeconds = arrivedAt_ < 0 ? 0 : w.time() - arrivedAt_;
    if (GamePlay* gp = GamePlay::In(world())) gp->DisableItemEnemy();
    if (GamePlayManager* session = GamePlayManager::In(world())) session->ChangeState(StateGame::NEXTLEVEL);
    if (ChickenDirector* director = ChickenDirector::In(world()); director && !rewards.empty()) {
        const engine::Vec3 at = gameObject().position();
        for (int32_t i = 0; i < count; ++i) {
            // Each request may be refused by the director, so fewer than count rewards can appear.
            Item* item = director->InstanceItem(rewards);
            if (!item) continue;
            const engine::Vec3 offset{w.RandomFloat(-kRewardScatter, kRewardScatter),
                                      w.RandomFloat(-kRewardScatter, kRewardScatter), 0};
            item->Init(at + offset, TypeBullet::Bullet1);
        }
    }
    SoundManager::Instance(world()).PlaySoundEnemy(1);
    if (gameObject().activeInHierarchy()) StartRoutine(DeathRoutine());
}

engine::Routine Boss::DeathRoutine() {
    StopShots();
    if (engine::GameObject* eff = Eff.get()) {
        eff->SetActive(true);
        PlayEffect(eff);
    }
    co_await engine::WaitSeconds(kDeath);
    // Set before the deactivation, which stops this routine.
    LevelState::Of(world()).isDone = true;
    gameObject().SetActive(false);
}

}  // namespace game
