/*
 * Keeps a body's settings in members and passes them on to the Box2D body when there is one, so
 * that the setters also work before it exists and for kinematic bodies. The velocities of a
 * dynamic body with a Box2D body are read back from Box2D, since the step changes them there;
 * otherwise the members hold them. Enabling, disabling and changing the type go through the
 * physics' Register and Unregister. ApplyMass puts the set mass back after changes that make Box2D
 * work it out from the shapes.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/core/Angles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace engine {

void Rigidbody2D::OnEnable() {
    // Without physics yet, Physics2D::Install takes it in later.
    if (Physics2D* p = world().GetService<Physics2D>()) p->Register(this);
}

void Rigidbody2D::OnDisable() {
    // physics_ is null when no physics took this body in, and then there is nothing to undo.
    if (physics_) physics_->Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    // Both getters go by type_ and may read the Box2D body, so they must run before the body is
    // unregistered and the type changes. Read later, a dynamic body's current speed would be lost.
    const Vec2 v = velocity();
    const float w = angularVelocity();
    const bool live = physics_ && registered_;
    if (live) physics_->Unregister(this);
    type_ = type;
    velocity_ = type == RigidbodyType2D::Static ? Vec2{} : v;
    angularVelocity_ = type == RigidbodyType2D::Static ? 0.f : w;
    if (live) physics_->Register(this);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    if (type_ == RigidbodyType2D::Static) return {};
    // For a dynamic body velocity_ is only the value last set; gravity, contacts and damping
    // change the one in Box2D.
    if (body_ && type_ == RigidbodyType2D::Dynamic) {
        const b2Vec2& v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (type_ == RigidbodyType2D::Static) return;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (type_ == RigidbodyType2D::Static) return 0;
    if (body_ && type_ == RigidbodyType2D::Dynamic) return body_->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (type_ == RigidbodyType2D::Static || freezeRotation_) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_ && type_ == RigidbodyType2D::Dynamic) {
        body_->SetGravityScale(s);
        // Gravity does not act on a sleeping body, so without waking it the new scale would show
        // no effect.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float kg) {
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(kg > 0)) {
        LogWarn("Rigidbody2D on '{}': mass {} is not positive; using 0.0001", gameObject().name(), kg);
        kg = 1e-4f;
    }
    mass_ = kg;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float d) {
    // Negative damping would add speed at each step, so it becomes 0.
    drag_ = d < 0 ? 0 : d;
    if (body_ && type_ == RigidbodyType2D::Dynamic) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    if (body_ && type_ == RigidbodyType2D::Dynamic) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    // Box2D clears its own spin in SetFixedRotation. Clearing the stored one as well keeps an old
    // spin from returning when rotation is released.
    if (freeze) angularVelocity_ = 0;
    if (body_) {
        body_->SetFixedRotation(freeze);  // resets the mass data
        ApplyMass();
    }
}

void Rigidbody2D::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    // Before the body is made, storing the flag is enough.
    if (!live_) return;
    if (body_) body_->SetEnabled(on);
    if (physics_) physics_->SimulatedChanged(this);
    // The object may have moved meanwhile: the next sync places the body again.
    if (on) lastX_ = std::numeric_limits<float>::quiet_NaN();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (type_ != RigidbodyType2D::Dynamic) return;
    if (body_) {
        if (mode == ForceMode2D::Force)
            body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
        else
            body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        return;
    }
    // A force needs the length of the step to become a velocity, so it is summed until then. An
    // impulse needs only the mass: 6 on a mass of 2 adds 3 to the velocity at once.
    if (mode == ForceMode2D::Force) {
        pendingForce_.x += force.x;
        pendingForce_.y += force.y;
    } else {
        velocity_.x += force.x / mass_;
        velocity_.y += force.y / mass_;
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (type_ != RigidbodyType2D::Dynamic || freezeRotation_) return;
    if (body_) {
        if (mode == ForceMode2D::Force)
            body_->ApplyTorque(torque, true);
        else
            body_->ApplyAngularImpulse(torque, true);
        return;
    }
    // Even an impulse has to wait here, unlike in AddForce: turning it into spin takes the
    // inertia, which comes from the shapes on a Box2D body.
    if (mode == ForceMode2D::Force)
        pendingTorque_ += torque;
    else
        pendingAngularImpulse_ += torque;
}

Vec3 Rigidbody2D::position() const {
    if (body_) {
        const b2Vec2& p = body_->GetPosition();
        return {p.x, p.y, gameObject().position().z};
    }
    // A live body without a Box2D body keeps its pose in the members.
    if (live_) return {bodyX_, bodyY_, gameObject().position().z};
    return gameObject().position();
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRadToDeg;
    return live_ ? bodyAngle_ * kRadToDeg : gameObject().rotation();
}

bool Rigidbody2D::IsSleeping() const {
    // A body without a Box2D body never counts as sleeping.
    return body_ && type_ != RigidbodyType2D::Static && !body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& out) const {
    out.insert(out.end(), colliders_.begin(), colliders_.end());
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // Starts afresh from the shapes, so that repeated calls do not scale a result that was already
    // scaled.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D gives the inertia about the body's origin, so the share due to the centre's distance
    // from it is taken off before scaling and added back for the new mass.
    const float c2 = b2Dot(md.center, md.center);
    if (md.mass > 0 && md.I > 0) {
        // Keep the shapes' centre and spread, scaled to the set mass.
        const float centreI = md.I - md.mass * c2;
        // With shapes of mass 2, inertia 5 and a centre 1 unit from the origin, centreI is 3; a
        // set mass of 4 then gives 3 * 2 + 4 * 1 = 10.
        md.I = centreI * (mass_ / md.mass) + mass_ * c2;
    } else {
        // With zero inertia Box2D lets no torque turn the body.
        md.I = 0;
    }
    // Replaced only now, because the ratio above needs the mass of the shapes.
    md.mass = mass_;
    body_->SetMassData(&md);
}

}  // namespace engine
