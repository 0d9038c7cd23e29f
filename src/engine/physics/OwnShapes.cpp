#include "engine/physics/OwnShapes.h"

#include "engine/physics/Rigidbody2D.h"

namespace engine {

void OwnShapes::Shaped() {
    angle = std::numeric_limits<float>::quiet_NaN();
    if (count == 1 && isCircle) {
        boxLo = circle.m_p;
        boxRadius = circle.m_radius;
        return;
    }
    if (count != 1 || !uprightBox) return;
    const b2PolygonShape& p = polys[0];
    boxRadius = p.m_radius;
    boxLo = boxHi = p.m_vertices[0];
    for (int i = 1; i < p.m_count; ++i) {
        boxLo = b2Min(boxLo, p.m_vertices[i]);
        boxHi = b2Max(boxHi, p.m_vertices[i]);
    }
}

void OwnShapes::PlaceBox() {
    for (int i = 0; i < count; ++i) {
        b2AABB a;
        Shape(i)->ComputeAABB(&a, xf, 0);
        if (i == 0)
            box = a;
        else
            box.Combine(a);
    }
}

void OwnSlots::Take(Collider2D* c) {
    if (free_.empty()) {
        // Slots come in batches (half again as many, at least 64), each with room for a box,
        // and the free list has room for all of them: a run that keeps reaching a few more
        // colliders at once than before does not allocate each time it does.
        const size_t first = slots_.size();
        slots_.resize(first + std::max<size_t>(64, first / 2));
        free_.reserve(slots_.size());
        for (size_t i = slots_.size(); i-- > first;) {
            slots_[i].polys.reserve(1);
            if (i > first) free_.push_back(static_cast<int32_t>(i));
        }
        c->own_ = static_cast<int32_t>(first);
    } else {
        c->own_ = free_.back();
        free_.pop_back();
    }
    OwnShapes& s = Of(c);
    s.collider = c;
    s.reg = static_cast<uint32_t>(c->regIndex_);
}

void OwnSlots::Release(Collider2D* c) {
    if (c->own_ < 0) return;
    OwnShapes& s = Of(c);
    s.collider = nullptr;
    s.count = 0;
    free_.push_back(c->own_);
    c->own_ = -1;
    c->ownShapes_ = 0;
}

void OwnSlots::Build(Collider2D* c, const Collider2D::Placement& pl, float x, float y, float angle) {
    OwnShapes& s = Of(c);
    s.count = c->BuildShapes(pl, s.polys, s.circle);
    s.isCircle = c->shape_ == ColliderShape::Circle;
    s.uprightBox = c->shape_ == ColliderShape::Box && pl.deg == 0;
    c->ownShapes_ = s.count;
    c->placed_ = pl;
    // On its body's own object it sits at the body, unturned: only its scale can change.
    s.sameObject = c->attached_ && &c->attached_->gameObject() == &c->gameObject();
    s.placedSx = pl.sx;
    s.placedSy = pl.sy;
    s.category = static_cast<uint16_t>(1u << c->layer_);
    s.mask = c->collisionMask_;
    s.body = c->attached_ ? static_cast<const void*>(c->attached_) : c;
    s.simulated = !c->attached_ || c->attached_->simulated_;
    s.contactId = c->contactId_;
    s.trigger = c->isTrigger_;
    s.Shaped();
    s.Place(x, y, angle);
}

}  // namespace engine
