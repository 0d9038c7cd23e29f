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
        const uint32_t layers = std::max<uint32_t>(1, layerCount_);
        for (const uint32_t cell : usedCells_) {
            const uint16_t here = cellLayers_[cell];
            // The cell's items run by layer: bucket cell * layers + l holds layer l's, and ends
            // where the next one starts.
            const uint32_t* const end = &bucketEnd_[cell * layers];
            const uint32_t c0 = cell == 0 ? 0 : end[-1], c1 = end[layers - 1];
            // A pair needs two items and one of them ours (a wall alone in its cells costs nothing).
            if (c1 - c0 < 2 || !(here & layersOurs_)) continue;
            for (const LayerPair& lp : layerPairs_) {
                if ((here & lp.bits) != lp.bits) continue;
                const uint32_t a0 = lp.a == 0 ? c0 : end[lp.a - 1], a1 = end[lp.a];
                const uint32_t b0 = lp.b == 0 ? c0 : end[lp.b - 1], b1 = end[lp.b];
                for (uint32_t a = a0; a < a1; ++a) {
                    const float ax0 = minX[a], ay0 = minY[a], ax1 = maxX[a], ay1 = maxY[a];
                    uint32_t b = lp.a == lp.b ? a + 1 : b0;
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
        // Only the cell holding the lower corner of the boxes' overlap reports the pair. The cell
        // of a larger coordinate is never lower, so that corner's cell is the larger of the two
        // boxes' lower cells (a NaN corner, in the border cell, counts as the lowest).
        const auto upper = [](float p, float q) { return p >= q || q != q ? p : q; };
        const int x = Column(upper(cellMinX_[a], cellMinX_[b]));
        const int y = Row(upper(cellMinY_[a], cellMinY_[b]));
        if (static_cast<uint32_t>(y * columns_ + x) != cell) return;
        f(ei.index, ej.index);
    }
    // The cells an entry's box touches, inclusive.
    struct Span {
        int x0, y0, x1, y1;
    };

    static uint32_t LayerOf(uint16_t category);
    // The cell column and row of a coordinate; NaN and far-off ones land in the border cells.
    int Column(float x) const {
        const float c = (x - minX_) * inv_;
        return static_cast<int>(std::min(c >= 0 ? c : 0.f, lastColumn_));
    }
    int Row(float y) const {
        const float r = (y - minY_) * inv_;
        return static_cast<int>(std::min(r >= 0 ? r : 0.f, lastRow_));
    }

    float minX_, minY_, inv_;
    int columns_, rows_;
    float lastColumn_, lastRow_;
    std::vector<Entry> entries_;
    std::vector<Span> spans_;       // by entry
    std::vector<uint8_t> layerOf_;  // by entry: its dense layer
    // Per cell and dense layer (cell * layers + layer): one past the bucket's last item.
    std::vector<uint32_t> bucketEnd_;
    std::vector<uint32_t> usedCells_;  // the cells with items, in order
    std::vector<Item> cellItems_;
    std::vector<float> cellMinX_, cellMinY_, cellMaxX_, cellMaxY_;  // by item
    std::vector<uint16_t> cellLayers_;                              // per cell: the dense layers it holds
    uint16_t layerMasks_[kLayers] = {};            // union of the masks of each layer's entries
    uint16_t layersPresent_ = 0, layersOurs_ = 0;  // layersOurs_: dense after Sort
    uint32_t layerCount_ = 0;
    std::vector<LayerPair> layerPairs_;
};

}  // namespace engine
