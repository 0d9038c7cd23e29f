/*
 * Carries poses both ways between objects and physics. Sync compares each object's world pose with
 * the one last exchanged, pushes changes into the bodies and own slots, rebuilds shapes whose
 * placement changed, and lists the bodies that may move. MoveKinematic and WriteBack then go
 * through those lists and hand new poses to the objects through WritePose. WritePose also records
 * the pose as last exchanged, so that the next Sync does not take the physics' own motion for a
 * move made by code. The lists hold plain pointers, good only while their bodies exist.
 */
#include "engine/physics/PoseSync.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/OwnShapes.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldPose.h"

namespace engine {

void PoseSync::Sync() {
    // The step after this sync moves and writes back only these, in the same order.
    movers_.clear();
    dynamicBodies_.clear();
    const std::vector<Rigidbody2D*>& bodies = bodies_.bodies();
    const size_t bodyCount = bodies.size();
    for (size_t bi = 0; bi < bodyCount; ++bi) {
        Rigidbody2D* rb = bodies[bi];
        // The bodies lie apart in memory: a few ahead are fetched while this one is read.
        if (bi + 8 < bodyCount) __builtin_prefetch(&bodies[bi + 8]->object_);
        // Four ahead, the body's own fields have usually arrived from the earlier prefetch, so its
        // pointers can be followed to the object and the slot without a stall.
        if (bi + 4 < bodyCount) {
            const Rigidbody2D* ahead = bodies[bi + 4];
            __builtin_prefetch(ahead->object_);
            if (ahead->soleSlot_ >= 0) {
                const char* slot =
                    reinterpret_cast<const char*>(&own_[static_cast<size_t>(ahead->soleSlot_)]);
                __builtin_prefetch(slot);
                __builtin_prefetch(slot + 64);
            }
        }
        if (!rb->live_) continue;
        b2Body* b = rb->body_;
        // A Box2D body answers for itself; a body without one has only its simulated_ flag to go
        // by.
        if (b ? !b->IsEnabled() : !rb->simulated_) continue;
        if (!b) {
            // A body at rest here is not listed, so a velocity it gets after this sync moves it
            // only from the next sync on. Spin does not count while rotation is frozen.
            if (rb->velocity_.x != 0 || rb->velocity_.y != 0 ||
                (!rb->freezeRotation_ && rb->angularVelocity_ != 0))
                movers_.push_back(rb);
        } else if (rb->type_ != RigidbodyType2D::Static) {
            dynamicBodies_.push_back(rb);
        }
        GameObject& o = *rb->object_;
        const Pose p = WorldPose(o);
        // An exact comparison works because WritePose and this function store the very values they
        // exchanged. NaN equals nothing, so a lastX_ of NaN forces the body to be placed again
        // even if its object stood still.
        const bool moved = p.x != rb->lastX_ || p.y != rb->lastY_ || p.deg != rb->lastDeg_;
        if (moved) {
            const float kept = b ? b->GetAngle() : rb->bodyAngle_;
            // When only the position changed, the body keeps its own radians: a trip through
            // degrees and back could alter the last bits and turn it slightly.
            const float angle = p.deg == rb->lastDeg_ ? kept : p.deg * kDegToRad;
            if (b) {
                b->SetTransform(b2Vec2(p.x, p.y), angle);
                // Box2D ignores SetAwake on a static body, so that case needs a different call.
                if (rb->type_ == RigidbodyType2D::Static)
                    PhysicsBodies::WakeTouching(b);
                else
                    b->SetAwake(true);
            }
            rb->lastX_ = p.x;
            rb->lastY_ = p.y;
            rb->lastDeg_ = p.deg;
            rb->bodyX_ = p.x;
            rb->bodyY_ = p.y;
            rb->bodyAngle_ = angle;
        }
        // The common case, one collider on the body's own object in the own pass, reads only its
        // slot; the slot says whether it is still that case.
        if (const int32_t sole = rb->soleSlot_; sole >= 0) {
            OwnShapes& s = own_[static_cast<size_t>(sole)];
            // The remembered index may be out of date, so the slot must still be in use, belong to
            // this body and hold a collider on the body's own object.
            if (s.collider && s.body == rb && s.sameObject) {
                // A new scale changes the geometry and needs a rebuild, while a pure move only
                // places the existing shapes. The tolerance keeps rounding in the world scale from
                // causing rebuilds. The offsets passed are zero because the collider sits on the
                // body's own object.
                if (!Near(p.sx, s.placedSx, 1e-5f) || !Near(p.sy, s.placedSy, 1e-5f))
                    own_.Build(s.collider, {0, 0, 0, p.sx, p.sy}, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                else if (moved)
                    s.Place(rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                continue;
            }
        }
        // The shortcut did not apply, so it is dropped here and set again below if the body has
        // exactly one collider that qualifies.
        rb->soleSlot_ = -1;
        bool reshaped = false;
        for (Collider2D* c : rb->colliders_) {
            const Collider2D::Placement pl = PhysicsBodies::PlacementOf(c, o, p);
            const bool same = PhysicsBodies::SamePlacement(pl, c->placed_);
            if (c->own_ >= 0) {
                if (!same)
                    own_.Build(c, pl, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                else if (moved)
                    own_.Of(c).Place(rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
            } else if (!same) {
                bodies_.Reshape(c, b, pl);
                reshaped = true;
            }
        }
        // ApplyMass reads the centre and inertia of all the shapes together, so it waits until the
        // last collider is reshaped and runs once.
        if (reshaped) rb->ApplyMass();
        if (rb->colliders_.size() == 1 && rb->colliders_[0]->own_ >= 0 &&
            own_.Of(rb->colliders_[0]).sameObject)
            rb->soleSlot_ = rb->colliders_[0]->own_;
    }
    for (Collider2D* c : bodies_.Loose()) {
        if (c->attached_ || (!c->ownBody_ && c->own_ < 0)) continue;
        const Pose p = WorldPose(c->gameObject());
        const bool moved = p.x != c->lastX_ || p.y != c->lastY_ || p.deg != c->lastDeg_;
        const Collider2D::Placement pl{0, 0, 0, p.sx, p.sy};
        if (moved) {
            c->lastX_ = p.x;
            c->lastY_ = p.y;
            c->lastDeg_ = p.deg;
        }
        if (c->ownBody_) {
            if (!moved) {
                if (!PhysicsBodies::SamePlacement(pl, c->placed_)) bodies_.Reshape(c, c->ownBody_, pl);
                continue;
            }
            // Movement is what sends a loose collider with its own body to the own pass. One that
            // stays in place keeps its body, even when a new scale reshapes it.
            bodies_.JoinOwnPass(c, pl, p);
        } else if (!PhysicsBodies::SamePlacement(pl, c->placed_)) {
            own_.Build(c, pl, p.x, p.y, p.deg * kDegToRad);
        } else if (moved) {
            own_.Of(c).Place(p.x, p.y, p.deg * kDegToRad);
        }
    }
}

void PoseSync::MoveKinematic(float dt) {
    for (Rigidbody2D* rb : movers_) {
        const float w = rb->freezeRotation_ ? 0.f : rb->angularVelocity_ * kDegToRad;
        // Tested again because the velocity may have been set to zero since the sync that listed
        // the body.
        if (rb->velocity_.x == 0 && rb->velocity_.y == 0 && w == 0) continue;
        b2Vec2 t(dt * rb->velocity_.x, dt * rb->velocity_.y);
        // Box2D's limits on motion per step apply here too. At velocity (300, 0) and dt 0.02 the
        // move is 6 units; if that exceeds b2_maxTranslation it is shortened to that length in the
        // same direction.
        if (b2Dot(t, t) > b2_maxTranslationSquared) t *= b2_maxTranslation / t.Length();
        float r = dt * w;
        if (r * r > b2_maxRotationSquared) r *= b2_maxRotation / std::fabs(r);
        WritePose(rb, rb->bodyX_ + t.x, rb->bodyY_ + t.y, rb->bodyAngle_ + r);
        // WritePose has just stored the new body pose, so the slots are placed where the body now
        // is.
        for (Collider2D* c : rb->colliders_)
            if (c->own_ >= 0) own_.Of(c).Place(rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
    }
}

void PoseSync::WriteBack() {
    for (Rigidbody2D* rb : dynamicBodies_) {
        b2Body* b = rb->body_;
        if (!b->IsAwake()) continue;
        const b2Vec2 pos = b->GetPosition();
        const float angle = b->GetAngle();
        // A body that kept its pose leaves its object's transform untouched.
        if (pos.x == rb->bodyX_ && pos.y == rb->bodyY_ && angle == rb->bodyAngle_) continue;
        WritePose(rb, pos.x, pos.y, angle);
    }
}

void PoseSync::WritePose(Rigidbody2D* rb, float x, float y, float angle) {
    GameObject& o = rb->gameObject();
    // Without a turn the object's rotation is not written and the last degrees are kept, which
    // avoids rounding drift from repeated conversion.
    const bool turned = angle != rb->bodyAngle_;
    const float deg = turned ? angle * kRadToDeg : rb->lastDeg_;
    if (!o.parent()) {
        // Without a parent, local and world position are the same, so the values written can be
        // recorded directly.
        o.SetLocalPosition({x, y, o.localPosition().z});
        if (turned) o.SetLocalRotation(deg);
        rb->lastX_ = x;
        rb->lastY_ = y;
        rb->lastDeg_ = deg;
    } else {
        o.SetPosition({x, y, WorldPose(o).z});
        if (turned) o.SetRotation(deg);
        // Going through the parent's transform can round the result, say 0.1 to 0.10000001.
        // Recording what the object now reports, not what was asked for, keeps the next Sync from
        // seeing a move.
        const Pose q = WorldPose(o);
        rb->lastX_ = q.x;
        rb->lastY_ = q.y;
        rb->lastDeg_ = q.deg;
    }
    rb->bodyX_ = x;
    rb->bodyY_ = y;
    rb->bodyAngle_ = angle;
}

}  // namespace engine
