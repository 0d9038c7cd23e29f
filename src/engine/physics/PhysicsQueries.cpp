/*
 * Answers box, circle and point overlap queries by turning each into a Box2D shape (none for a
 * point) and a bounding box, then handing both to Query. Query searches two places in turn: the
 * Box2D world, which calls ReportFixture back for fixtures near the box, and then the own slots,
 * which it loops over itself. The callback receives nothing but a fixture, so the running query's
 * arguments sit in members, and one query must end before the next starts on the same object. The
 * results replace whatever the output vector held.
 */
#include "engine/physics/PhysicsQueries.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/OwnShapes.h"
#include "engine/physics/WorldPose.h"

namespace engine {

size_t PhysicsQueries::OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees,
                                     std::vector<Collider2D*>& out, uint32_t layerMask) {
    b2PolygonShape box;
    // SetAsBox takes half extents, so a size of (4, -2) gives 2 and 1. The floor keeps a zero size
    // from making a polygon without area.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * kDegToRad));
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    return Query(&box, xf, {}, aabb, layerMask, out);
}

size_t PhysicsQueries::OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                                        uint32_t layerMask) {
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), b2_linearSlop);
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    b2AABB aabb;
    circle.ComputeAABB(&aabb, xf, 0);
    return Query(&circle, xf, {}, aabb, layerMask, out);
}

size_t PhysicsQueries::OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask) {
    const b2Vec2 p(point.x, point.y);
    b2AABB aabb;
    // The margin only gives the candidate search some extent; TestPoint still decides on the exact
    // point.
    aabb.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    aabb.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    b2Transform unused;  // a point query has no shape to place
    unused.SetIdentity();
    return Query(nullptr, unused, p, aabb, layerMask, out);
}

// The nearest to the viewer (smallest world z), then the most recently enabled.
Collider2D* PhysicsQueries::OverlapPoint(const Vec3& point, uint32_t layerMask) {
    OverlapPointAll(point, pointHits_, layerMask);
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : pointHits_) {
        const float z = WorldPose(c->gameObject()).z;
        if (!best || z < bestZ || (z == bestZ && c->enableSerial_ > best->enableSerial_)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

bool PhysicsQueries::OwnOverlapPoint(const Collider2D* c, const Vec3& point) const {
    if (c->own_ < 0) return false;
    const OwnShapes& s = own_.Of(c);
    for (int i = 0; i < s.count; ++i)
        if (s.Shape(i)->TestPoint(s.xf, b2Vec2(point.x, point.y))) return true;
    return false;
}

size_t PhysicsQueries::Query(const b2Shape* shape, const b2Transform& xf, b2Vec2 point, const b2AABB& box,
                             uint32_t mask, std::vector<Collider2D*>& out) {
    out.clear();
    shape_ = shape;
    xf_ = xf;
    point_ = point;
    mask_ = mask;
    out_ = &out;
    // A new stamp makes the marks of earlier queries stale without a pass over the colliders to
    // clear them.
    ++stamp_;
    world_.QueryAABB(this, box);
    for (const OwnShapes& s : own_) {
        Collider2D* c = s.collider;
        if (!c || !s.simulated || !(mask & s.category) || !b2TestOverlap(s.box, box)) continue;
        // Leaving at the first hit keeps a collider with several shapes from being added twice, as
        // the stamp does for fixtures.
        for (int i = 0; i < s.count; ++i) {
            if (shape ? b2TestOverlap(shape, 0, s.Shape(i), 0, xf, s.xf)
                      : s.Shape(i)->TestPoint(s.xf, point)) {
                out.push_back(c);
                break;
            }
        }
    }
    out_ = nullptr;
    return out.size();
}

bool PhysicsQueries::ReportFixture(b2Fixture* f) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    // Returning true tells Box2D to go on with the search; false would end it. A collider on layer
    // 3 needs the bit of value 8 in the mask.
    if (!c || c->queryStamp_ == stamp_ || !(mask_ & (1u << c->layer_))) return true;
    const bool hit = shape_ ? b2TestOverlap(shape_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform())
                            : f->TestPoint(point_);
    if (hit) {
        c->queryStamp_ = stamp_;
        out_->push_back(c);
    }
    return true;
}

}  // namespace engine
