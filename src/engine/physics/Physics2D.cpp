#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactGrid.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// World pose of an object, computed as GameObject::position() / rotation() / lossyScale() do,
// in one walk up the tree.
struct Pose {
    float x, y, z, deg, sx, sy;
};

Pose WorldPose(const GameObject& o) {
    Vec3 p = o.localPosition();
    float deg = o.localRotation();
    const Vec3 s = o.localScale();
    float sx = s.x, sy = s.y;
    for (const GameObject* a = o.parent(); a; a = a->parent()) {
        const Vec3 as = a->localScale();
        p = {p.x * as.x, p.y * as.y, p.z * as.z};
        if (const float r = a->localRotation(); r != 0) {
            const float rad = r * kDegToRad;
            const float c = std::cos(rad), sn = std::sin(rad);
            p = {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
            deg += r;
        }
        p += a->localPosition();
        sx *= as.x;
        sy *= as.y;
    }
    return {p.x, p.y, p.z, deg, sx, sy};
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

// Recorded during a step, delivered at its end. Plain pointers: a collider freed while the events
// are delivered is listed as it goes (Physics2D::ColliderFreed), and its events are dropped.
struct ContactEvent {
    Collider2D *a, *b;
    bool trigger;
};

// The own pass's grid: the visible field (x -3.6..3.6, y -6.4..6.4) and a margin where objects
// enter and leave; farther boxes share the border cells. Its cells hold a chicken (0.6 x 0.52),
// an item or a bullet whole; bigger ones (a boss, a super chicken, the field's bounds) are few.
constexpr float kGridHalfWidth = 6, kGridHalfHeight = 10, kGridCell = 0.75f;
// Contacts that begin in one step are delivered as a sweep over cells of this size finds them.
constexpr float kOrderCell = 0.5f;

// A pair of contact ids, the smaller first.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
}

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
    // After the shapes were (re)built.
    void Shaped() {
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
        for (int i = 0; i < count; ++i) {
            b2AABB a;
            Shape(i)->ComputeAABB(&a, xf, 0);
            if (i == 0)
                box = a;
            else
                box.Combine(a);
        }
    }
};

// Square of the distance from a point to a box's core (0 inside).
float BoxPointDistance2(b2Vec2 lo, b2Vec2 hi, b2Vec2 p) {
    const float dx = std::max({lo.x - p.x, p.x - hi.x, 0.f});
    const float dy = std::max({lo.y - p.y, p.y - hi.y, 0.f});
    return dx * dx + dy * dy;
}

// Box2D's overlap test (distance within 10 epsilon once the radii are taken off) for two simple
// shapes; -1 when either is not simple.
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

// The keys of the pairs found overlapping, each with the last pass that found it: open
// addressing, one probe per pair found. Keys of pairs gone for a pass or more stay until the
// table is rebuilt, at the start of a pass that finds it half full; it allocates only while it
// grows.
class PairSet {
  public:
    // Starts the next pass.
    void BeginPass() {
        ++pass_;
        // Passes are counted in a byte: keys are dropped long before a count comes round again.
        if (used_ * 2 > keys_.size() || pass_ - rebuiltAt_ >= kMaxPassesBetweenRebuilds) Rebuild();
    }
    // Asks the memory for the place of `key` ahead of its See.
    void Prefetch(uint64_t key) const {
        const size_t i = Hash(key) & (keys_.size() - 1);
        __builtin_prefetch(&keys_[i]);
        __builtin_prefetch(&passes_[i]);
    }
    // Marks `key` (never 0, once per pass) as overlapping in this pass; true when it did not in
    // the pass before.
    bool See(uint64_t key) {
        const size_t mask = keys_.size() - 1;
        const uint8_t now = static_cast<uint8_t>(pass_);
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (keys_[i] == key) {
                const bool begins = static_cast<uint8_t>(passes_[i] + 1) != now;
                passes_[i] = now;
                return begins;
            }
            if (keys_[i] == 0) {
                keys_[i] = key;
                passes_[i] = now;
                // Beyond three quarters full, probes grow long: rebuilt at once.
                if (++used_ * 4 > keys_.size() * 3) Rebuild();
                return true;
            }
        }
    }

  private:
    static constexpr uint32_t kMaxPassesBetweenRebuilds = 128;
    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }
    // Seen in this pass or the one before.
    bool Recent(size_t i) const {
        const uint8_t age = static_cast<uint8_t>(static_cast<uint8_t>(pass_) - passes_[i]);
        return keys_[i] != 0 && age <= 1;
    }
    // Keeps the keys of this pass and the one before, with room for four times as many. The
    // keys and the byte of the pass that last saw each are kept apart, so that a probe reads one
    // key after another.
    void Rebuild() {
        size_t kept = 0;
        for (size_t i = 0; i < keys_.size(); ++i)
            if (Recent(i)) ++kept;
        size_t cap = 1024;
        while (cap < kept * 4) cap *= 2;
        spareKeys_.assign(cap, 0);
        sparePasses_.assign(cap, 0);
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (!Recent(i)) continue;
            size_t at = Hash(keys_[i]) & (cap - 1);
            while (spareKeys_[at] != 0) at = (at + 1) & (cap - 1);
            spareKeys_[at] = keys_[i];
            sparePasses_[at] = passes_[i];
        }
        keys_.swap(spareKeys_);
        passes_.swap(sparePasses_);
        used_ = kept;
        rebuiltAt_ = pass_;
    }
    std::vector<uint64_t> keys_ = std::vector<uint64_t>(1024);
    std::vector<uint8_t> passes_ = std::vector<uint8_t>(1024);
    std::vector<uint64_t> spareKeys_;
    std::vector<uint8_t> sparePasses_;
    size_t used_ = 0;
    uint32_t pass_ = 1, rebuiltAt_ = 1;
};

}  // namespace

