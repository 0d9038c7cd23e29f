/*
 * Lets a test build objects in a few calls and then ask which contacts were reported. Each object
 * made by Object carries a Recorder, and all of these write to the one `calls` list, which Count
 * searches. Colliders and bodies are added separately, and their helpers return the new component
 * for further changes.
 */
#pragma once
// A headless world with physics, and components that record contact calls
// and move their object by code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frontends/headless/HeadlessApp.h"

namespace physics_test {

using namespace engine;

// Equality compares all three fields, so A meeting B differs from B meeting A, and a trigger
// contact from a collision.
struct Call {
    std::string receiver;  // object whose component was called
    std::string other;     // object of the other collider
    bool trigger;
    bool operator==(const Call&) const = default;
};

// Lets a failed assertion print the call as words.
inline std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.receiver << (c.trigger ? " trigger " : " collision ") << c.other;
}

class Recorder final : public Component {
  public:
    explicit Recorder(std::vector<Call>* log) : log_(log) {}
    void OnTriggerEnter(Collider2D& other) override {
        log_->push_back({gameObject().name(), other.gameObject().name(), true});
    }
    void OnCollisionEnter(Collider2D& other) override {
        log_->push_back({gameObject().name(), other.gameObject().name(), false});
    }

  private:
    // Borrowed, not owned: Object passes the address of the scene's `calls`.
    std::vector<Call>* log_;
};

// Moves its object by code every frame (like a bullet's or an egg's own flight step).
class Mover final : public Component {
  public:
    explicit Mover(Vec3 v) : velocity(v) {}
    Vec3 velocity;
    // Scaling by the frame's time makes the distance depend on time passed, not on the number of
    // frames.
    void Update() override { gameObject().Translate(velocity * world().deltaTime()); }
};

struct PhysicsScene {
    explicit PhysicsScene(const ContactGridSettings& grid = {}) : physics(Physics2D::Install(w, grid)) {}

    // Declaration order matters: `w` refers into `app`, and `physics` is installed into `w`, so
    // each must be initialised after the one before it.
    HeadlessApp app;
    World& w = app.world();
    Physics2D& physics;
    std::vector<Call> calls;

    GameObject* Object(const char* name, Vec3 pos, const char* tag = "", GameObject* parent = nullptr) {
        GameObject* o = w.CreateObject(name, parent);
        o->SetPosition(pos);
        o->SetTag(tag);
        o->AddComponent<Recorder>(&calls);
        return o;
    }
    static Collider2D* Box(GameObject* o, Vec2 size, bool trigger = false) {
        auto* c = o->AddComponent<Collider2D>();
        c->SetBox(size);
        c->SetTrigger(trigger);
        return c;
    }
    static Collider2D* Circle(GameObject* o, float r, bool trigger = false) {
        auto* c = o->AddComponent<Collider2D>();
        c->SetCircle(r);
        c->SetTrigger(trigger);
        return c;
    }
    static Rigidbody2D* Body(GameObject* o, RigidbodyType2D type, float gravityScale = 1) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(gravityScale);
        return rb;
    }
    // Counts exact matches wherever they stand in the log. The result is an int so that tests can
    // compare it with plain literals.
    int Count(const Call& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

}  // namespace physics_test
