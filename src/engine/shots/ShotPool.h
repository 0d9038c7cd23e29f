#pragma once
// The object pool of a shot library: its object is the parent of every bullet
// that the shot controllers using it fire. Bullets are made once (sprite,
// trigger circle collider on the pool's layer, the owner's components) and
// reused; the pool moves the active ones every frame. Deactivating a bullet,
// or every child of the pool, takes bullets off the field.
//
// The pool's object should sit at the world origin unturned and unscaled:
// bullets are placed in world units.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/shots/ShotPattern.h"

namespace engine {

class GameObject;
class ShotBullet;

class ShotPool final : public Component {
  public:
    // Physics layer of the bullets' colliders and the layers they make contacts with.
    int layer = 0;
    uint16_t collisionMask = 0xFFFF;
    int32_t sortingOrder = 0;
    // Game seconds after which a bullet is taken back wherever it is (a bullet circling in the
    // field would otherwise stay for ever); 0: never.
    float maxLifetime = 20;
    // Called once on every new bullet object: adds what the owner wants it to carry.
    std::function<void(GameObject&)> decorate;

    ~ShotPool() override;

    // An active bullet with `look` at world `pos`, heading `heading` degrees; an idle one is
    // reused, else one is made. Its flight settings are the caller's to fill in.
    ShotBullet* Take(const ShotBulletLook& look, const Vec3& pos, float heading);
    // Makes idle bullets until the pool holds `count`, so that a fight allocates none.
    void Reserve(size_t count, const ShotBulletLook& look);
    // Deactivates every bullet fired by the controller `firedBy` (every bullet for 0).
    void Recall(uint32_t firedBy);

    // Bullets made so far, and those now active.
    std::size_t made() const { return bullets_.size(); }
    std::size_t ActiveCount() const;

    void Update() override;

  private:
    friend class ShotBullet;
    // Idle bullets by the look they wear, so that a reused bullet rarely changes its sprite.
    struct IdleList {
        const void* look;
        std::vector<ShotBullet*> bullets;
    };
    void Release(ShotBullet* b);
    // A bullet came into play: moved from the next frame on, until it leaves.
    void Fly(ShotBullet* b);
    IdleList& ListFor(const void* look);
    static ShotBullet* Pop(IdleList& list);
    ShotBullet* Make(const ShotBulletLook& look, const Vec3& pos, float heading);

    std::vector<ShotBullet*> bullets_;
    std::vector<IdleList> idle_;
    // The bullets that may be in play, by their place among bullets_ (so that they move in the
    // order they were made); those that left are dropped as the pool moves the rest.
    std::vector<uint32_t> flying_;
    bool flyingSorted_ = true;
};

}  // namespace engine
