#pragma once
// The colliders of the own pass (those that code moves, kept out of Box2D): each one's shapes in
// its body's frame and where that frame is (OwnShapes), the table of their slots (OwnSlots), and
// the exact test of two simple shapes, one circle or one upright box (SimpleOverlap), which
// gives Box2D's verdict without its general distance.
//
// Engine-internal (Physics2D holds the table). Only the bodies (PhysicsBodies, PoseSync) write
// the slots: when a collider is placed, reshaped or moved, while syncing before a step and when
// kinematic bodies move after it. The own contact pass and the queries only read them; from the
// grid's filling to the queueing of begins, the slots hold what the grid was filled from.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// The exact-test data of a collider of one circle or one upright box: tested without Box2D's
// general distance.
struct SimpleCore {
    enum class Kind : uint8_t { No, Circle, Box };
    Kind kind = Kind::No;
    b2Vec2 lo, hi;  // the core in the world: the circle's centre (lo), or the box's corners
    float radius = 0;
};

// A collider of the own pass: its shapes in its body's frame and where that frame is. A step
// reads and writes its first two cache lines only, the grid entry's data in the first.
struct alignas(64) OwnShapes {
    Collider2D* collider = nullptr;  // nullptr: a free slot
    const void* body = nullptr;      // the body, or the collider itself without one
    b2AABB box;
    uint32_t contactId = 0;  // the collider's
    uint32_t reg = 0;        // the collider's place among the registered ones
    int count = 0;
    // Its grid entry's filter, kept here so that a step reads only this slot.
    uint16_t category = 0, mask = 0;
    bool simulated = true;  // its body takes part in the world
    bool isCircle = false;
    bool uprightBox = false;  // a single box piece not turned in its body's frame
    bool trigger = false;
    bool sameObject = false;                                // on its body's own object
    float angle = std::numeric_limits<float>::quiet_NaN();  // of xf.q
    float placedSx = 1, placedSy = 1;  // the collider's world scale when built on its body's own object
    SimpleCore core;
    b2Transform xf;
    // The upright box's corners in the body's frame, or the circle's centre (lo) and radius.
    b2Vec2 boxLo, boxHi;
    float boxRadius = 0;
    // Rebuilt only when the collider changes.
    std::vector<b2PolygonShape> polys;
    b2CircleShape circle;

    const b2Shape* Shape(int i) const {
        return isCircle ? static_cast<const b2Shape*>(&circle)
                        : static_cast<const b2Shape*>(&polys[static_cast<size_t>(i)]);
    }
    // After the shapes (count, isCircle, uprightBox and the shapes themselves) were (re)built.
    void Shaped();
    // Puts the frame at (x, y), turned by `a` radians: the box and the simple core follow.
    void Place(float x, float y, float a) {
        xf.p.Set(x, y);
        if (a != angle) {  // the sine and cosine only when the angle changed
            xf.q.Set(a);
            angle = a;
        }
        core.kind = SimpleCore::Kind::No;
        if (count == 1 && isCircle) {
            // As b2CircleShape::ComputeAABB.
            core.kind = SimpleCore::Kind::Circle;
            core.lo = b2Mul(xf, boxLo);
            core.radius = boxRadius;
            box.lowerBound.Set(core.lo.x - core.radius, core.lo.y - core.radius);
            box.upperBound.Set(core.lo.x + core.radius, core.lo.y + core.radius);
            return;
        }
        if (count == 1 && uprightBox && xf.q.s == 0 && xf.q.c == 1) {
            // As b2PolygonShape::ComputeAABB, which gives the same corners unturned.
            core.kind = SimpleCore::Kind::Box;
            core.lo = boxLo + xf.p;
            core.hi = boxHi + xf.p;
            core.radius = boxRadius;
            const b2Vec2 r(core.radius, core.radius);
            box.lowerBound = core.lo - r;
            box.upperBound = core.hi + r;
            return;
        }
        PlaceBox();
    }

  private:
    // The box of shapes that are not simple: Box2D's boxes of its pieces, combined.
    void PlaceBox();
};

// Square of the distance from a point to a box's core (0 inside).
inline float BoxPointDistance2(b2Vec2 lo, b2Vec2 hi, b2Vec2 p) {
    const float dx = std::max({lo.x - p.x, p.x - hi.x, 0.f});
    const float dy = std::max({lo.y - p.y, p.y - hi.y, 0.f});
    return dx * dx + dy * dy;
}

// Box2D's overlap test (b2TestOverlap: distance within 10 epsilon once the radii are taken off)
// for two simple shapes: 1 overlapping, 0 not; -1 when either is not simple. Inline: it runs for
// every pair the grid finds.
inline int SimpleOverlap(const SimpleCore& a, const SimpleCore& b) {
    using Kind = SimpleCore::Kind;
    if (a.kind == Kind::No || b.kind == Kind::No) return -1;
    float d2;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
        d2 = b2DistanceSquared(a.lo, b.lo);
    } else if (a.kind == Kind::Box && b.kind == Kind::Box) {
        const float dx = std::max({a.lo.x - b.hi.x, b.lo.x - a.hi.x, 0.f});
        const float dy = std::max({a.lo.y - b.hi.y, b.lo.y - a.hi.y, 0.f});
        d2 = dx * dx + dy * dy;
    } else {
        const SimpleCore& bx = a.kind == Kind::Box ? a : b;
        const SimpleCore& c = a.kind == Kind::Box ? b : a;
        d2 = BoxPointDistance2(bx.lo, bx.hi, c.lo);
    }
    const float reach = a.radius + b.radius + 10 * b2_epsilon;
    return d2 < reach * reach ? 1 : 0;
}

// The slots of the own pass's colliders, by Collider2D::own_. Slots are never moved while in use;
// freed ones are reused. It allocates only while it grows.
class OwnSlots final {
  public:
    // Gives `c` (which has none) a free slot.
    void Take(Collider2D* c);
    // Frees c's slot, if it has one.
    void Release(Collider2D* c);
    // (Re)builds the shapes of c's slot for placement `pl` and puts its frame at (x, y), turned by
    // `angle` radians.
    void Build(Collider2D* c, const Collider2D::Placement& pl, float x, float y, float angle);

    // c's slot; c has one.
    OwnShapes& Of(const Collider2D* c) { return slots_[static_cast<size_t>(c->own_)]; }
    const OwnShapes& Of(const Collider2D* c) const { return slots_[static_cast<size_t>(c->own_)]; }
    OwnShapes& operator[](size_t i) { return slots_[i]; }
    const OwnShapes& operator[](size_t i) const { return slots_[i]; }
    // Every slot, free ones (no collider) among them.
    size_t size() const { return slots_.size(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

  private:
    std::vector<OwnShapes> slots_;
    std::vector<int32_t> free_;
};

}  // namespace engine
