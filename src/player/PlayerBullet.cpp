/*
 * Puts a pooled bullet into flight, moves it each frame and ends it on contact. Init takes the
 * weapon kind from the session and the start point from the ship, and fixes the damage at that
 * moment, so a later power change leaves flying bullets alone. Update and OnTriggerEnter then
 * compete to take the bullet out, and its active flag tells whether that has happened.
 */
#include "player/PlayerBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/FieldFeedback.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/Messages.h"
#include "shell/PlaySession.h"
#include "shell/SavedKeys.h"

namespace game {

void PlayerBullet::Awake() {
    _spriteRender = gameObject().GetComponent<engine::SpriteRenderer>();
    _rigid = gameObject().GetComponent<engine::Rigidbody2D>();
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

float PlayerBullet::PowerFactor(engine::World& w) {
    static const GameConfig fallback = GameConfig::Fallback();
    const GameManager* gm = GameManager::Existing(w);
    const std::vector<float>& table = gm ? gm->config.valuePower : fallback.valuePower;
    if (table.empty()) return 1;
    // Never saved reads 0: the first entry.
    const int32_t p = SavedStore(w).GetInt(keys::Power.name, 0);
    // Clamping keeps an out-of-range save usable: with three entries, a saved 7 reads index 2 and
    // a saved -1 reads index 0.
    const auto last = static_cast<int32_t>(table.size()) - 1;
    return table[static_cast<size_t>(std::clamp(p, 0, last))];
}

void PlayerBullet::Init(float prDamage, float prSpeed, const engine::Vec3& pos, float rot, float /*scale*/) {
    engine::GameObject& obj = gameObject();
    obj.SetActive(true);
    const PlaySession* session = PlaySession::In(world());
    idBullet = session ? session->typeBullet : TypeBullet::Bullet1;
    const auto kind = static_cast<size_t>(idBullet);
    // A kind beyond the three pictures keeps the sprite the bullet already had.
    if (_spriteRender && kind < arrSprite.size()) _spriteRender->SetSprite(arrSprite[kind]);
    obj.SetPosition(PlayerController::MuzzlePosition(world()) + pos);
    obj.SetLocalRotation(rot);
    speed = prSpeed;
    damage = prDamage * PowerFactor(world());
}

void PlayerBullet::Update() {
    engine::GameObject& obj = gameObject();
    obj.Translate(obj.up() * (speed * world().deltaTime()));
    // Height is the sole test here, so a bullet slanting sideways depends on touching a
    // "BulletManager" collider to leave early.
    if (obj.position().y > kTopY) HideObject(&obj);
}

void PlayerBullet::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& obj = gameObject();
    // A bullet hits one enemy at most, even when two contacts begin in the same step.
    if (!obj.activeInHierarchy()) return;
    engine::GameObject& hit = other.gameObject();
    if (hit.CompareTag("BulletManager")) {
        HideObject(&obj);
    } else if (hit.CompareTag("Enemy")) {
        // The collider sits on a child of the enemy, so the damage goes to the parent. Without a
        // parent the bullet is still used up.
        if (engine::GameObject* enemy = hit.parent()) enemy->SendMessage<msg::OnHit>(damage);
        if (FieldFeedback* fx = FieldFeedback::In(world())) fx->BulletHit(obj.position());
        obj.SetActive(false);
    }
}

}  // namespace game
