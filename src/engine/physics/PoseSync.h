#pragma once
// The poses between the objects and their bodies, once per step: before it, objects moved by code
// or tweens carry their bodies and own-pass shapes along (Sync); after Box2D's step, kinematic
// bodies move by their own velocity (MoveKinematic) and dynamic bodies write their pose back to
// their objects (WriteBack).
//
// Engine-internal (Physics2D owns one). It reads the registered bodies and loose colliders of the
// bodies part and has it reshape fixtures; it places and rebuilds the own slots. It owns the lists
// of the bodies that move in the step, as of the last Sync: MoveKinematic and WriteBack visit only
// those, in the same order, so Sync runs first, after PhysicsBodies::Flush.

#include <vector>

namespace engine {

class OwnSlots;
class PhysicsBodies;
class Rigidbody2D;

class PoseSync final {
  public:
    PoseSync(PhysicsBodies& bodies, OwnSlots& own) : bodies_(bodies), own_(own) {}

    // Objects moved by code or tweens carry their bodies along.
    void Sync();
    // Kinematic bodies with a velocity move by it, as Box2D would move them in a step of `dt`.
    void MoveKinematic(float dt);
    // Dynamic bodies that moved in the step write their pose back to their objects.
    void WriteBack();

  private:
    // A body's new pose (radians) onto its object.
    static void WritePose(Rigidbody2D* rb, float x, float y, float angle);

    PhysicsBodies& bodies_;
    OwnSlots& own_;
    std::vector<Rigidbody2D*> movers_;         // kinematic bodies with a velocity, as of the last sync
    std::vector<Rigidbody2D*> dynamicBodies_;  // enabled dynamic Box2D bodies, as of the last sync
};

}  // namespace engine
