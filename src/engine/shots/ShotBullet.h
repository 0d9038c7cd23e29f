#pragma once
// One bullet of a shot pool: where it heads and how its flight changes. The
// pool moves it every frame while it is active; deactivating its object (by
// anyone) gives it back to the pool.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class ShotPool;

class ShotBullet final : public Component {
  public:
    // Heading in degrees (0 right, 90 up), speed in units per second.
    float heading = -90;
    float speed = 2;
    float accel = 0;
    float minSpeed = 0.5f, maxSpeed = 12;
    float turn = 0;  // degrees per second
    // The controller that fired it (ShotController::id), 0 for none.
    uint32_t firedBy = 0;
    // Frame in which it was fired: the pool does not move it again in that frame.
    uint64_t bornFrame = 0;
    // Game seconds in flight.
    float age = 0;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ShotPool;
    ShotPool* pool_ = nullptr;
    uint32_t index_ = 0;          // among the pool's bullets
    bool flying_ = false;         // listed among those the pool moves
    const void* look_ = nullptr;  // the look it wears (compared, never read)
    bool idle_ = false;           // listed among the pool's idle bullets
};

}  // namespace engine
