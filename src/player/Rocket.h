#pragma once
// The player's bomb. Created at the ship when the rocket button is pressed;
// Init sends it to the centre of the field in 0.3 s of real time (slow motion
// does not slow it) and then it explodes: msg::OnHit with damage 7 to the parent
// of every "Enemy" collider on the field, and eggs, droppings and enemy
// bullets on the field are wiped out; food, coins and bonuses survive. The
// rocket destroys itself 4 s (game time) after the blast.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vec3.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Rocket final : public engine::Component {
  public:
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kDamage = 7.f;
    static constexpr float kLifeAfterBlast = 4.f;
    static constexpr float kHitEffectLife = 1.f;
    // The blast covers the visible field.
    static constexpr engine::Vec2 kBlastSize{7.2f, 12.8f};

    // The trail, stopped at the blast.
    engine::ParticleSystem* goEff1 = nullptr;
    // The blast; its object is activated at the blast.
    engine::ParticleSystem* goEff = nullptr;
    // Small explosion placed on everything the blast hits.
    engine::Prefab goEff3;

    void Awake() override;

    // Flies to the origin and sets off the blast there.
    void Init();
    // The blast itself (run when the flight ends).
    void Explode();
    bool exploded() const { return exploded_; }

  private:
    void HitEffect(const engine::Vec3& at);

    engine::SpriteRenderer* sprite_ = nullptr;
    bool exploded_ = false;
    std::vector<engine::Collider2D*> found_;
};

}  // namespace game