// Also the query callback: collects the colliders whose shapes overlap a query shape (or
// contain a point).
struct Physics2D::Impl final : b2ContactListener, b2QueryCallback {
    explicit Impl(Physics2D& o)
        : owner(o),
          world(b2Vec2(0, -9.81f)),
          grid(-kGridHalfWidth, -kGridHalfHeight, kGridHalfWidth, kGridHalfHeight, kGridCell, kOrderCell) {
        world.SetContactListener(this);
    }
    ~Impl() override = default;

    Physics2D& owner;
    b2World world;
    std::vector<Rigidbody2D*> bodies;  // registered, with or without a Box2D body yet
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<Collider2D*> pendingColliders;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> boxEvents;  // Box2D's, recorded during its step, queued after ours
    std::vector<ContactEvent> delivering;
    std::vector<Collider2D*> scratch;
    std::vector<Collider2D*> pointHits;
    std::vector<b2PolygonShape> polys;
    b2CircleShape circle;
    uint32_t queryStamp = 0;

    // The own pass.
    std::vector<OwnShapes> own;
    std::vector<int32_t> freeOwn;
    ContactGrid grid;
    // By grid entry: the exact-test data and the collider's contact id, read together.
    struct GridShape {
        SimpleCore core;
        uint32_t id;
        bool trigger;
        Collider2D* collider;
    };
    std::vector<GridShape> gridShapes;
    std::vector<Collider2D*> boxColliders;    // those with Box2D fixtures
    std::vector<Rigidbody2D*> movers;         // kinematic bodies with a velocity, as of the last sync
    std::vector<Rigidbody2D*> dynamicBodies;  // enabled dynamic Box2D bodies, as of the last sync
    // Without a body: on a static body of their own, or in the own pass; sorted as registered.
    std::vector<Collider2D*> loose;
    bool looseSorted = true;
    std::vector<uint32_t> gridSource;  // by registered collider: where its grid entry comes from
    PairSet pairs;                     // the pairs overlapping, by the last pass that found them
    // A pair of a pass: the grid's rank above its first entry, in one number that sorts as the
    // two do, and its second entry.
    struct Begin {
        uint64_t rankAndFirst;
        uint32_t second;
    };
    std::vector<Begin> begins;
    std::vector<b2Transform> gridXf;  // by grid entry of a Box2D body: its pose when filled
    uint32_t nextContactId = 0;

    void StepBox2D() { world.Step(owner.fixedTimeStep_, owner.velocityIterations, owner.positionIterations); }

    // Query in progress.
    const b2Shape* queryShape = nullptr;  // nullptr: point query
    b2Transform queryXf;
    b2Vec2 queryPoint;
    uint32_t queryMask = 0;
    std::vector<Collider2D*>* queryOut = nullptr;

