#pragma once
// The own contact pass: once per step, the contacts of the colliders that code moves (the own
// pass's, see OwnShapes) with each other and with Box2D's colliders. One broad phase over both
// (a uniform grid, ContactGrid), the simple exact test where it applies (SimpleOverlap), Box2D's
// general test (b2TestOverlap) for the other pairs, and the pair set that tells which pairs began.
// A pair of two Box2D colliders is left to Box2D.
//
// Engine-internal (Physics2D owns one). It owns the grid, the copies of the shapes the grid was
// filled with, the pair set and the pairs of the pass; it reads the own slots (owned by the
// bodies) and Box2D's colliders. A pass is two calls before Box2D's step, in this order:
//   FillGrid    copies the slots' boxes and cores and the Box2D colliders' boxes into the grid;
//   FindBegins  tests the pairs whose boxes overlap and queues those that began to the
//               delivery, in the grid's sweep order.
// Neither the slots nor Box2D's bodies may change between the two.

#include <box2d/b2_math.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/ContactGrid.h"
#include "engine/physics/OwnShapes.h"
#include "engine/physics/PairSet.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Collider2D;
class ContactDelivery;

class OwnContactPass final {
  public:
    OwnContactPass(const ContactGridSettings& settings, const OwnSlots& own);

    // `registered`: how many colliders are registered (Collider2D::regIndex_ below it);
    // `boxColliders`: those with Box2D fixtures.
    void FillGrid(size_t registered, std::span<Collider2D* const> boxColliders);
    void FindBegins(ContactDelivery& delivery);

  private:
    // A pair of a pass: the grid's rank above its first entry, in one number that sorts as the two
    // do, and its second entry.
    struct Begin {
        uint64_t rankAndFirst;
        uint32_t second;
    };
    // By grid entry: the exact-test data and the collider's contact id, read together.
    struct GridShape {
        SimpleCore core;
        uint32_t id;
        bool trigger;
        Collider2D* collider;
    };

    static SimpleCore CoreOf(const Collider2D* c, const b2Transform& xf);
    bool Touching(uint32_t i, uint32_t j) const;

    const OwnSlots& own_;
    ContactGrid grid_;
    std::vector<GridShape> gridShapes_;
    std::vector<uint32_t> gridSource_;  // by registered collider: where its grid entry comes from
    PairSet pairs_;                     // the pairs overlapping, by the last pass that found them
    // The pairs of the pass whose boxes overlap, and of those the ones that begin.
    std::vector<Begin> candidates_, begins_;
};

}  // namespace engine
