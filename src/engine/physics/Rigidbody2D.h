#pragma once
// A 2D rigid body on its object. The colliders of the object and of its
// descendants (up to the next Rigidbody2D) are its shapes. Dynamic bodies are
// moved by the physics and write their pose back to the object; kinematic
// and static ones follow their object (see Physics2D for the mapping onto
// Box2D). Settings made while the object is inactive are kept and applied
// when its body is created.
//
// Units: world units, seconds, degrees; mass in kilograms; forces and
// torques in Box2D units (newtons, newton-metres).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Physics2D.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsBodies;
class PoseSync;
class OwnSlots;

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };
// Force: acts over the next step. Impulse: changes the velocity at once.
enum class ForceMode2D : uint8_t { Force, Impulse };

class Rigidbody2D final : public Component {
  public:
    // Room for one collider is made with it, so that attaching one later allocates nothing.
    Rigidbody2D() { colliders_.reserve(1); }
    ~Rigidbody2D() override = default;

    RigidbodyType2D bodyType() const { return type_; }
    // Changing the type re-creates the body: contacts it was in begin again.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // true: Kinematic; false: Dynamic.
    void SetKinematic(bool kinematic);

    // Units per second. A kinematic body moves by it too; a static one ignores it.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    // Kilograms (1 by default), whatever the colliders' sizes.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear damping.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // false takes the body and its colliders out of the world (no contacts, no motion).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    // Dynamic bodies only; ignored by the others.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // World pose of the body as of the last step or sync (the object's while it has none).
    Vec3 position() const;
    float rotation() const;
    bool IsSleeping() const;
    void WakeUp();
    // Whether the physics holds a body for it now.
    bool hasBody() const { return live_; }

    // Appends the colliders attached to this body.
    void GetAttachedColliders(std::vector<Collider2D*>& out) const;

  private:
    friend class Physics2D;
    // The parts of the physics that keep its body (see Physics2D.h).
    friend class PhysicsBodies;
    friend class PoseSync;
    friend class OwnSlots;
    void OnEnable() override;
    void OnDisable() override;
    // Sets Box2D's mass data from `mass_` (centre and inertia from the shapes).
    void ApplyMass();

    // What every physics step reads, in one cache line.
    alignas(64) GameObject* object_ = nullptr;  // its object, kept here by Physics2D
    b2Body* body_ = nullptr;  // dynamic and static bodies; kinematic ones live in the physics' own pass
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    // The own-pass slot of its one collider on its own object, as last seen (checked before use;
    // -1 whenever its colliders change).
    int32_t soleSlot_ = -1;
    // Object pose last given to or taken from the body, and the body pose that matched it
    // (radians; a kinematic body's own pose). Owned by Physics2D.
    float lastX_ = 0, lastY_ = 0, lastDeg_ = 0;
    float bodyX_ = 0, bodyY_ = 0, bodyAngle_ = 0;
    bool live_ = false;  // made (in Box2D or the own pass); owned by Physics2D
    bool simulated_ = true;
    bool freezeRotation_ = false;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    std::vector<Collider2D*> colliders_;  // owned by Physics2D

    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 pendingForce_{};
    float pendingTorque_ = 0;
    float pendingAngularImpulse_ = 0;

    // Owned by Physics2D while registered.
    Physics2D* physics_ = nullptr;
    size_t regIndex_ = 0;
    bool registered_ = false;
    bool pending_ = false;
};

}  // namespace engine
