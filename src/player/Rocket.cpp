/*
 * Sends the bomb to the origin by a tween whose completion runs Explode, which swaps sprite and
 * trail for the blast effect and then asks physics once for the colliders in a box. Tagged enemies
 * are hit by message, while the listed item kinds are hidden in place.
 */
#include "player/Rocket.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Item.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/FieldFeedback.h"
#include "shell/Messages.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

// What the blast wipes out; food, coins and bonuses are spared.
constexpr std::array kHazards{TypeItem::BulletChicken9, TypeItem::BulletSpace, TypeItem::Shit, TypeItem::Egg};

}  // namespace

void Rocket::Awake() {
    sprite_ = gameObject().GetComponent<engine::SpriteRenderer>();
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void Rocket::Init() {
    // The callback holds a handle, not `this`: if get() yields null when the flight ends, there is
    // no blast.
    engine::Handle<Rocket> self(this);
    world().tweens().Move(&gameObject(), {0, 0, 0}, kFlightSeconds).SetUpdate(true).OnComplete([self] {
        if (Rocket* r = self.get()) r->Explode();
    });
}

void Rocket::HitEffect(const engine::Vec3& at) {
    // Without a valid template the hits still count, just unseen. The effect hangs from the
    // rocket's parent and has its own lifetime.
    if (!goEff3.valid()) return;
    engine::World& w = world();
    engine::GameObject* fx = w.Instantiate(goEff3, gameObject().parent());
    if (!fx) return;
    fx->SetPosition(at);
    fx->SetRotation(0);
    w.Destroy(fx, kHitEffectLife);
}

void Rocket::Explode() {
    // Set before any effect, so a second call neither repeats the damage nor schedules another
    // destruction.
    if (exploded_) return;
    exploded_ = true;
    SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::RocketBlast);
    if (FieldFeedback* fx = FieldFeedback::In(world())) fx->Blast();
    if (goEff) goEff->gameObject().SetActive(true);
    if (goEff1) goEff1->Stop();
    if (sprite_) sprite_->SetEnabled(false);
    engine::World& w = world();
    // Scheduled before the physics lookup, so the rocket also goes away in a world without that
    // service.
    w.Destroy(&gameObject(), kLifeAfterBlast);

    auto* physics = w.GetService<engine::Physics2D>();
    if (!physics) return;
    physics->OverlapBoxAll({0, 0}, kBlastSize, 0, found_);
    for (engine::Collider2D* c : found_) {
        engine::GameObject& obj = c->gameObject();
        if (obj.CompareTag("Enemy")) {
            // The tag sits on a child collider while the parent takes the message; a tagged object
            // without a parent is skipped.
            if (engine::GameObject* enemy = obj.parent()) {
                HitEffect(enemy->position());
                enemy->SendMessage<msg::OnHit>(kDamage);
            }
        }
        if (Item* item = obj.GetComponent<Item>(); item && item->checkTypes(kHazards)) {
            HitEffect(obj.position());
            HideObject(&obj);
        }
    }
    found_.clear();
}

}  // namespace game
