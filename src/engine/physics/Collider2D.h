#pragma once
// A 2D collider on its object: a box, a circle or a polygon in the object's
// local space (offset and size before the object's scale), solid or a
// trigger. It belongs to the nearest enabled Rigidbody2D on its object or an
// ancestor; without one it moves with its object on a body of its own (see
// Physics2D). Contacts call OnTriggerEnter (either side a trigger) or
// OnCollisionEnter (both solid) on the enabled components of its object and,
// if different, of its body's object; inactive objects get no calls.
// Which body it belongs to is settled when it is enabled: after moving it
// under another body's object, disable and enable it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Physics2D.h"

class b2Body;
class b2Fixture;
class b2PolygonShape;
class b2CircleShape;

namespace engine {

class Rigidbody2D;
class PhysicsBodies;
class PoseSync;
class OwnSlots;
class OwnContactPass;
class ContactDelivery;
class PhysicsQueries;

enum class ColliderShape : uint8_t { Box, Circle, Polygon };

class Collider2D final : public Component {
  public:
    static constexpr int kLayerCount = 16;

    // A 1 x 1 box. Room for its fixture is made with it, so that entering the world later allocates nothing.
    Collider2D() { fixtures_.reserve(1); }
    ~Collider2D() override;

    // --- shape ---
    ColliderShape shape() const { return shape_; }
    void SetBox(Vec2 size, Vec2 offset = {});
    void SetCircle(float radius, Vec2 offset = {});
    // A simple polygon, convex or not, either winding, at least 3 distinct points. A bad
    // outline is logged and leaves the collider without a shape.
    void SetPolygon(std::span<const Vec2> points, Vec2 offset = {});
    Vec2 size() const { return size_; }
    float radius() const { return radius_; }
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const std::vector<Vec2>& points() const { return points_; }

    // --- material and filtering ---
    bool isTrigger() const { return isTrigger_; }
    // Re-creates the shape: a contact that goes on across the change begins again.
    void SetTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float f);
    // Restitution: 0 no bounce, 1 full bounce.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    // Shapes a body's centre of mass and inertia; the body's mass is its own setting.
    float density() const { return density_; }
    void SetDensity(float d);
    // Physics layer 0..15 (queries filter on it) and the layers it makes contacts with.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    uint16_t collisionMask() const { return collisionMask_; }
    void SetCollisionMask(uint16_t mask);

    // The body this collider belongs to (nearest enabled Rigidbody2D on its object or an
    // ancestor), or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point (z ignored) lies inside the shape as of the last step or sync.
    bool OverlapPoint(const Vec3& worldPoint) const;
    // Whether the physics holds its shape now.
    bool inWorld() const { return !fixtures_.empty() || ownShapes_ > 0; }

  private:
    // The parts of the physics that keep its shapes (see Physics2D.h).
    friend class PhysicsBodies;
    friend class PoseSync;
    friend class OwnSlots;
    friend class OwnContactPass;
    friend class ContactDelivery;
    friend class PhysicsQueries;
    void OnEnable() override;
    void OnDisable() override;
    // Drops the Box2D shape and queues a new one (shape or material changed).
    void Changed();
    // Splits the polygon outline into convex pieces of at most 8 points.
    void DecomposePolygon();

    // Where the shape sits in its body's frame.
    struct Placement {
        float x = 0, y = 0, deg = 0;  // collider object relative to the body
        float sx = 1, sy = 1;         // world scale of the collider object
    };
    // Box2D shapes of the collider placed at `p`: `circle` for a circle, else `polys` (resized).
    // Returns the number of shapes (0 when the outline has none).
    int BuildShapes(const Placement& p, std::vector<b2PolygonShape>& polys, b2CircleShape& circle) const;

    // Owned by Physics2D while registered; first, so that a step reads few cache lines.
    Physics2D* physics_ = nullptr;
    Rigidbody2D* attached_ = nullptr;  // body it is attached to; nullptr with a body of its own
    b2Body* ownBody_ = nullptr;        // Box2D static body of a body-less solid that has not moved
    // In the physics' own pass (moved by code), not in Box2D: its slot there, and its shape count.
    int32_t own_ = -1;
    int ownShapes_ = 0;
    uint32_t contactId_ = 0;  // new each time its shapes are made: contacts with it begin again
    bool registered_ = false;
    bool pending_ = false;
    std::vector<b2Fixture*> fixtures_;
    Placement placed_;  // placement the fixtures were built for
    size_t regIndex_ = 0;
    // Places in the physics' lists of colliders with Box2D fixtures and of colliders without a
    // body; kNotListed when not there.
    static constexpr size_t kNotListed = ~size_t{0};
    size_t boxIndex_ = kNotListed, looseIndex_ = kNotListed;
    uint32_t enableSerial_ = 0;
    uint32_t queryStamp_ = 0;
    float lastX_ = 0, lastY_ = 0, lastDeg_ = 0;  // own body: pose last given to it
    ColliderShape shape_ = ColliderShape::Box;
    Vec2 size_{1, 1};
    float radius_ = 0.5f;
    Vec2 offset_{};
    std::vector<Vec2> points_;
    std::vector<Vec2> pieceVerts_;     // convex pieces, back to back
    std::vector<uint8_t> pieceSizes_;  // vertex count of each piece
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    int layer_ = 0;
    uint16_t collisionMask_ = 0xFFFF;
};

}  // namespace engine
