/*
 * Runs one flight of a meteor and its end. Init takes direction and speed from the wave and health
 * from the cell, then starts the repeating Move, which steps the object until it is low enough;
 * OnHit takes health until none is left. Both ways end in Remove, which stops Move, waits and
 * deactivates the object so that it can be placed again. The destroyed flag, cleared by Init,
 * keeps score and bonus to one per life.
 */
#include "enemies/Meteor.h"

#include <cmath>

#include "enemies/ChickenDirector.h"
#include "enemies/HitFlash.h"
#include "engine/core/World.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "player/Item.h"
#include "session/GamePlayManager.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/FieldFeedback.h"
#include "shell/Messages.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kDegToRad = 0.017453292f;
constexpr TypeItem kBonusDrop[] = {TypeItem::BonusBullet};

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void Meteor::Awake() {
    OnMessage<msg::SetBonus>(&Meteor::SetBonus);
    OnMessage<msg::MeteorInit>(&Meteor::Init);
    OnMessage<msg::OnHit>(&Meteor::OnHit);
    DefineMethod("Move", [this] { Move(); });
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void Meteor::Init(const InfoEnemy& info) {
    switch (LevelState::Of(world()).infoMap.idThienThach) {
        case 1:
            arrow = Vec3{0, -1, 0};
            break;
        case 2:
            // Normalized, so a diagonal flight covers the same distance per step as a straight
            // one: (-3.6, -6.4) is about 7.34 long and becomes about (-0.49, -0.87).
            arrow = Vec3{-3.6f, -6.4f, 0}.Normalized();
            break;
        default:
            arrow = Vec3{3.6f, -6.4f, 0}.Normalized();
            break;
    }
    Show(goBody.get(), true);
    // A meteor hidden in the middle of its explosion comes back without it, ready for a new one.
    Show(effExplode.get(), false);
    id = static_cast<int32_t>(info.Type);
    HP = static_cast<float>(info.Health);
    destroyed = false;
    speed = LevelState::Of(world()).infoMap.Speed;
    // One flight at a time, also for a meteor reused before its last flight ended.
    CancelInvoke("Move");
    InvokeRepeating("Move", 0, kMoveRate);
}

void Meteor::Move() {
    engine::GameObject& self = gameObject();
    if (!self.activeInHierarchy()) {
        // Hidden (the field was cleared): it flies no more until it is placed again.
        CancelInvoke("Move");
        return;
    }
    // Outside PLAY the repeating call goes on but takes no step, so the flight resumes where it
    // stopped.
    if (Session::Of(world()).state != StateGame::PLAY) return;
    // The step is in the meteor's own frame.
    const Vec3 step = arrow * (kStepPerSpeed * speed);
    // Turns the step by the object's rotation: at 90 degrees a step of (0, -1) becomes (1, 0).
    const float a = self.rotation() * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    self.Translate({step.x * c - step.y * s, step.x * s + step.y * c, 0});
    if (self.position().y <= kOutY) StartRoutine(Remove(false));
}

void Meteor::OnHit(float damage) {
    if (destroyed) return;
    HP -= damage == kBlastHit ? kBlastDamage : damage;
    FlashHit(gameObject());
    if (HP > 0) return;
    HP = 0;
    destroyed = true;
    if (GamePlayManager* session = GamePlayManager::In(world())) session->AddScore(id + kScoreBonus);
    if (FieldFeedback* fx = FieldFeedback::In(world()))
        fx->ScorePopup(gameObject().position(), id + kScoreBonus);
    if (gameObject().activeInHierarchy()) StartRoutine(Remove(true));
    SoundManager::Instance(world()).PlaySoundEnemy(1);
    if (ChickenDirector* director = ChickenDirector::In(world()))
        if (Item* bonus = director->InstanceItem(kBonusDrop)) bonus->Init(gameObject().position(), idBonus);
}

engine::Routine Meteor::Remove(bool explode) {
    CancelInvoke("Move");
    Show(goBody.get(), false);
    Show(effExplode.get(), explode);
    co_await engine::WaitSeconds(kRemoval);
    // The body goes back to the meteor's origin while hidden, ready for the next Init to show it.
    if (engine::GameObject* body = goBody.get()) body->SetLocalPosition({});
    Show(effExplode.get(), false);
    gameObject().SetActive(false);
}

}  // namespace game
