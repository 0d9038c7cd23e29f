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
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const float* const minX = cellMinX_.data();
        const float* const minY = cellMinY_.data();
        const float* const maxX = cellMaxX_.data();
        const float* const maxY = cellMaxY_.data();
        for (const uint32_t cell : usedCells_) {
            const uint16_t here = cellLayers_[cell];
            const uint32_t c0 = cellStart_[cell], c1 = cellStart_[cell + 1];
            // A pair needs two items and one of them ours (a wall alone in its cells costs nothing).
            if (c1 - c0 < 2 || !(here & layersOurs_)) continue;
            // The cell's items run by layer: where each layer's run starts, and one past the last.
            uint32_t start[kLayers + 1];
            for (uint32_t l = 0, at = c0; l <= layerCount_; ++l) {
                while (at < c1 && cellItems_[at].layer < l) ++at;
                start[l] = at;
            }
            for (const LayerPair& lp : layerPairs_) {
                if ((here & lp.bits) != lp.bits) continue;
                const uint32_t a1 = start[lp.a + 1], b1 = start[lp.b + 1];
                for (uint32_t a = start[lp.a]; a < a1; ++a) {
                    const float ax0 = minX[a], ay0 = minY[a], ax1 = maxX[a], ay1 = maxY[a];
                    uint32_t b = lp.a == lp.b ? a + 1 : start[lp.b];
#if defined(__SSE2__)
                    // Four boxes at a time; the rest of the tests only where they overlap.
                    const __m128 zero = _mm_setzero_ps();
                    const __m128 vx0 = _mm_set1_ps(ax0), vy0 = _mm_set1_ps(ay0);
                    const __m128 vx1 = _mm_set1_ps(ax1), vy1 = _mm_set1_ps(ay1);
                    for (; b + 4 <= b1; b += 4) {
                        const __m128 gap =
                            _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(_mm_sub_ps(_mm_loadu_ps(minX + b), vx1), zero),
                                                _mm_cmpgt_ps(_mm_sub_ps(_mm_loadu_ps(minY + b), vy1), zero)),
                                      _mm_or_ps(_mm_cmpgt_ps(_mm_sub_ps(vx0, _mm_loadu_ps(maxX + b)), zero),
                                                _mm_cmpgt_ps(_mm_sub_ps(vy0, _mm_loadu_ps(maxY + b)), zero)));
                        for (unsigned hits = ~static_cast<unsigned>(_mm_movemask_ps(gap)) & 0xfu; hits;
                             hits &= hits - 1)
                            Report(cell, a, b + static_cast<uint32_t>(std::countr_zero(hits)), f);
                    }
#endif
                    for (; b < b1; ++b) {
                        // b2TestOverlap: no gap along either axis (a NaN gap is none); one branch,
                        // as which test fails is not predictable.
                        if (!((minX[b] - ax1 > 0) | (minY[b] - ay1 > 0) | (ax0 - maxX[b] > 0) |
                              (ay0 - maxY[b] > 0)))
                            Report(cell, a, b, f);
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
    // An entry as a cell lists it: a copy, so that the pair tests read the cell's items in a row
    // (its box in the cell*_ arrays, one per side, four compared at once).
    struct Item {
        const void* body;
        uint32_t index;
        uint16_t category, mask;
        uint8_t ours;
        uint8_t layer;  // dense
    };
    // Items a and b of `cell` have overlapping boxes: the pair is reported when the rest holds.
    template <typename F>
    void Report(uint32_t cell, uint32_t a, uint32_t b, F& f) const {
        const Item& ei = cellItems_[a];
        const Item& ej = cellItems_[b];
        if (!(ei.ours | ej.ours) || !(ei.category & ej.mask) || !(ej.category & ei.mask) ||
            ei.body == ej.body)
            return;
        // Only the cell holding the lower corner of the boxes' overlap reports the pair.
        const Span& si = spans_[ei.index];
        const Span& sj = spans_[ej.index];
        if (static_cast<uint32_t>(std::max(si.y0, sj.y0) * columns_ + std::max(si.x0, sj.x0)) != cell) return;
        f(ei.index, ej.index);
    }
    // The cells an entry's box touches, inclusive.
    struct Span {
        int x0, y0, x1, y1;
    };

    static uint32_t LayerOf(uint16_t category);
    int Column(float x) const;
    int Row(float y) const;

    float minX_, minY_, inv_;
    int columns_, rows_;
    std::vector<Entry> entries_;
    std::vector<Span> spans_;          // by entry
    std::vector<uint8_t> layerOf_;     // by entry: its dense layer
    std::vector<uint32_t> cellStart_;  // per cell, then one past the last: its items run by layer
    std::vector<uint32_t> usedCells_;  // the cells with items, in order
    std::vector<Item> cellItems_;
    // The placements of the entries in cells, ordered by layer: the first pass of the sort.
    struct Placement {
        uint32_t cell, entry;
    };
    std::vector<Placement> byLayer_;
    std::vector<float> cellMinX_, cellMinY_, cellMaxX_, cellMaxY_;  // by item
    std::vector<uint16_t> cellLayers_;                              // per cell: the dense layers it holds
    uint16_t layerMasks_[kLayers] = {};            // union of the masks of each layer's entries
    uint16_t layersPresent_ = 0, layersOurs_ = 0;  // layersOurs_: dense after Sort
    uint32_t layerCount_ = 0;
    std::vector<LayerPair> layerPairs_;
};

}  // namespace engine
