#pragma once
// One shot of the ship's automatic gun. The weapon patterns place it with
// Init; it flies straight along its own heading (its local y axis) and, on
// touching an "Enemy" collider, sends msg::OnHit with its damage to that
// collider's parent and goes back to the pool (free bullets sit at the front
// of the bullet manager's children). It also leaves when its y passes 8, when
// it touches a "BulletManager" collider and on the Disable event.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "shell/GameTypes.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PlayerBullet final : public engine::Component {
  public:
    // World y above which a bullet is taken back.
    static constexpr float kTopY = 8.f;

    // Picture per weapon kind (Bullet1, Bullet2, Bullet3).
    std::array<std::string, 3> arrSprite{"bullet1", "bullet2", "bullet3"};
    // World units per second along the heading.
    float speed = 3;
    // Sent with msg::OnHit.
    float damage = 2;
    TypeBullet idBullet = TypeBullet::Bullet1;
    engine::SpriteRenderer* _spriteRender = nullptr;
    engine::Rigidbody2D* _rigid = nullptr;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;

    // Fires the bullet: active, the picture of the session's weapon kind, at the ship's first
    // muzzle + `pos`, turned by `rot` degrees, at `prSpeed`, with damage `prDamage` times the
    // saved power's multiplier. `scale` has no effect.
    void Init(float prDamage, float prSpeed, const engine::Vec3& pos, float rot, float scale = 1);

    // The damage multiplier of the saved "power" (clamped into the tuning table; 1 when the
    // table is empty).
    static float PowerFactor(engine::World& w);
};

}  // namespace game
