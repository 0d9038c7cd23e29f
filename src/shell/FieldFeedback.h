#pragma once
// What the play field shows a player in answer to play, beyond the rules: a
// short burst where a bullet hits, "+N" where points are earned, and, for the
// rocket's blast and the ship's death, a screen shake (with a white flash
// for the blast). The "reducedFlashing" setting switch turns the shake and the
// flash off. One instance (Instance) on the play field; every picture comes
// from a pool built with the scene, so nothing is made during play.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/WorldInstance.h"

namespace game {

class FieldFeedback final : public engine::Component {
  public:
    // A score pop-up rises this far (world units) and fades over kPopupSeconds.
    static constexpr float kPopupSeconds = 0.7f;
    static constexpr float kPopupRise = 0.6f;
    // Points earned this near (world units) to a pop-up still rising join it: a shower of
    // rewards shows one growing total, not a stack of pop-ups.
    static constexpr float kPopupJoin = 1.2f;
    // The blast's flash: its first opacity and how long it fades (real seconds).
    static constexpr float kFlashAlpha = 0.55f;
    static constexpr float kFlashSeconds = 0.25f;
    // Shakes: largest offset in canvas pixels, length in real seconds.
    static constexpr float kBlastShake = 14.f;
    static constexpr float kDeathShake = 10.f;
    static constexpr float kShakeSeconds = 0.35f;

    // The world's one instance, or nullptr.
    static FieldFeedback* In(const engine::World& w) { return InstanceIn<FieldFeedback>(w); }

    // Set in the scene: the pools (used round-robin) and the full-screen flash.
    std::vector<engine::Handle<engine::ParticleSystem>> bursts;
    std::vector<engine::Handle<engine::Text>> popups;
    engine::Handle<engine::Image> flash;

    void Awake() override;
    void OnDestroy() override;
    // Hidden field: no pop-up, flash or shake stays behind.
    void OnDisable() override;
    // Pop-ups, flash and shake run in real time, so slow motion does not stretch them.
    void Update() override;

    // A bullet hit at `at` (world).
    void BulletHit(const engine::Vec3& at);
    // "+points" rising from `at` (world); nothing for points <= 0. Near a pop-up still rising,
    // the points join its total, which starts rising again from `at`.
    void ScorePopup(const engine::Vec3& at, int32_t points);
    // The rocket's blast: flash and shake (neither in reduced-flashing mode).
    void Blast();
    // The ship blew up: a shake (not in reduced-flashing mode).
    void ShipDied();
    // The "reducedFlashing" setting switch is on.
    static bool ReducedFlashing(engine::World& w);

    float shakeLeft() const { return shakeLeft_; }

  private:
    struct Popup {
        engine::Vec3 from{};
        float age = -1;  // < 0: idle
        int32_t total = 0;
    };
    void Shake(float strength);
    void SetShake(engine::Vec2 px);
    // -1..1 from a generator of its own: a shake must not change the game's random draws.
    float Jitter();

    std::vector<Popup> popupState_;
    size_t nextBurst_ = 0, nextPopup_ = 0;
    float flashLeft_ = 0;
    float shakeLeft_ = 0, shakeStrength_ = 0;
    uint32_t jitter_ = 12345;
};

}  // namespace game
