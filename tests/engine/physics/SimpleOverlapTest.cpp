#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <gtest/gtest.h>

#include "engine/physics/OwnShapes.h"

using engine::OwnShapes;
using engine::SimpleOverlap;

namespace {

// A simple shape: a circle of radius half.x, or an upright box of half extents `half`.
struct Piece {
    bool circle;
    b2Vec2 half;
};

Piece Circle(float r) {
    return {true, {r, r}};
}
Piece Box(float hx, float hy) {
    return {false, {hx, hy}};
}

// The piece as the own pass holds it, its frame at `at`.
OwnShapes Slot(const Piece& p, b2Vec2 at) {
    OwnShapes s;
    s.count = 1;
    s.isCircle = p.circle;
    s.uprightBox = !p.circle;
    if (p.circle) {
        s.circle.m_radius = p.half.x;
    } else {
        s.polys.resize(1);
        s.polys[0].SetAsBox(p.half.x, p.half.y);
    }
    s.Shaped();
    s.Place(at.x, at.y, 0);
    return s;
}

// Where a piece's core (the box without Box2D's skin of polygon radius; a circle's centre) is
// nearest a point far off in direction `u` (each component -1, 0 or +1 in sign).
b2Vec2 Toward(const Piece& p, b2Vec2 u) {
    if (p.circle) return {0, 0};
    const auto side = [](float h, float d) { return d > 0 ? h : d < 0 ? -h : 0.f; };
    return {side(p.half.x, u.x), side(p.half.y, u.y)};
}

// Along an axis, or on a slant (3-4-5) from a corner.
const b2Vec2 kRight(1, 0), kLeft(-1, 0), kUp(0, 1), kSlant(0.6f, 0.8f);

struct Row {
    const char* name;
    Piece a, b;
    b2Vec2 direction;  // from a to b
    // The cores' distance beyond the sum of the radii (which is touching), in b2_epsilon.
    float beyond;
    bool overlap;  // Box2D's verdict: within its margin of 10 b2_epsilon
};

// Box2D's b2TestOverlap counts two shapes as overlapping while the distance between them, radii
// taken off, is under 10 b2_epsilon; the own pass's simple test must give its verdict at that
// edge too, for circles, boxes and both, either way round.
TEST(SimpleOverlap, GivesBox2DsVerdictAtTheEdgeOfItsMargin) {
    const Row rows[] = {
        {"circles touching", Circle(0.125f), Circle(0.125f), kRight, 0, true},
        {"circles just inside the margin", Circle(0.125f), Circle(0.125f), kRight, 5, true},
        {"circles just outside the margin", Circle(0.125f), Circle(0.125f), kRight, 15, false},
        {"circles of two sizes on a slant, inside", Circle(0.25f), Circle(0.0625f), kSlant, 5, true},
        {"circles of two sizes on a slant, outside", Circle(0.25f), Circle(0.0625f), kSlant, 15, false},

        {"boxes touching side by side", Box(0.25f, 0.125f), Box(0.125f, 0.25f), kRight, 0, true},
        {"boxes side by side, inside", Box(0.25f, 0.125f), Box(0.125f, 0.25f), kRight, 5, true},
        {"boxes side by side, outside", Box(0.25f, 0.125f), Box(0.125f, 0.25f), kRight, 15, false},
        {"boxes one above the other, inside", Box(0.25f, 0.125f), Box(0.125f, 0.25f), kUp, 5, true},
        {"boxes one above the other, outside", Box(0.25f, 0.125f), Box(0.125f, 0.25f), kUp, 15, false},
        {"boxes corner to corner, inside", Box(0.25f, 0.125f), Box(0.125f, 0.0625f), kSlant, 5, true},
        {"boxes corner to corner, outside", Box(0.25f, 0.125f), Box(0.125f, 0.0625f), kSlant, 15, false},

        {"circle touching a box's side", Box(0.25f, 0.125f), Circle(0.125f), kRight, 0, true},
        {"circle at a box's side, inside", Box(0.25f, 0.125f), Circle(0.125f), kRight, 5, true},
        {"circle at a box's side, outside", Box(0.25f, 0.125f), Circle(0.125f), kRight, 15, false},
        {"circle off a box's corner, inside", Box(0.25f, 0.125f), Circle(0.125f), kSlant, 5, true},
        {"circle off a box's corner, outside", Box(0.25f, 0.125f), Circle(0.125f), kSlant, 15, false},
        {"box at a circle's left, inside", Circle(0.125f), Box(0.125f, 0.25f), kLeft, 5, true},
        {"box at a circle's left, outside", Circle(0.125f), Box(0.125f, 0.25f), kLeft, 15, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const OwnShapes a = Slot(row.a, {0, 0});
        // Placed with the cores this far apart where they are nearest.
        const OwnShapes probe = Slot(row.b, {0, 0});
        const float distance = a.Shape(0)->m_radius + probe.Shape(0)->m_radius + row.beyond * b2_epsilon;
        const b2Vec2 u = row.direction;
        const b2Vec2 at = Toward(row.a, u) + distance * u - Toward(row.b, -u);
        const OwnShapes b = Slot(row.b, at);

        EXPECT_EQ(b2TestOverlap(a.Shape(0), 0, b.Shape(0), 0, a.xf, b.xf), row.overlap) << "Box2D";
        EXPECT_EQ(SimpleOverlap(a.core, b.core), row.overlap ? 1 : 0);
        EXPECT_EQ(SimpleOverlap(b.core, a.core), row.overlap ? 1 : 0) << "either way round";
    }
}

}  // namespace
