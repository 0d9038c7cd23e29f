#include "engine/physics/OwnContactPass.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <utility>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDelivery.h"

namespace engine {

OwnContactPass::OwnContactPass(const ContactGridSettings& settings, const OwnSlots& own)
    : own_(own),
      grid_(-settings.halfWidth, -settings.halfHeight, settings.halfWidth, settings.halfHeight, settings.cell,
            settings.orderCell) {}

// The exact-test data of a collider on a Box2D body at `xf`: simple when it is one circle, or one
// box upright in the world.
SimpleCore OwnContactPass::CoreOf(const Collider2D* c, const b2Transform& xf) {
    SimpleCore core;
    if (c->fixtures_.size() != 1) return core;
    const b2Shape* shape = c->fixtures_[0]->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        core.kind = SimpleCore::Kind::Circle;
        core.lo = b2Mul(xf, circle->m_p);
        core.radius = circle->m_radius;
    } else if (c->shape_ == ColliderShape::Box && c->placed_.deg == 0 && xf.q.s == 0 && xf.q.c == 1 &&
               shape->GetType() == b2Shape::e_polygon) {
        const auto* p = static_cast<const b2PolygonShape*>(shape);
        core.kind = SimpleCore::Kind::Box;
        core.lo = core.hi = p->m_vertices[0];
        for (int i = 1; i < p->m_count; ++i) {
            core.lo = b2Min(core.lo, p->m_vertices[i]);
            core.hi = b2Max(core.hi, p->m_vertices[i]);
        }
        core.lo += xf.p;
        core.hi += xf.p;
        core.radius = p->m_radius;
    }
    return core;
}

// Whether the shapes of grid entries i and j overlap (their grid boxes do, and the simple test
// does not apply).
bool OwnContactPass::Touching(uint32_t i, uint32_t j) const {
    const Collider2D* a = gridShapes_[i].collider;
    const Collider2D* b = gridShapes_[j].collider;
    if (a->own_ >= 0 && b->own_ < 0) {
        std::swap(a, b);
        std::swap(i, j);
    }
    const OwnShapes& sb = own_.Of(b);  // b is always of the own pass
    if (a->own_ >= 0) {
        const OwnShapes& sa = own_.Of(a);
        for (int x = 0; x < sa.count; ++x)
            for (int y = 0; y < sb.count; ++y)
                if (b2TestOverlap(sa.Shape(x), 0, sb.Shape(y), 0, sa.xf, sb.xf)) return true;
        return false;
    }
    for (const b2Fixture* f : a->fixtures_)
        for (int y = 0; y < sb.count; ++y)
            if (b2TestOverlap(f->GetShape(), 0, sb.Shape(y), 0, f->GetBody()->GetTransform(), sb.xf))
                return true;
    return false;
}

void OwnContactPass::FillGrid(size_t registered, std::span<Collider2D* const> boxColliders) {
    grid_.Clear();
    gridShapes_.clear();
    // The grid takes the colliders in the order they were registered: contacts that begin in one
    // step are delivered in that order.
    constexpr uint32_t kNone = ~0u, kBox = 1u << 31;
    // Room ahead of need: assign alone would allocate each time one more collider is in play.
    if (gridSource_.capacity() < registered) gridSource_.reserve(2 * registered);
    gridSource_.assign(registered, kNone);
    for (size_t i = 0; i < own_.size(); ++i) {
        const OwnShapes& s = own_[i];
        if (s.collider && s.count > 0 && s.simulated) gridSource_[s.reg] = static_cast<uint32_t>(i);
    }
    for (size_t i = 0; i < boxColliders.size(); ++i)
        if (boxColliders[i]->fixtures_[0]->GetBody()->IsEnabled())
            gridSource_[boxColliders[i]->regIndex_] = kBox | static_cast<uint32_t>(i);
    for (const uint32_t from : gridSource_) {
        if (from == kNone) continue;
        if (!(from & kBox)) {
            const OwnShapes& s = own_[from];
            grid_.Add({s.box, s.category, s.mask, true, s.body});
            gridShapes_.push_back({s.core, s.contactId, s.trigger, s.collider});
            continue;
        }
        Collider2D* c = boxColliders[from & ~kBox];
        const b2Body* b = c->fixtures_[0]->GetBody();
        ContactGrid::Entry e;
        e.category = static_cast<uint16_t>(1u << c->layer_);
        e.mask = c->collisionMask_;
        for (size_t i = 0; i < c->fixtures_.size(); ++i) {
            b2AABB a;
            c->fixtures_[i]->GetShape()->ComputeAABB(&a, b->GetTransform(), 0);
            if (i == 0)
                e.box = a;
            else
                e.box.Combine(a);
        }
        e.body = b;
        grid_.Add(e);
        gridShapes_.push_back({CoreOf(c, b->GetTransform()), c->contactId_, c->isTrigger_, c});
    }
}

// The search only lists the pairs whose boxes overlap; their shapes are tested after it, in a loop
// of its own (on a crowded field the search stays tight).
void OwnContactPass::FindBegins(ContactDelivery& delivery) {
    pairs_.BeginPass();
    grid_.Sort();
    candidates_.clear();
    grid_.ForEachPair([&](uint32_t i, uint32_t j, uint32_t rank) {
        candidates_.push_back({uint64_t{rank} << 32 | i, j});
    });
    begins_.clear();
    for (const Begin& c : candidates_) {
        const uint32_t i = static_cast<uint32_t>(c.rankAndFirst);
        const GridShape& si = gridShapes_[i];
        const GridShape& sj = gridShapes_[c.second];
        const int simple = SimpleOverlap(si.core, sj.core);
        if (simple == 0 || (simple < 0 && !Touching(i, c.second))) continue;
        // Pairs not there after the last pass begin now.
        if (pairs_.See(PairKey(si.id, sj.id))) begins_.push_back(c);
    }
    // In the grid's sweep order: the same contacts begin in the same order, wherever they are found.
    std::sort(begins_.begin(), begins_.end(), [](const Begin& a, const Begin& b) {
        return a.rankAndFirst != b.rankAndFirst ? a.rankAndFirst < b.rankAndFirst : a.second < b.second;
    });
    for (const Begin& b : begins_) {
        const GridShape& si = gridShapes_[static_cast<uint32_t>(b.rankAndFirst)];
        const GridShape& sj = gridShapes_[b.second];
        delivery.Queue(si.collider, sj.collider, si.trigger || sj.trigger);
    }
}

}  // namespace engine