    // --- b2ContactListener: runs inside b2World::Step; records only ---
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return;
        // A collider made of several pieces begins a contact once, with its first piece.
        if ((ca->fixtures_.size() > 1 || cb->fixtures_.size() > 1) && PairTouchingElsewhere(contact, ca, cb))
            return;
        boxEvents.push_back({ca, cb, ca->isTrigger_ || cb->isTrigger_});
    }

    static bool PairTouchingElsewhere(b2Contact* contact, const Collider2D* ca, const Collider2D* cb) {
        for (b2ContactEdge* e = contact->GetFixtureA()->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (k == contact || !k->IsTouching()) continue;
            const Collider2D* x = ColliderOf(k->GetFixtureA());
            const Collider2D* y = ColliderOf(k->GetFixtureB());
            if ((x == ca && y == cb) || (x == cb && y == ca)) return true;
        }
        return false;
    }

    // --- registration ---
    // The registered lists: each entry keeps its index there, so it leaves in constant time.
    template <typename T>
    static void Add(std::vector<T*>& list, T* x) {
        x->regIndex_ = list.size();
        list.push_back(x);
    }
    template <typename T>
    void Remove(std::vector<T*>& list, T* x) {
        const size_t i = x->regIndex_;
        list[i] = list.back();
        list[i]->regIndex_ = i;
        list.pop_back();
        if constexpr (std::is_same_v<T, Collider2D>)
            if (i < list.size()) Renumbered(list[i]);
    }
    // A collider's place among the registered ones changed: the lists that keep that order follow.
    void Renumbered(Collider2D* c) {
        if (c->own_ >= 0) own[static_cast<size_t>(c->own_)].reg = static_cast<uint32_t>(c->regIndex_);
        if (c->looseIndex_ != Collider2D::kNotListed) looseSorted = false;
    }
    // The pending lists: waiting for their Box2D parts, each entry once.
    template <typename T>
    static void Enqueue(std::vector<T*>& pending, T* x) {
        if (x->pending_) return;
        x->pending_ = true;
        pending.push_back(x);
    }
    template <typename T>
    static void Dequeue(std::vector<T*>& pending, T* x) {
        if (!x->pending_) return;
        std::erase(pending, x);
        x->pending_ = false;
    }

    void Queue(Collider2D* c) { Enqueue(pendingColliders, c); }

    // Keeps `c` in `list` (its place in `index`) exactly while `in`.
    static void List(std::vector<Collider2D*>& list, Collider2D* c, size_t Collider2D::*index, bool in) {
        size_t& i = c->*index;
        if (in == (i != Collider2D::kNotListed)) return;
        if (in) {
            i = list.size();
            list.push_back(c);
            return;
        }
        list[i] = list.back();
        list[i]->*index = i;
        list.pop_back();
        i = Collider2D::kNotListed;
    }
    // After a collider's fixtures, body or slot changed.
    void Relist(Collider2D* c) {
        List(boxColliders, c, &Collider2D::boxIndex_, !c->fixtures_.empty());
        const bool wasLoose = c->looseIndex_ != Collider2D::kNotListed;
        List(loose, c, &Collider2D::looseIndex_,
             c->registered_ && !c->attached_ && (c->ownBody_ || c->own_ >= 0));
        if (wasLoose != (c->looseIndex_ != Collider2D::kNotListed)) looseSorted = false;
    }
    // The colliders without a body in the order they were registered, as the step visits them.
    void SortLoose() {
        if (looseSorted) return;
        looseSorted = true;
        std::sort(loose.begin(), loose.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->regIndex_ < b->regIndex_; });
        for (size_t i = 0; i < loose.size(); ++i) loose[i]->looseIndex_ = i;
    }

    Rigidbody2D* NearestBody(const Collider2D* c) const {
        for (const GameObject* o = &c->gameObject(); o; o = o->parent()) {
            for (auto& comp : o->components()) {
                auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                if (rb && rb->registered_ && rb->physics_ == &owner) return rb;
            }
        }
        return nullptr;
    }

    // Where a collider sits in the frame of a body whose object has pose `bp`.
    static Collider2D::Placement PlacementOf(const Collider2D* c, const GameObject& bodyObject,
                                             const Pose& bp) {
        if (&c->gameObject() == &bodyObject) return {0, 0, 0, bp.sx, bp.sy};
        const Pose cp = WorldPose(c->gameObject());
        const float dx = cp.x - bp.x, dy = cp.y - bp.y;
        const float r = bp.deg * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {dx * cs + dy * sn, -dx * sn + dy * cs, cp.deg - bp.deg, cp.sx, cp.sy};
    }

    static bool SamePlacement(const Collider2D::Placement& a, const Collider2D::Placement& b) {
        return Near(a.x, b.x, 1e-5f) && Near(a.y, b.y, 1e-5f) && Near(a.deg, b.deg, 1e-4f) &&
               Near(a.sx, b.sx, 1e-5f) && Near(a.sy, b.sy, 1e-5f);
    }

    void CreateFixtures(Collider2D* c, b2Body* body, const Collider2D::Placement& pl) {
        const int n = c->BuildShapes(pl, polys, circle);
        b2FixtureDef fd;
        fd.friction = c->friction_;
        fd.restitution = c->bounciness_;
        fd.density = c->density_;
        fd.isSensor = c->isTrigger_;
        fd.filter.categoryBits = static_cast<uint16_t>(1u << c->layer_);
        fd.filter.maskBits = c->collisionMask_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        for (int i = 0; i < n; ++i) {
            fd.shape = c->shape_ == ColliderShape::Circle
                           ? static_cast<const b2Shape*>(&circle)
                           : static_cast<const b2Shape*>(&polys[static_cast<size_t>(i)]);
            c->fixtures_.push_back(body->CreateFixture(&fd));
        }
        c->placed_ = pl;
        // A sleeping body would not see what its new shape already overlaps.
        if (body->GetType() == b2_dynamicBody)
            body->SetAwake(true);
        else
            WakeAround(c);
    }

    static void WakeTouching(b2Body* b) {
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }

    // Wakes the dynamic bodies whose boxes touch a static collider's shapes.
    void WakeAround(const Collider2D* c) {
        struct Waker final : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        for (b2Fixture* f : c->fixtures_) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            world.QueryAABB(&waker, box);
        }
    }

    // --- the own pass's shapes ---
    void TakeSlot(Collider2D* c) {
        if (freeOwn.empty()) {
            // Slots come in batches (half again as many, at least 64), each with room for a box,
            // and the free list has room for all of them: a run that keeps reaching a few more
            // colliders at once than before does not allocate each time it does.
            const size_t first = own.size();
            own.resize(first + std::max<size_t>(64, first / 2));
            freeOwn.reserve(own.size());
            for (size_t i = own.size(); i-- > first;) {
                own[i].polys.reserve(1);
                if (i > first) freeOwn.push_back(static_cast<int32_t>(i));
            }
            c->own_ = static_cast<int32_t>(first);
        } else {
            c->own_ = freeOwn.back();
            freeOwn.pop_back();
        }
        own[static_cast<size_t>(c->own_)].collider = c;
        own[static_cast<size_t>(c->own_)].reg = static_cast<uint32_t>(c->regIndex_);
    }

    void ReleaseSlot(Collider2D* c) {
        if (c->own_ < 0) return;
        OwnShapes& s = own[static_cast<size_t>(c->own_)];
        s.collider = nullptr;
        s.count = 0;
        freeOwn.push_back(c->own_);
        c->own_ = -1;
        c->ownShapes_ = 0;
    }

    // (Re)builds the slot's shapes for placement `pl` and puts its frame at (x, y, angle).
    void BuildOwn(Collider2D* c, const Collider2D::Placement& pl, float x, float y, float angle) {
        OwnShapes& s = own[static_cast<size_t>(c->own_)];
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

    void PlaceOwn(Collider2D* c, float x, float y, float angle) {
        own[static_cast<size_t>(c->own_)].Place(x, y, angle);
    }

    // New placement (scale or offset from the body changed): reshapes in place when the piece
    // count allows, so that contacts go on.
    void Reshape(Collider2D* c, b2Body* body, const Collider2D::Placement& pl) {
        const int n = c->BuildShapes(pl, polys, circle);
        if (static_cast<size_t>(n) != c->fixtures_.size()) {
            for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
            c->fixtures_.clear();
            CreateFixtures(c, body, pl);
            Relist(c);
            return;
        }
        for (int i = 0; i < n; ++i) {
            b2Shape* s = c->fixtures_[static_cast<size_t>(i)]->GetShape();
            if (c->shape_ == ColliderShape::Circle)
                *static_cast<b2CircleShape*>(s) = circle;
            else
                *static_cast<b2PolygonShape*>(s) = polys[static_cast<size_t>(i)];
        }
        c->placed_ = pl;
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    }

    void Detach(Collider2D* c) {
        if (Rigidbody2D* rb = c->attached_) {
            if (rb->body_) {
                // What rested on a static shape falls again.
                if (rb->type_ == RigidbodyType2D::Static) WakeTouching(rb->body_);
                for (b2Fixture* f : c->fixtures_) rb->body_->DestroyFixture(f);
            }
            std::erase(rb->colliders_, c);
            rb->soleSlot_ = -1;
            c->attached_ = nullptr;
            rb->ApplyMass();
        } else if (c->ownBody_) {
            WakeTouching(c->ownBody_);
            world.DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        ReleaseSlot(c);
        c->fixtures_.clear();
        Relist(c);
    }

    void Attach(Collider2D* c) {
        Place(c);
        Relist(c);
    }

    // Gives a collider its shapes: on its body, in the own pass, or on a static body of its own.
    void Place(Collider2D* c) {
        c->contactId_ = ++nextContactId;
        if (Rigidbody2D* rb = NearestBody(c); rb && rb->live_) {
            c->attached_ = rb;
            rb->colliders_.push_back(c);
            rb->soleSlot_ = -1;
            const Collider2D::Placement pl = PlacementOf(c, rb->gameObject(), WorldPose(rb->gameObject()));
            if (rb->body_) {
                CreateFixtures(c, rb->body_, pl);
                rb->ApplyMass();
            } else {
                TakeSlot(c);
                BuildOwn(c, pl, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
            }
            return;
        }
        const Pose p = WorldPose(c->gameObject());
        c->lastX_ = p.x;
        c->lastY_ = p.y;
        c->lastDeg_ = p.deg;
        // Body-less colliders: a trigger joins the own pass at once; a solid one is a static body
        // (something dynamic bodies can rest on) until its object first moves.
        if (c->isTrigger_) {
            TakeSlot(c);
            BuildOwn(c, {0, 0, 0, p.sx, p.sy}, p.x, p.y, p.deg * kDegToRad);
            return;
        }
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position.Set(p.x, p.y);
        bd.angle = p.deg * kDegToRad;
        c->ownBody_ = world.CreateBody(&bd);
        CreateFixtures(c, c->ownBody_, {0, 0, 0, p.sx, p.sy});
    }

    void CreateBody(Rigidbody2D* rb) {
        GameObject& o = rb->gameObject();
        const Pose p = WorldPose(o);
        rb->live_ = true;
        rb->object_ = &o;
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastDeg_ = p.deg;
        rb->bodyX_ = p.x;
        rb->bodyY_ = p.y;
        rb->bodyAngle_ = p.deg * kDegToRad;
        if (rb->type_ != RigidbodyType2D::Kinematic) {
            b2BodyDef bd;
            bd.position.Set(p.x, p.y);
            bd.angle = p.deg * kDegToRad;
            bd.fixedRotation = rb->freezeRotation_;
            bd.enabled = rb->simulated_;
            if (rb->type_ == RigidbodyType2D::Static) {
                bd.type = b2_staticBody;
            } else {
                bd.type = b2_dynamicBody;
                bd.gravityScale = rb->gravityScale_;
                bd.linearDamping = rb->drag_;
                bd.angularDamping = rb->angularDrag_;
                bd.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
                bd.angularVelocity = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDegToRad;
            }
            rb->body_ = world.CreateBody(&bd);
            rb->bodyAngle_ = bd.angle;
        }

        // Colliders below it that belonged to an ancestor's body or to none now move here.
        scratch.clear();
        o.GetComponentsInChildren<Collider2D>(scratch);
        for (Collider2D* c : scratch) {
            if (!c->registered_ || c->physics_ != &owner || c->attached_ == rb || NearestBody(c) != rb)
                continue;
            Detach(c);
            Queue(c);
        }
        rb->ApplyMass();
        if (rb->body_ && rb->type_ == RigidbodyType2D::Dynamic) {
            if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)
                rb->body_->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
            if (rb->pendingTorque_ != 0) rb->body_->ApplyTorque(rb->pendingTorque_, true);
            if (rb->pendingAngularImpulse_ != 0)
                rb->body_->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
        }
        rb->pendingForce_ = {};
        rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    }

    // Creates what was enabled since the last call: bodies first, so that colliders find them.
    void Flush() {
        while (!pendingBodies.empty() || !pendingColliders.empty()) {
            for (size_t i = 0; i < pendingBodies.size(); ++i) {
                Rigidbody2D* rb = pendingBodies[i];
                rb->pending_ = false;
                if (rb->registered_ && !rb->live_) CreateBody(rb);
            }
            pendingBodies.clear();
            for (size_t i = 0; i < pendingColliders.size(); ++i) {
                Collider2D* c = pendingColliders[i];
                c->pending_ = false;
                if (c->registered_ && !c->attached_ && !c->ownBody_ && c->own_ < 0) Attach(c);
            }
            pendingColliders.clear();
        }
    }

    // --- per step ---

    // Objects moved by code or tweens carry their bodies along.
    void SyncPoses() {
        // The step after this sync moves and writes back only these, in the same order.
        movers.clear();
        dynamicBodies.clear();
        const size_t bodyCount = bodies.size();
        for (size_t bi = 0; bi < bodyCount; ++bi) {
            Rigidbody2D* rb = bodies[bi];
            // The bodies lie apart in memory: a few ahead are fetched while this one is read.
            if (bi + 8 < bodyCount) __builtin_prefetch(&bodies[bi + 8]->object_);
            if (bi + 4 < bodyCount) {
                const Rigidbody2D* ahead = bodies[bi + 4];
                __builtin_prefetch(ahead->object_);
                if (ahead->soleSlot_ >= 0) {
                    const char* slot =
                        reinterpret_cast<const char*>(&own[static_cast<size_t>(ahead->soleSlot_)]);
                    __builtin_prefetch(slot);
                    __builtin_prefetch(slot + 64);
                }
            }
            if (!rb->live_) continue;
            b2Body* b = rb->body_;
            if (b ? !b->IsEnabled() : !rb->simulated_) continue;
            if (!b) {
                if (rb->velocity_.x != 0 || rb->velocity_.y != 0 ||
                    (!rb->freezeRotation_ && rb->angularVelocity_ != 0))
                    movers.push_back(rb);
            } else if (rb->type_ != RigidbodyType2D::Static) {
                dynamicBodies.push_back(rb);
            }
            GameObject& o = *rb->object_;
            const Pose p = WorldPose(o);
            const bool moved = p.x != rb->lastX_ || p.y != rb->lastY_ || p.deg != rb->lastDeg_;
            if (moved) {
                const float kept = b ? b->GetAngle() : rb->bodyAngle_;
                const float angle = p.deg == rb->lastDeg_ ? kept : p.deg * kDegToRad;
                if (b) {
                    b->SetTransform(b2Vec2(p.x, p.y), angle);
                    if (rb->type_ == RigidbodyType2D::Static)
                        WakeTouching(b);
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
            // The common case, one collider on the body's own object in the own pass, reads only
            // its slot; the slot says whether it is still that case.
            if (const int32_t sole = rb->soleSlot_; sole >= 0) {
                OwnShapes& s = own[static_cast<size_t>(sole)];
                if (s.collider && s.body == rb && s.sameObject) {
                    if (!Near(p.sx, s.placedSx, 1e-5f) || !Near(p.sy, s.placedSy, 1e-5f))
                        BuildOwn(s.collider, {0, 0, 0, p.sx, p.sy}, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                    else if (moved)
                        s.Place(rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                    continue;
                }
            }
            rb->soleSlot_ = -1;
            bool reshaped = false;
            for (Collider2D* c : rb->colliders_) {
                const Collider2D::Placement pl = PlacementOf(c, o, p);
                const bool same = SamePlacement(pl, c->placed_);
                if (c->own_ >= 0) {
                    if (!same)
                        BuildOwn(c, pl, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                    else if (moved)
                        PlaceOwn(c, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
                } else if (!same) {
                    Reshape(c, b, pl);
                    reshaped = true;
                }
            }
            if (reshaped) rb->ApplyMass();
            if (rb->colliders_.size() == 1 && rb->colliders_[0]->own_ >= 0 &&
                own[static_cast<size_t>(rb->colliders_[0]->own_)].sameObject)
                rb->soleSlot_ = rb->colliders_[0]->own_;
        }
        SortLoose();
        for (Collider2D* c : loose) {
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
                    if (!SamePlacement(pl, c->placed_)) Reshape(c, c->ownBody_, pl);
                    continue;
                }
                // A solid body-less collider that moves joins the own pass; its contacts begin again.
                WakeTouching(c->ownBody_);
                world.DestroyBody(c->ownBody_);
                c->ownBody_ = nullptr;
                c->fixtures_.clear();
                c->contactId_ = ++nextContactId;
                TakeSlot(c);
                BuildOwn(c, pl, p.x, p.y, p.deg * kDegToRad);
                Relist(c);
            } else if (!SamePlacement(pl, c->placed_)) {
                BuildOwn(c, pl, p.x, p.y, p.deg * kDegToRad);
            } else if (moved) {
                PlaceOwn(c, p.x, p.y, p.deg * kDegToRad);
            }
        }
    }

    // --- the own pass ---
    // The exact-test data of a collider on a Box2D body at `xf`: simple when it is one circle, or
    // one box upright in the world.
    static SimpleCore CoreOf(const Collider2D* c, const b2Transform& xf) {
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

    // Whether the shapes of grid entries i and j overlap (their grid boxes do, and the simple
    // test does not apply), as they were when the grid was filled.
    bool Touching(uint32_t i, uint32_t j) const {
        const Collider2D* a = gridShapes[i].collider;
        const Collider2D* b = gridShapes[j].collider;
        if (a->own_ >= 0 && b->own_ < 0) {
            std::swap(a, b);
            std::swap(i, j);
        }
        const OwnShapes* sb = &own[static_cast<size_t>(b->own_)];  // b is always of the own pass
        if (a->own_ >= 0) {
            const OwnShapes& sa = own[static_cast<size_t>(a->own_)];
            for (int x = 0; x < sa.count; ++x)
                for (int y = 0; y < sb->count; ++y)
                    if (b2TestOverlap(sa.Shape(x), 0, sb->Shape(y), 0, sa.xf, sb->xf)) return true;
            return false;
        }
        for (const b2Fixture* f : a->fixtures_)
            for (int y = 0; y < sb->count; ++y)
                if (b2TestOverlap(f->GetShape(), 0, sb->Shape(y), 0, gridXf[i], sb->xf)) return true;
        return false;
    }

    // One broad phase over the own pass's colliders and Box2D's, in three parts around Box2D's
    // step: FillGrid copies the Box2D bodies' poses before it, FindPairs runs the simple tests,
    // and QueueBegins ends the pass after it with the general tests, on the poses copied when the
    // grid was filled (what the step moved is seen by the next pass).
    void FillGrid() {
        grid.Clear();
        gridShapes.clear();
        // The grid takes the colliders in the order they were registered: contacts that begin in
        // one step are delivered in that order.
        constexpr uint32_t kNone = ~0u, kBox = 1u << 31;
        // Room ahead of need: assign alone would allocate each time one more collider is in play.
        if (gridSource.capacity() < colliders.size()) gridSource.reserve(2 * colliders.size());
        gridSource.assign(colliders.size(), kNone);
        for (size_t i = 0; i < own.size(); ++i) {
            const OwnShapes& s = own[i];
            if (s.collider && s.count > 0 && s.simulated) gridSource[s.reg] = static_cast<uint32_t>(i);
        }
        for (size_t i = 0; i < boxColliders.size(); ++i)
            if (boxColliders[i]->fixtures_[0]->GetBody()->IsEnabled())
                gridSource[boxColliders[i]->regIndex_] = kBox | static_cast<uint32_t>(i);
        for (const uint32_t from : gridSource) {
            if (from == kNone) continue;
            if (!(from & kBox)) {
                const OwnShapes& s = own[from];
                grid.Add({s.box, s.category, s.mask, true, s.body});
                gridShapes.push_back({s.core, s.contactId, s.trigger, s.collider});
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
            const uint32_t index = grid.Add(e);
            gridShapes.push_back({CoreOf(c, b->GetTransform()), c->contactId_, c->isTrigger_, c});
            if (gridXf.size() <= index) gridXf.resize(index + 1);
            gridXf[index] = b->GetTransform();
        }
    }

    // The pairs of the pass whose boxes overlap; of those, with their keys, the ones whose simple
    // test passed and the ones that need Box2D's general test. Each is tested, then seen in the
    // pair table, after the search: the shapes of a pair and its place in the table are misses,
    // fetched a few pairs ahead.
    std::vector<Begin> candidates;
    struct Touch {
        Begin pair;
        uint64_t key;
    };
    std::vector<Touch> touching, general;

    void FindPairs() {
        pairs.BeginPass();
        grid.Sort();
        candidates.clear();
        grid.ForEachPair([&](uint32_t i, uint32_t j, uint32_t rank) {
            candidates.push_back({uint64_t{rank} << 32 | i, j});
        });
        touching.clear();
        general.clear();
        constexpr size_t kAhead = 16;
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (k + kAhead < candidates.size()) {
                const Begin& a = candidates[k + kAhead];
                __builtin_prefetch(&gridShapes[static_cast<uint32_t>(a.rankAndFirst)]);
                __builtin_prefetch(&gridShapes[a.second]);
            }
            const Begin& c = candidates[k];
            const GridShape& si = gridShapes[static_cast<uint32_t>(c.rankAndFirst)];
            const GridShape& sj = gridShapes[c.second];
            if (const int simple = SimpleOverlap(si.core, sj.core); simple != 0)
                (simple == 1 ? touching : general).push_back({c, PairKey(si.id, sj.id)});
        }
        // Pairs not there after the last pass begin now.
        begins.clear();
        for (size_t k = 0; k < touching.size(); ++k) {
            if (k + kAhead < touching.size()) pairs.Prefetch(touching[k + kAhead].key);
            if (pairs.See(touching[k].key)) begins.push_back(touching[k].pair);
        }
    }

    void QueueBegins() {
        for (const Touch& g : general)
            if (Touching(static_cast<uint32_t>(g.pair.rankAndFirst), g.pair.second) && pairs.See(g.key))
                begins.push_back(g.pair);
        // In the grid's sweep order: the same contacts begin in the same order, wherever they are
        // found.
        std::sort(begins.begin(), begins.end(), [](const Begin& a, const Begin& b) {
            return a.rankAndFirst != b.rankAndFirst ? a.rankAndFirst < b.rankAndFirst : a.second < b.second;
        });
        for (const Begin& b : begins) {
            const uint32_t i = static_cast<uint32_t>(b.rankAndFirst);
            const GridShape& si = gridShapes[i];
            const GridShape& sj = gridShapes[b.second];
            events.push_back({si.collider, sj.collider, si.trigger || sj.trigger});
        }
        events.insert(events.end(), boxEvents.begin(), boxEvents.end());
        boxEvents.clear();
    }

    // Kinematic bodies with a velocity move by it, as Box2D would move them in one step.
    void MoveKinematic(float dt) {
        for (Rigidbody2D* rb : movers) {
            const float w = rb->freezeRotation_ ? 0.f : rb->angularVelocity_ * kDegToRad;
            if (rb->velocity_.x == 0 && rb->velocity_.y == 0 && w == 0) continue;
            b2Vec2 t(dt * rb->velocity_.x, dt * rb->velocity_.y);
            if (b2Dot(t, t) > b2_maxTranslationSquared) t *= b2_maxTranslation / t.Length();
            float r = dt * w;
            if (r * r > b2_maxRotationSquared) r *= b2_maxRotation / std::fabs(r);
            WritePose(rb, rb->bodyX_ + t.x, rb->bodyY_ + t.y, rb->bodyAngle_ + r);
            for (Collider2D* c : rb->colliders_)
                if (c->own_ >= 0) PlaceOwn(c, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
        }
    }

    // Dynamic bodies that moved in the step write their pose back to their objects.
    void WriteBack() {
        for (Rigidbody2D* rb : dynamicBodies) {
            b2Body* b = rb->body_;
            if (!b->IsAwake()) continue;
            const b2Vec2 pos = b->GetPosition();
            const float angle = b->GetAngle();
            if (pos.x == rb->bodyX_ && pos.y == rb->bodyY_ && angle == rb->bodyAngle_) continue;
            WritePose(rb, pos.x, pos.y, angle);
        }
    }

    // A body's new pose (radians) onto its object.
    static void WritePose(Rigidbody2D* rb, float x, float y, float angle) {
        GameObject& o = rb->gameObject();
        const bool turned = angle != rb->bodyAngle_;
        const float deg = turned ? angle * kRadToDeg : rb->lastDeg_;
        if (!o.parent()) {
            o.SetLocalPosition({x, y, o.localPosition().z});
            if (turned) o.SetLocalRotation(deg);
            rb->lastX_ = x;
            rb->lastY_ = y;
            rb->lastDeg_ = deg;
        } else {
            o.SetPosition({x, y, WorldPose(o).z});
            if (turned) o.SetRotation(deg);
            const Pose q = WorldPose(o);
            rb->lastX_ = q.x;
            rb->lastY_ = q.y;
            rb->lastDeg_ = q.deg;
        }
        rb->bodyX_ = x;
        rb->bodyY_ = y;
        rb->bodyAngle_ = angle;
    }

    // Colliders freed while events are delivered; their events are dropped.
    std::vector<const Collider2D*> freed;
    bool freedSorted = true;
    bool FreedListed(const Collider2D* c) {
        if (!freedSorted) {
            std::sort(freed.begin(), freed.end());
            freedSorted = true;
        }
        return std::binary_search(freed.begin(), freed.end(), c);
    }
    // The physics delivering events now, innermost first; a collider's destructor tells it.
    static inline Impl* deliveringNow = nullptr;

    // Whether a handler freed `self` or `other` (a pointer may be nullptr).
    bool FreedEither(const Collider2D* self, const Collider2D* other) {
        return !freed.empty() && ((self && FreedListed(self)) || FreedListed(other));
    }

    // Calls the contact handlers of an active object's enabled components while it stays active
    // and self (when given) and other are not freed; `body` is the object holding self's body,
    // when it is not self's own. False once either collider or the body's object is gone.
    bool CallObject(GameObject& o, const Collider2D* self, const Handle<GameObject>* body, Collider2D* other,
                    bool trigger) {
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->enabled() || !c->handlesContact(trigger)) continue;
            if (trigger)
                c->OnTriggerEnter(*other);
            else
                c->OnCollisionEnter(*other);
            // Only a handler can free or deactivate anything.
            if (FreedEither(self, other) || (body && !*body)) return false;
            if (!o.activeInHierarchy()) return true;
        }
        return true;
    }

    // Neither collider is freed.
    void DeliverSide(Collider2D* self, Collider2D* other, bool trigger) {
        if (!self->isActiveAndEnabled()) return;
        GameObject& own = self->gameObject();
        Rigidbody2D* rb = self->attachedRigidbody();
        if (!rb || &rb->gameObject() == &own) {
            CallObject(own, self, nullptr, other, trigger);
            return;
        }
        // The body's object is an ancestor; a handler might free it apart from self.
        const Handle<GameObject> bodyObject(&rb->gameObject());
        if (!CallObject(own, self, nullptr, other, trigger) && FreedEither(nullptr, other)) return;
        if (GameObject* bo = bodyObject.get(); bo && bo->activeInHierarchy())
            CallObject(*bo, nullptr, &bodyObject, other, trigger);
    }

    // What delivering an event reads lies all over the heap: it is fetched a few events ahead,
    // in stages, each reading only what the one before fetched: the colliders, then their
    // objects and bodies, then the objects' component lists, then the components.
    static constexpr int kFetchStages = 4;
    static constexpr size_t kFetchAhead[kFetchStages] = {8, 6, 4, 2};
    void Fetch(const ContactEvent& e, int stage) {
        // A freed collider's memory is not read; one freed later was read while it lived.
        if (stage > 0 && FreedEither(e.a, e.b)) return;
        for (const Collider2D* c : {e.a, e.b}) {
            switch (stage) {
                case 0:
                    __builtin_prefetch(c);
                    __builtin_prefetch(&c->attached_);
                    __builtin_prefetch(&c->pending_);
                    break;
                case 1:
                    __builtin_prefetch(&c->gameObject());
                    __builtin_prefetch(&c->gameObject().components());
                    if (c->attached_) __builtin_prefetch(c->attached_);
                    break;
                case 2:
                    __builtin_prefetch(c->gameObject().components().data());
                    break;
                default:
                    // Its header and flags (enabled, handles contacts) lie in its first 40 bytes.
                    for (const auto& component : c->gameObject().components()) {
                        __builtin_prefetch(component.get());
                        __builtin_prefetch(reinterpret_cast<const char*>(component.get()) + 40);
                    }
            }
        }
    }

    void Deliver() {
        if (events.empty()) return;
        delivering.swap(events);
        Impl* const outer = deliveringNow;
        deliveringNow = this;
        const size_t n = delivering.size();
        for (size_t k = 0; k < n; ++k) {
            for (int stage = 0; stage < kFetchStages; ++stage)
                if (const size_t ahead = k + kFetchAhead[stage]; ahead < n) Fetch(delivering[ahead], stage);
            const ContactEvent& e = delivering[k];
            if (FreedEither(e.a, e.b)) continue;
            DeliverSide(e.a, e.b, e.trigger);
            if (FreedEither(e.a, e.b)) continue;
            DeliverSide(e.b, e.a, e.trigger);
        }
        deliveringNow = outer;
        delivering.clear();
        freed.clear();
    }

    size_t Query(const b2Shape* shape, const b2Transform& xf, b2Vec2 point, const b2AABB& box, uint32_t mask,
                 std::vector<Collider2D*>& out) {
        out.clear();
        queryShape = shape;
        queryXf = xf;
        queryPoint = point;
        queryMask = mask;
        queryOut = &out;
        ++queryStamp;
        world.QueryAABB(this, box);
        for (const OwnShapes& s : own) {
            Collider2D* c = s.collider;
            if (!c || !s.simulated || !(mask & s.category) || !b2TestOverlap(s.box, box)) continue;
            for (int i = 0; i < s.count; ++i) {
                if (shape ? b2TestOverlap(shape, 0, s.Shape(i), 0, xf, s.xf)
                          : s.Shape(i)->TestPoint(s.xf, point)) {
                    out.push_back(c);
                    break;
                }
            }
        }
        queryOut = nullptr;
        return out.size();
    }

    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || c->queryStamp_ == queryStamp || !(queryMask & (1u << c->layer_))) return true;
        const bool hit =
            queryShape ? b2TestOverlap(queryShape, 0, f->GetShape(), 0, queryXf, f->GetBody()->GetTransform())
                       : f->TestPoint(queryPoint);
        if (hit) {
            c->queryStamp_ = queryStamp;
            queryOut->push_back(c);
        }
        return true;
    }
};

// --- Physics2D ---

Physics2D::Physics2D(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {}

Physics2D::~Physics2D() {
    // Components that outlive the physics forget their Box2D parts (the b2World frees them).
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->live_ = false;
        rb->colliders_.clear();
        rb->soleSlot_ = -1;
        rb->registered_ = rb->pending_ = false;
        rb->physics_ = nullptr;
    }
    for (Collider2D* c : impl_->colliders) {
        c->fixtures_.clear();
        c->boxIndex_ = c->looseIndex_ = Collider2D::kNotListed;
        c->ownBody_ = nullptr;
        c->own_ = -1;
        c->ownShapes_ = 0;
        c->attached_ = nullptr;
        c->registered_ = c->pending_ = false;
        c->physics_ = nullptr;
    }
    world_->RemoveSystem(this);
}

void Physics2D::RegisterExisting(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
            Register(rb);
        else if (auto* col = dynamic_cast<Collider2D*>(c.get()))
            Register(col);
    }
    for (auto& ch : o.children()) RegisterExisting(*ch);
}

Physics2D& Physics2D::Install(World& world) {
    if (Physics2D* p = world.GetService<Physics2D>()) return *p;
    auto p = std::make_shared<Physics2D>(world);
    world.SetService<Physics2D>(p);
    world.AddSystem(p.get());
    for (auto& root : world.roots()) p->RegisterExisting(*root);
    return *p;
}

Vec2 Physics2D::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
    for (Rigidbody2D* rb : impl_->bodies)
        if (rb->body_) rb->body_->SetAwake(true);
}

void Physics2D::SetFixedTimeStep(float seconds) {
    if (!(seconds > 0)) {
        LogWarn("Physics2D: fixed step {} is not positive; keeping {}", seconds, fixedTimeStep_);
        return;
    }
    fixedTimeStep_ = seconds;
}

void Physics2D::Physics(World& w) {
    accumulator_ += w.deltaTime();
    for (int n = 0; accumulator_ >= fixedTimeStep_ - 1e-6; ++n) {
        if (n >= maxStepsPerFrame) {
            accumulator_ = 0;  // a stall: drop the rest rather than fall behind for good
            break;
        }
        accumulator_ -= fixedTimeStep_;
        Step();
    }
}

void Physics2D::SyncTransforms() {
    impl_->Flush();
    impl_->SyncPoses();
}

void Physics2D::Step() {
    SyncTransforms();
    Impl& m = *impl_;
    m.FillGrid();
    m.FindPairs();
    m.StepBox2D();
    m.QueueBegins();
    m.MoveKinematic(fixedTimeStep_);
    m.WriteBack();
    ++steps_;
    m.Deliver();
}

size_t Physics2D::OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees,
                                std::vector<Collider2D*>& out, uint32_t layerMask, bool observeOnly) {
    if (!observeOnly) SyncTransforms();
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * kDegToRad));
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    return impl_->Query(&box, xf, {}, aabb, layerMask, out);
}

