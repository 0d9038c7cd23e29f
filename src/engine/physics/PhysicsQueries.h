#pragma once
// The overlap queries: the colliders whose shapes overlap a box or a circle, or contain a point,
// among Box2D's fixtures and the own pass's slots (triggers included; colliders out of the world
// are never found).
//
// Engine-internal (Physics2D owns one, and brings the bodies to their objects' poses first unless
// the caller only observes). It reads the Box2D world and the own slots it is given and owns only
// what a query in progress needs. Not during Box2D's step or the own pass.

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Vec3.h"

class b2Shape;
class b2World;

namespace engine {

class Collider2D;
class OwnSlots;

class PhysicsQueries final : b2QueryCallback {
  public:
    PhysicsQueries(b2World& world, const OwnSlots& own) : world_(world), own_(own) {}

    // As Physics2D's queries of the same names, without the sync.
    size_t OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out,
                         uint32_t layerMask);
    size_t OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                            uint32_t layerMask);
    size_t OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask);
    Collider2D* OverlapPoint(const Vec3& point, uint32_t layerMask);
    // Whether a collider of the own pass contains the point.
    bool OwnOverlapPoint(const Collider2D* c, const Vec3& point) const;

  private:
    // Colliders whose shapes overlap `shape` at `xf` (nullptr: contain `point`), among those whose
    // boxes overlap `box`.
    size_t Query(const b2Shape* shape, const b2Transform& xf, b2Vec2 point, const b2AABB& box, uint32_t mask,
                 std::vector<Collider2D*>& out);
    // b2QueryCallback: collects the fixtures' colliders, each once.
    bool ReportFixture(b2Fixture* f) override;

    b2World& world_;
    const OwnSlots& own_;
    std::vector<Collider2D*> pointHits_;
    uint32_t stamp_ = 0;  // a query's own: marks the colliders it found (Collider2D::queryStamp_)
    // The query in progress.
    const b2Shape* shape_ = nullptr;  // nullptr: point query
    b2Transform xf_;
    b2Vec2 point_;
    uint32_t mask_ = 0;
    std::vector<Collider2D*>* out_ = nullptr;
};

}  // namespace engine
