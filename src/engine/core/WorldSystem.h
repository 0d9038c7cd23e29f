#pragma once
// A subsystem that the World drives at fixed points of each frame (input,
// physics, particles, audio...). Registered with World::AddSystem.

namespace engine {

class World;
class GameObject;

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // Frame step 1: gather input.
    virtual void BeginFrame(World& /*w*/) {}
    // Frame step 2: fixed physics steps for the game time that passed; contact calls.
    virtual void Physics(World& /*w*/) {}
    // After tweens, before deferred destroys (particles and the like).
    virtual void LateFrame(World& /*w*/) {}
    // An object of the tree is about to be freed.
    virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
};

}  // namespace engine
