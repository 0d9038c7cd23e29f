#pragma once
// The broad phase of the colliders that code moves: a uniform grid over the
// play field, filled afresh each step, that lists the pairs of boxes which
// overlap, each pair once. Boxes outside the grid fall into its border cells,
// so nothing is lost, only tested against more neighbours.
//
// Each cell keeps its entries by layer, so a pair of layers whose masks never
// accept each other (bullets among bullets) costs nothing, and a cell without
// both layers of a pair is skipped at once.
//
// Engine-internal (Physics2D); it allocates only while it grows.

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class ContactGrid final {
  public:
    struct Entry {
        b2AABB box;
        uint16_t category = 0, mask = 0;
        // false: Box2D reports this entry's pairs with other Box2D entries itself.
        bool ours = false;
        // Entries of one body never meet.
        const void* body = nullptr;
    };

    // Square cells of `cell` world units covering [minX, maxX] x [minY, maxY].
    ContactGrid(float minX, float minY, float maxX, float maxY, float cell);

    void Clear();
    // Lists the entries by cell; ForEachPair then finds their pairs.
    void Sort();
    // Returns the entry's index.
    uint32_t Add(const Entry& e);
    size_t size() const { return entries_.size(); }

    // Calls f(i, j) once for every pair of entries whose boxes overlap, at least one of them
    // ours, of different bodies, whose layers accept each other.
    template <typename F>
    void ForEachPair(F&& f) {
        const uint32_t stride = layerCount_;
        for (uint32_t cell = 0, n = static_cast<uint32_t>(columns_ * rows_); cell < n; ++cell) {
            const uint16_t here = cellLayers_[cell];
            if (!(here & layersOurs_)) continue;
            const uint32_t* start = &cellStart_[cell * stride];
            for (const LayerPair& lp : layerPairs_) {
                if ((here & lp.bits) != lp.bits) continue;
                const Item* a = &cellItems_[start[lp.a]];
                const Item* const aEnd = &cellItems_[start[lp.a + 1]];
                const Item* const b0 = &cellItems_[start[lp.b]];
                const Item* const bEnd = &cellItems_[start[lp.b + 1]];
                for (; a < aEnd; ++a) {
                    const Item ei = *a;
                    for (const Item* b = lp.a == lp.b ? a + 1 : b0; b < bEnd; ++b) {
                        // One branch for all the tests: which of them fails is not predictable.
                        if (!(static_cast<unsigned>(ei.ours | b->ours) & ((ei.category & b->mask) != 0) &
                              ((b->category & ei.mask) != 0) & (ei.body != b->body) &
                              Overlap(ei.box, b->box)))
                            continue;
                        // Only the cell holding the lower corner of the boxes' overlap reports the pair.
                        const Span& si = spans_[ei.index];
                        const Span& sj = spans_[b->index];
                        if (static_cast<uint32_t>(std::max(si.y0, sj.y0) * columns_ +
                                                  std::max(si.x0, sj.x0)) != cell)
                            continue;
                        f(ei.index, b->index);
                    }
                }
            }
        }
    }

  private:
    static constexpr uint32_t kLayers = 16;
    struct LayerPair {
        uint32_t a, b;  // dense layer indices, a <= b
        uint16_t bits;  // both, as in cellLayers_
    };
    // An entry as a cell lists it: a copy, so that the pair tests read the cell's items in a row.
    struct Item {
        b2AABB box;
        const void* body;
        uint32_t index;
        uint16_t category, mask;
        uint8_t ours;
    };
    // The cells an entry's box touches, inclusive.
    struct Span {
        int x0, y0, x1, y1;
    };

    static uint32_t LayerOf(uint16_t category);
    // b2TestOverlap without branches.
    static unsigned Overlap(const b2AABB& a, const b2AABB& b) {
        return static_cast<unsigned>(!(b.lowerBound.x - a.upperBound.x > 0)) &
               static_cast<unsigned>(!(b.lowerBound.y - a.upperBound.y > 0)) &
               static_cast<unsigned>(!(a.lowerBound.x - b.upperBound.x > 0)) &
               static_cast<unsigned>(!(a.lowerBound.y - b.upperBound.y > 0));
    }
    int Column(float x) const;
    int Row(float y) const;

    float minX_, minY_, inv_;
    int columns_, rows_;
    std::vector<Entry> entries_;
    std::vector<Span> spans_;          // by entry
    std::vector<uint8_t> layerOf_;     // by entry: its dense layer
    std::vector<uint32_t> cellStart_;  // per cell and dense layer, then one past the last
    std::vector<Item> cellItems_;
    std::vector<uint16_t> cellLayers_;             // per cell: the dense layers it holds
    uint16_t layerMasks_[kLayers] = {};            // union of the masks of each layer's entries
    uint16_t layersPresent_ = 0, layersOurs_ = 0;  // layersOurs_: dense after Sort
    uint32_t layerCount_ = 0;
    std::vector<LayerPair> layerPairs_;
};

}  // namespace engine