size_t Physics2D::OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                                   uint32_t layerMask) {
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), b2_linearSlop);
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    b2AABB aabb;
    circle.ComputeAABB(&aabb, xf, 0);
    return impl_->Query(&circle, xf, {}, aabb, layerMask, out);
}

size_t Physics2D::OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask) {
    SyncTransforms();
    const b2Vec2 p(point.x, point.y);
    b2AABB aabb;
    aabb.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    aabb.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    return impl_->Query(nullptr, b2Transform(), p, aabb, layerMask, out);
}

Collider2D* Physics2D::OverlapPoint(const Vec3& point, uint32_t layerMask) {
    auto& hits = impl_->pointHits;
    OverlapPointAll(point, hits, layerMask);
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : hits) {
        const float z = WorldPose(c->gameObject()).z;
        if (!best || z < bestZ || (z == bestZ && c->enableSerial_ > best->enableSerial_)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// --- registration (from the components) ---

void Physics2D::Register(Rigidbody2D* rb) {
    rb->physics_ = this;
    if (rb->registered_) return;
    rb->registered_ = true;
    Impl::Add(impl_->bodies, rb);
    Impl::Enqueue(impl_->pendingBodies, rb);
}

void Physics2D::Unregister(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    Impl::Dequeue(impl_->pendingBodies, rb);
    if (rb->body_) {
        impl_->world.DestroyBody(rb->body_);  // its fixtures and contacts go with it
        rb->body_ = nullptr;
    }
    rb->live_ = false;
    for (Collider2D* c : rb->colliders_) {
        c->fixtures_.clear();
        impl_->ReleaseSlot(c);
        c->attached_ = nullptr;
        impl_->Relist(c);
        if (c->registered_) impl_->Queue(c);  // to the next body up, or one of its own
    }
    rb->colliders_.clear();
    rb->soleSlot_ = -1;
    if (rb->type_ == RigidbodyType2D::Dynamic) {
        rb->velocity_ = {};
        rb->angularVelocity_ = 0;
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    impl_->Remove(impl_->bodies, rb);
}

void Physics2D::Register(Collider2D* c) {
    c->physics_ = this;
    if (c->registered_) return;
    c->registered_ = true;
    c->enableSerial_ = ++enableSerial_;
    Impl::Add(impl_->colliders, c);
    impl_->Queue(c);
}

void Physics2D::ColliderFreed(const Collider2D* c) {
    // Events are recorded and delivered within one step; only the delivery runs game code.
    if (Impl* d = Impl::deliveringNow) {
        d->freed.push_back(c);
        d->freedSorted = false;
    }
}

void Physics2D::Unregister(Collider2D* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    impl_->Detach(c);
    Impl::Dequeue(impl_->pendingColliders, c);
    impl_->Remove(impl_->colliders, c);
}

bool Physics2D::OwnOverlapPoint(const Collider2D* c, const Vec3& point) const {
    if (c->own_ < 0) return false;
    const OwnShapes& s = impl_->own[static_cast<size_t>(c->own_)];
    for (int i = 0; i < s.count; ++i)
        if (s.Shape(i)->TestPoint(s.xf, b2Vec2(point.x, point.y))) return true;
    return false;
}

void Physics2D::SimulatedChanged(Rigidbody2D* rb) {
    for (Collider2D* c : rb->colliders_)
        if (c->own_ >= 0) impl_->own[static_cast<size_t>(c->own_)].simulated = rb->simulated_;
}

void Physics2D::Rebuild(Collider2D* c) {
    if (!c->registered_) return;
    impl_->Detach(c);
    impl_->Queue(c);
}

}  // namespace engine
