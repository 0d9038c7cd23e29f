#pragma once
// The shot-controller boss. It wanders about the upper field: a move (pattern
// 0 firing) of 3-6 s after a 1 s pause, then a rest (pattern 1 firing) of
// 5-6 s, and again. The five members of the family differ only by their row
// of the variant table (ShotBoss::Variant): how the first move is scheduled,
// how low it may go, what its death showers and whether a hit of 15 is logged.
//
// Messages: BossInit, MoveDone, OnHit (shell/Messages.h); the timed call "Move".
// With --dev the keys 1 and 2 switch to pattern 0 and 1.

#include <cstdint>
#include <span>
#include <vector>

#include "enemies/Boss.h"
#include "engine/core/Object.h"
#include "shell/GameTypes.h"

namespace engine {
class ShotController;
}

namespace game {

class ShotBoss final : public Boss {
  public:
    struct Variant {
        // Runs its MoveDone steps when it first becomes active, then switches to pattern 0.
        bool startsWhenActive;
        // MoveDone schedules "Move" after a whole number of seconds in 0-4 and leaves the
        // pattern alone (else after 2-5 s, and switches to pattern 0).
        bool wholeSecondStart;
        // Lowest y of a move's target.
        float lowestY;
        std::span<const TypeItem> rewards;
        int32_t rewardMin, rewardMax;
        // A hit of exactly 15 writes "Bomb explode" to the log.
        bool logsBomb;
    };
    // Members 1-5 of the family; member 1 for anything else.
    static const Variant& VariantOf(int32_t member);

    // Member of the family, 1-5.
    int32_t member = 2;
    // The shot emitters: index 0 fires while moving, index 1 while resting. Each object carries
    // one ShotController.
    std::vector<engine::Handle<engine::GameObject>> goShotList;
    // The controller now firing, if any.
    engine::Handle<engine::ShotController> shotCtrl;

    void Start() override;
    void Update() override;

    void Init() override;
    void MoveDone() override;
    // Stops the current pattern and starts pattern i (none when element i has no controller).
    // Nothing once Health is exactly 0.
    void ShotControl(int32_t i);
    void Move() override;
    // Rest: pattern 1, the next move in 5-6 s.
    void Attack();
    void OnHit(float damage) override;

  protected:
    void StopShots() override;

  private:
    const Variant& variant() const { return VariantOf(member); }
    engine::ShotController* Controller(size_t i) const;
    // Gives a gun the play field's bullet pool and the ship as its target.
    static void Arm(engine::ShotController& c);
};

}  // namespace game
