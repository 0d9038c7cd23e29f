#pragma once
// The player's ship. It follows the finger (or the mouse, or the arrow keys)
// inside a fixed rectangle, fires on its own on a repeating timer, dies from a
// single hit and comes back in with a shield. The game runs in slow motion
// (time scale 0.4) while the finger is off the ship; the rocket button shows
// only then. All waits are in game time.
//
// Lifecycle: every activation starts the safe period (shield up, trigger
// body; 1 s, then until the loading screen is gone, then 4 s). A hit outside
// it kills: 2 s of explosion, then GAMEOVER and the ship parks below the
// screen, inactive, until OnInit brings it in again.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "shell/GameTypes.h"
#include "shell/WorldInstance.h"

namespace engine {
class Button;
class Collider2D;
class GameObject;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Rocket;

class PlayerController final : public engine::Component {
  public:
    static constexpr float kSlowMotion = 0.4f;
    static constexpr float kEntryY = -4.f;
    static constexpr float kEntrySeconds = 2.f;
    // Presses this close (world units) to the rocket marker or the pause button belong to them.
    static constexpr float kButtonRadius = 0.5f;
    static constexpr float kFirstFireDelay = 0.5f;
    static constexpr float kMaxBulletSeconds = 5.f;
    static constexpr float kDieSeconds = 2.f;
    static constexpr float kSafeFirst = 1.f;
    static constexpr float kSafeAfterLoading = 4.f;
    // Sent to an enemy that touches the ship.
    static constexpr float kContactDamage = 50.f;
    // Arrow keys / WASD, world units per second of real time.
    static constexpr float kKeySpeed = 7.f;

    // The one ship of the world; nullptr when none lives.
    static PlayerController* In(const engine::World& w) { return InstanceIn<PlayerController>(w); }

    // Rectangle that bounds the ship's centre while it is steered.
    float dMinX = -3.5f, dMinY = -5.f, dMaxX = 3.5f, dMaxY = 5.5f;
    // The ship's half width and half height (world units): the whole ship stays on the visible
    // field and below the display strip.
    engine::Vec2 halfSize{0.45f, 0.5f};
    // The display strip along the top (unset: the field's top edge bounds the ship).
    engine::Handle<engine::RectTransform> hudStrip;
    // The rectangle the ship's centre keeps to: the one above, inside the visible field and
    // below the display strip, less the ship's half size. {min x, min y, max x, max y}.
    std::array<float, 4> MoveBox() const;
    // Gun muzzles; every bullet starts at the first one.
    std::vector<engine::Handle<engine::GameObject>> arrGun1;
    // Taken from the ship's object when it wakes.
    engine::SpriteRenderer* spriteRender = nullptr;
    engine::Collider2D* collider = nullptr;
    engine::Handle<engine::Button> btnRocket;
    // The session's pause button (its press is the session's); the ship shows and hides it.
    engine::Handle<engine::GameObject> btnPause;
    // The shield, shown during the safe period.
    engine::Handle<engine::GameObject> goSafe;
    // The ship's x when it was hit.
    float dxDie = 0;
    // Where the ship parks and enters from.
    float dyInit = -8.f;
    // Offset from the touch point to the ship, taken when a touch begins.
    engine::Vec3 deltaPos{};
    engine::Prefab goRocket;
    // Parent of new rockets.
    engine::Handle<engine::GameObject> trContent;
    // Where the rocket button is shown.
    engine::Handle<engine::GameObject> trRocket;
    // Engine flame, playing while alive; explosion at death.
    engine::Handle<engine::ParticleSystem> eff;
    engine::Handle<engine::ParticleSystem> effDie;
    // Max-bullet mode: every volley has 12 bullets while set.
    bool isMaxBullet = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnCollisionEnter(engine::Collider2D& other) override;
    // The enemies' hit targets are triggers: their contact with the solid ship (outside the
    // safe period) is the body contact.
    void OnTriggerEnter(engine::Collider2D& other) override;

    // Brings the ship into play: session to PLAY, body and picture on, placed at (0, -8) and
    // gliding up to y = -4 in 2 s. Activates a parked ship (which starts a safe period).
    void OnInit();
    // After the session changed the weapon: in max-bullet mode extends it to 5 s from now;
    // otherwise restarts the fire timer at once with the interval of the weapon kind.
    void SetBullet();
    // A hit (msg::ShipHit): ignored while dead, shielded, outside PLAY or invincible; otherwise one health
    // and the death sequence.
    void OnHit();
    // Fires one rocket if the session has one.
    void ClickRocket();
    // In PLAY: the rocket button shows when `isShow` and alive (clickable with a rocket in hand),
    // the pause button exactly when `isShow`.
    void SetButtonRocket(bool isShow);
    // A new rocket at the ship, under trContent.
    Rocket* InstanceRocket();
    // One volley when alive and in PLAY.
    void FireBullet();
    void CancelMaxBullet();

    engine::Routine SetSafe();
    engine::Routine PlayerDie();

    // The shield is up.
    bool isSafe() const;
    // Seconds between volleys for a weapon kind.
    static float FireInterval(TypeBullet kind);
    // World position of the live ship's first muzzle (the ship's own without one; the origin
    // without a ship).
    static engine::Vec3 MuzzlePosition(const engine::World& w);

    // The saved relaxed rule is on: a hit costs a heart and the ship comes back while any are left.
    bool RelaxedHearts() const;

  private:
    // A press on the ship (or a movement key) begins / ends.
    void PressBegin();
    // msg::OnHit with the contact damage to an enemy that touched the ship, then the ship's own hit.
    void EnemyContact(engine::Collider2D& other);
    void PressEnd();
    void Steer();
    void ReadKeys();
    engine::Vec3 Clamp(engine::Vec3 p) const;

    bool keysHeld_ = false;
};

}  // namespace game
