/*
 * Holds a collider's shape settings and turns them into Box2D shapes. Most setters store a value
 * and call Changed, which asks Physics2D for a rebuild while the collider is registered; friction
 * and bounciness are written straight to the existing fixtures. SetPolygon cuts the outline into
 * convex pieces in local space, and BuildShapes applies offset, scale, rotation and position to
 * them, so a new placement needs no new cutting. Enabling and disabling the component registers
 * and unregisters it.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Smallest half extent or radius Box2D is given: zero-sized shapes have no mass centre.
constexpr float kMinExtent = 0.005f;
// Box2D welds polygon points closer than half its linear slop; pieces must stay clear of that.
constexpr float kMinPointGap = 0.003f;
constexpr float kMinPieceArea = 1e-6f;

// Twice the signed area of triangle o, a, b: positive when the turn is to the left. (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for a counter-clockwise outline; the wrapped index closes it from the
// last point to the first.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside, so no ear cuts through one.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Convex hull, counter-clockwise (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from the second-to-last point, since the last is already in. t
    // stops the pops from eating into the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain ends on the starting point again, so that duplicate is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Appends a convex counter-clockwise outline as fan pieces of at most 8 points.
void AppendConvex(const std::vector<Vec2>& p, std::vector<Vec2>& verts, std::vector<uint8_t>& sizes) {
    const size_t n = p.size();
    if (n <= static_cast<size_t>(b2_maxPolygonVertices)) {
        verts.insert(verts.end(), p.begin(), p.end());
        sizes.push_back(static_cast<uint8_t>(n));
        return;
    }
    // Pieces share p[0] and the point where one stops and the next starts. With 10 points, the
    // first takes 0 and 1 to 7 (8 points), the second 0 and 7 to 9 (4 points).
    for (size_t k = 1; k + 1 < n; k += b2_maxPolygonVertices - 2) {
        const size_t last = std::min(n - 1, k + b2_maxPolygonVertices - 2);
        verts.push_back(p[0]);
        for (size_t i = k; i <= last; ++i) verts.push_back(p[i]);
        sizes.push_back(static_cast<uint8_t>(last - k + 2));
    }
}
}  // namespace

Collider2D::~Collider2D() {
    // Only a collider that was registered can have events queued; physics_ stays set from then on
    // (the world's physics outlives its objects, as OnDisable assumes too).
    if (physics_) physics_->ColliderFreed(this);
}

void Collider2D::OnEnable() {
    // Without physics yet, Physics2D::Install takes it in later.
    if (Physics2D* p = world().GetService<Physics2D>()) p->Register(this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

void Collider2D::Changed() {
    if (physics_ && registered_) physics_->Rebuild(this);
}

void Collider2D::SetBox(Vec2 size, Vec2 offset) {
    shape_ = ColliderShape::Box;
    size_ = size;
    offset_ = offset;
    Changed();
}

void Collider2D::SetCircle(float radius, Vec2 offset) {
    shape_ = ColliderShape::Circle;
    radius_ = radius;
    offset_ = offset;
    Changed();
}

void Collider2D::SetPolygon(std::span<const Vec2> points, Vec2 offset) {
    shape_ = ColliderShape::Polygon;
    points_.assign(points.begin(), points.end());
    offset_ = offset;
    // Must come before Changed, because BuildShapes reads the pieces and not the outline. The
    // offset is left out of them, so SetOffset need not cut again.
    DecomposePolygon();
    Changed();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Changed();
}

void Collider2D::SetFriction(float f) {
    friction_ = std::max(0.f, f);
    for (b2Fixture* fx : fixtures_) fx->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = std::clamp(b, 0.f, 1.f);
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(bounciness_);
}

void Collider2D::SetDensity(float d) {
    density_ = std::max(0.f, d);
    Changed();
}

void Collider2D::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        LogWarn("Collider2D on '{}': layer {} outside 0..{}; using 0", gameObject().name(), layer,
                kLayerCount - 1);
        // An invalid layer replaces the current one with 0; the old layer is not kept.
        layer = 0;
    }
    layer_ = layer;
    Changed();
}

void Collider2D::SetCollisionMask(uint16_t mask) {
    collisionMask_ = mask;
    Changed();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The stored body is used only while registered and not pending. Otherwise the search climbs
    // from this object and takes the nearest active, enabled body, passing over a disabled one on
    // the way.
    if (registered_ && !pending_) return attached_;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(const Vec3& p) const {
    if (own_ >= 0) return physics_->OwnOverlapPoint(this, p);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

void Collider2D::DecomposePolygon() {
    // Cleared first, so an outline refused below leaves no pieces and BuildShapes returns 0 for
    // it.
    pieceVerts_.clear();
    pieceSizes_.clear();
    std::vector<Vec2> p;
    p.reserve(points_.size());
    for (const Vec2& v : points_) {
        // The first point has no predecessor, so a difference of 1 lets it through. The limit
        // 1e-10 is the square of the 1e-5 used for the closing point below.
        const float dx = p.empty() ? 1 : v.x - p.back().x, dy = p.empty() ? 1 : v.y - p.back().y;
        if (dx * dx + dy * dy > 1e-10f) p.push_back(v);
    }
    while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= 1e-5f)
        p.pop_back();
    // Drop points on a straight line between their neighbours.
    for (size_t i = 0; p.size() >= 3 && i < p.size();) {
        const size_t n = p.size();
        if (std::fabs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) <= 1e-9f) {
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            // Removing a point gives its neighbours new neighbours, so points already passed may
            // now lie on a line; the scan starts over.
            i = 0;
        } else {
            ++i;
        }
    }
    if (p.size() < 3) {
        LogError("Collider2D on '{}': a polygon needs 3 points not on one line ({} given)",
                 gameObject().name(), points_.size());
        return;
    }
    // The convexity and ear tests below take a positive cross product as an outward corner, which
    // holds only for counter-clockwise order.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

    bool convex = true;
    for (size_t i = 0, n = p.size(); i < n && convex; ++i)
        convex = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) > 0;
    if (convex) {
        AppendConvex(p, pieceVerts_, pieceSizes_);
        return;
    }

    // Ear clipping into triangles.
    std::vector<Vec2> rest = p;
    // Each round cuts one corner off, so an L shape of 6 points gives 3 triangles here and a
    // fourth from the last three points.
    while (rest.size() > 3) {
        const size_t n = rest.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                // The corner's own three points lie on the triangle's edges and would count as
                // inside, so no ear would ever be found.
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                empty = !InTriangle(rest[j], a, b, c);
            }
            if (!empty) continue;
            pieceVerts_.insert(pieceVerts_.end(), {a, b, c});
            pieceSizes_.push_back(3);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // With no ear found, rest would stop shrinking and the loop would never end. The hull is
        // taken of the full outline p, not of what is left, so the triangles already cut are
        // dropped first.
        if (!cut) {
            LogWarn("Collider2D on '{}': polygon outline crosses itself; using its convex hull",
                    gameObject().name());
            pieceVerts_.clear();
            pieceSizes_.clear();
            AppendConvex(Hull(p), pieceVerts_, pieceSizes_);
            return;
        }
    }
    pieceVerts_.insert(pieceVerts_.end(), rest.begin(), rest.end());
    pieceSizes_.push_back(3);
}

// Returns the number of shapes made. For a circle only `circle` is written and polys keeps what it
// held, so the caller must go by the shape type.
int Collider2D::BuildShapes(const Placement& pl, std::vector<b2PolygonShape>& polys,
                            b2CircleShape& circle) const {
    // Keeps the sign, so a mirrored object stays mirrored when its scale is nearly 0.
    const auto clampScale = [](float s) { return std::fabs(s) < 1e-3f ? (s < 0 ? -1e-3f : 1e-3f) : s; };
    const float sx = clampScale(pl.sx), sy = clampScale(pl.sy);
    const float r = pl.deg * kDegToRad;
    const float cs = pl.deg == 0 ? 1.f : std::cos(r), sn = pl.deg == 0 ? 0.f : std::sin(r);
    // Scales, then rotates, then moves: (1,0) at scale 2, turned 90 degrees and placed at (5,0),
    // lands on (5,2).
    const auto place = [&](Vec2 v) {
        const float x = v.x * sx, y = v.y * sy;
        return b2Vec2(x * cs - y * sn + pl.x, x * sn + y * cs + pl.y);
    };

    switch (shape_) {
        case ColliderShape::Circle:
            circle.m_p = place(offset_);
            // A circle cannot become an ellipse, so the larger scale wins: radius 1 at scale 2 by
            // 3 becomes 3.
            circle.m_radius =
                std::max(kMinExtent, std::fabs(radius_) * std::max(std::fabs(sx), std::fabs(sy)));
            return 1;
        case ColliderShape::Box:
            polys.resize(1);
            polys[0].SetAsBox(std::max(kMinExtent, std::fabs(size_.x * sx) * 0.5f),
                              std::max(kMinExtent, std::fabs(size_.y * sy) * 0.5f), place(offset_), r);
            return 1;
        case ColliderShape::Polygon:
            break;
    }

    polys.resize(pieceSizes_.size());
    int count = 0;
    size_t at = 0;
    b2Vec2 v[b2_maxPolygonVertices];
    for (uint8_t n : pieceSizes_) {
        for (uint8_t i = 0; i < n; ++i)
            v[i] = place({pieceVerts_[at + i].x + offset_.x, pieceVerts_[at + i].y + offset_.y});
        // Moved on before the size checks, so a skipped piece does not shift where the next one
        // starts.
        at += n;
        float area = 0;
        bool apart = true;
        for (uint8_t i = 0; i < n; ++i) {
            const b2Vec2& a = v[i];
            const b2Vec2& b = v[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
            // Compares all pairs, not just neighbours, since scaling can squeeze opposite points
            // of a piece together.
            for (uint8_t j = i + 1; j < n && apart; ++j) apart = b2Distance(v[i], v[j]) > kMinPointGap;
        }
        // The absolute value is needed because mirroring on one axis reverses the winding. A
        // skipped piece does not raise count, so the kept shapes stay packed at the front for the
        // final resize.
        if (!apart || std::fabs(area) * 0.5f < kMinPieceArea) continue;  // too thin for Box2D
        polys[static_cast<size_t>(count++)].Set(v, n);
    }
    if (count == 0 && !pieceSizes_.empty()) {
        // Scaled down to nothing: keep a speck where it was, so that it still has a place.
        polys[0].SetAsBox(kMinExtent, kMinExtent, place(offset_), 0);
        count = 1;
    }
    polys.resize(static_cast<size_t>(count));
    return count;
}

}  // namespace engine
