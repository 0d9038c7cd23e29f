#pragma once
// The broad phase of the colliders that code moves: a uniform grid over the
// play field, filled afresh each step, that lists the pairs of boxes which
// overlap, each pair once.
//
// A box no larger than a cell sits in the one cell holding its lower corner,
// so a box it overlaps sits in that cell or one of the eight around it: each
// cell is tested against itself and the four neighbours ahead of it (right,
// and the three above), which meets every such pair once. Larger boxes (walls,
// a big body) are kept apart and tested against the cells they
// cover, and against each other. Boxes outside the grid fall into its border
// cells, so nothing is lost, only tested against more neighbours.
//
// Each cell keeps its entries by layer, so a pair of layers whose masks never
// accept each other (shots among shots) costs nothing, and a cell without
// both layers of a pair is skipped at once.
//
// Engine-internal (OwnContactPass owns one); it allocates only while it grows.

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

    // Square cells of `cell` world units covering [minX, maxX] x [minY, maxY]; pairs are ranked
    // as a sweep over cells of `orderCell` would find them.
    ContactGrid(float minX, float minY, float maxX, float maxY, float cell, float orderCell);

    void Clear();
    // Lists the entries by cell; ForEachPair then finds their pairs.
    void Sort();
    // Returns the entry's index.
    uint32_t Add(const Entry& e) {
        const uint32_t layer = LayerOf(e.category);
        layerMasks_[layer] |= e.mask;
        layersPresent_ |= static_cast<uint16_t>(1u << layer);
        if (e.ours) layersOurs_ |= static_cast<uint16_t>(1u << layer);
        entries_.push_back(e);
        layerOf_.push_back(static_cast<uint8_t>(layer));
        return static_cast<uint32_t>(entries_.size() - 1);
    }
    size_t size() const { return entries_.size(); }

    // Calls f(i, j, rank) once for every pair of entries whose boxes overlap, at least one of them
    // ours, of different bodies, whose layers accept each other; i is of the lower layer, or the
    // lower entry of one layer. Pairs come in no set order: ordered by rank, then i, then j, they
    // run as a sweep over the cells would find them (by the cell holding the lower corner of
    // their overlap, then by pair of layers, then by entry).
    template <typename F>
    void ForEachPair(F&& f) {
        for (const uint32_t cell : usedCells_) {
            const uint16_t here = cellLayers_[cell];
            if (!(here & layersNear_)) continue;
            const uint32_t columns = static_cast<uint32_t>(cells_.columns);
            const uint32_t x = cell % columns, y = cell / columns;
            // The neighbours ahead: right, above left, above, above right.
            uint32_t near[4];
            uint32_t nearCount = 0;
            const bool right = x + 1 < columns;
            if (right) near[nearCount++] = cell + 1;
            if (y + 1 < static_cast<uint32_t>(cells_.rows)) {
                const uint32_t up = cell + columns;
                if (x > 0) near[nearCount++] = up - 1;
                near[nearCount++] = up;
                if (right) near[nearCount++] = up + 1;
            }
            // Each layer here against its partners here and in the cells ahead.
            for (uint32_t hs = here & layersNear_; hs; hs &= hs - 1) {
                const uint32_t la = static_cast<uint32_t>(std::countr_zero(hs));
                const uint32_t partners = partners_[la];
                const Range ra = Bucket(cell, la);
                for (uint32_t m = here & partners & ~((1u << la) - 1); m; m &= m - 1) {
                    const uint32_t lb = static_cast<uint32_t>(std::countr_zero(m));
                    const uint32_t k = static_cast<uint32_t>(PairIndex(la, lb));
                    if (lb == la)
                        TestWithin(ra, k, f);
                    else
                        TestBuckets<false>(ra, Bucket(cell, lb), k, f);
                }
                for (uint32_t n = 0; n < nearCount; ++n) {
                    for (uint32_t m = cellLayers_[near[n]] & partners; m; m &= m - 1) {
                        const uint32_t lb = static_cast<uint32_t>(std::countr_zero(m));
                        const uint32_t k = static_cast<uint32_t>(PairIndex(la, lb));
                        const Range rb = Bucket(near[n], lb);
                        if (la < lb)
                            TestBuckets<false>(ra, rb, k, f);
                        else if (la > lb)
                            TestBuckets<false>(rb, ra, k, f);
                        else
                            TestBuckets<true>(ra, rb, k, f);
                    }
                }
            }
        }
        // The large boxes, against the cells they cover and one more left and below (a small box
        // reaches at most one cell beyond its own), then against each other.
        for (size_t p = 0; p < large_.size(); ++p) {
            const Large& g = large_[p];
            const uint32_t l = layerOf_[g.entry];
            for (uint32_t k = 0; k < layerPairs_.size(); ++k) {
                const LayerPair& lp = layerPairs_[k];
                if (lp.a != l && lp.b != l) continue;
                const uint32_t ol = lp.a == l ? lp.b : lp.a;
                for (int cy = std::max(0, g.y0 - 1); cy <= g.y1; ++cy) {
                    for (int cx = std::max(0, g.x0 - 1); cx <= g.x1; ++cx) {
                        const uint32_t cell = static_cast<uint32_t>(cy * cells_.columns + cx);
                        if (cellLayers_[cell] & (1u << ol)) TestLarge(g.entry, l, Bucket(cell, ol), k, f);
                    }
                }
            }
            for (size_t q = p + 1; q < large_.size(); ++q) {
                const uint32_t i = g.entry, j = large_[q].entry;
                const uint32_t li = layerOf_[i], lj = layerOf_[j];
                const int32_t k = PairIndex(li, lj);
                const Entry& ei = entries_[i];
                const Entry& ej = entries_[j];
                if (k < 0 || !Overlap(ei.box, ej.box) || !Meet(ei, ej)) continue;
                ReportInOrder(i, li, ei.box.lowerBound, j, lj, ej.box.lowerBound, static_cast<uint32_t>(k),
                              f);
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
    };
    struct Range {
        uint32_t begin, end;
    };
    // A box larger than a cell: its entry and the cells it covers, inclusive.
    struct Large {
        uint32_t entry;
        int x0, y0, x1, y1;
    };

    Range Bucket(uint32_t cell, uint32_t layer) const {
        const uint32_t b = cell * kLayers + layer;
        return {bucketStart_[b], bucketEnd_[b]};
    }
    int32_t PairIndex(uint32_t a, uint32_t b) const {
        return pairIndex_[std::min(a, b) * kLayers + std::max(a, b)];
    }
    b2AABB ItemBox(uint32_t item) const {
        return {{cellMinX_[item], cellMinY_[item]}, {cellMaxX_[item], cellMaxY_[item]}};
    }
    // b2TestOverlap: no gap along either axis (a NaN gap is none).
    static bool Overlap(const b2AABB& p, const b2AABB& q) {
        return !((q.lowerBound.x - p.upperBound.x > 0) | (q.lowerBound.y - p.upperBound.y > 0) |
                 (p.lowerBound.x - q.upperBound.x > 0) | (p.lowerBound.y - q.upperBound.y > 0));
    }

    // Every item of `as` against every item of `bs`; one branch per four, as which test fails is
    // not predictable.
    // `same`: both of one layer, in different cells.
    template <bool same, typename F>
    void TestBuckets(Range as, Range bs, uint32_t k, F& f) const {
        // The longer run inside, four at a time.
        if (bs.end - bs.begin >= as.end - as.begin)
            for (uint32_t a = as.begin; a < as.end; ++a) TestOne<same, false>(a, bs.begin, bs.end, k, f);
        else
            for (uint32_t b = bs.begin; b < bs.end; ++b) TestOne<same, true>(b, as.begin, as.end, k, f);
    }
    // Every pair of items within one bucket: by entry already.
    template <typename F>
    void TestWithin(Range r, uint32_t k, F& f) const {
        for (uint32_t a = r.begin; a + 1 < r.end; ++a) TestOne<false, false>(a, a + 1, r.end, k, f);
    }
    // Item a against items [b, b1); `flip`: a is the pair's second.
    template <bool same, bool flip, typename F>
    void TestOne(uint32_t a, uint32_t b, uint32_t b1, uint32_t k, F& f) const {
#if defined(__SSE2__)
        const float* const minX = cellMinX_.data();
        const float* const minY = cellMinY_.data();
        const float* const maxX = cellMaxX_.data();
        const float* const maxY = cellMaxY_.data();
        const float ax0 = minX[a], ay0 = minY[a], ax1 = maxX[a], ay1 = maxY[a];
        const __m128 zero = _mm_setzero_ps();
        const __m128 vx0 = _mm_set1_ps(ax0), vy0 = _mm_set1_ps(ay0);
        const __m128 vx1 = _mm_set1_ps(ax1), vy1 = _mm_set1_ps(ay1);
        for (; b + 4 <= b1; b += 4) {
            const __m128 gap =
                _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(_mm_sub_ps(_mm_loadu_ps(minX + b), vx1), zero),
                                    _mm_cmpgt_ps(_mm_sub_ps(_mm_loadu_ps(minY + b), vy1), zero)),
                          _mm_or_ps(_mm_cmpgt_ps(_mm_sub_ps(vx0, _mm_loadu_ps(maxX + b)), zero),
                                    _mm_cmpgt_ps(_mm_sub_ps(vy0, _mm_loadu_ps(maxY + b)), zero)));
            for (unsigned hits = ~static_cast<unsigned>(_mm_movemask_ps(gap)) & 0xfu; hits; hits &= hits - 1)
                Hit<same, flip>(a, b + static_cast<uint32_t>(std::countr_zero(hits)), k, f);
        }
#endif
        const b2AABB box = ItemBox(a);
        for (; b < b1; ++b)
            if (Overlap(box, ItemBox(b))) Hit<same, flip>(a, b, k, f);
    }
    // A large entry of dense layer `l` against the items of a bucket.
    template <typename F>
    void TestLarge(uint32_t entry, uint32_t l, Range bs, uint32_t k, F& f) const {
        const Entry& e = entries_[entry];
        for (uint32_t b = bs.begin; b < bs.end; ++b) {
            const Item& it = cellItems_[b];
            const b2AABB box = ItemBox(b);
            if (!Overlap(e.box, box) || !Meet(e, it)) continue;
            ReportInOrder(entry, l, e.box.lowerBound, it.index, layerOf_[it.index], box.lowerBound, k, f);
        }
    }
    template <bool same, bool flip, typename F>
    void Hit(uint32_t a, uint32_t b, uint32_t k, F& f) const {
        if constexpr (flip)
            ReportItems<same>(b, a, k, f);
        else
            ReportItems<same>(a, b, k, f);
    }
    // Items a and b (a of the pair's first layer; with `same`, of one layer in any order) have
    // overlapping boxes: the pair is reported when the rest holds.
    template <bool same, typename F>
    void ReportItems(uint32_t a, uint32_t b, uint32_t k, F& f) const {
        const Item& ei = cellItems_[a];
        const Item& ej = cellItems_[b];
        if (!Meet(ei, ej)) return;
        const b2Vec2 pa(cellMinX_[a], cellMinY_[a]), pb(cellMinX_[b], cellMinY_[b]);
        if (!same || ei.index < ej.index)
            Report(ei.index, ej.index, k, pa, pb, f);
        else
            Report(ej.index, ei.index, k, pb, pa, f);
    }
    // Two entries or items whose boxes overlap make a pair: at least one ours, their layers
    // accepting each other, of different bodies.
    template <typename A, typename B>
    static bool Meet(const A& a, const B& b) {
        return (a.ours | b.ours) && (a.category & b.mask) && (b.category & a.mask) && a.body != b.body;
    }
    // Entries i (dense layer li, lower corner p) and j overlap: reported with the lower layer
    // first, or the lower entry of one layer.
    template <typename F>
    void ReportInOrder(uint32_t i, uint32_t li, b2Vec2 p, uint32_t j, uint32_t lj, b2Vec2 q, uint32_t k,
                       F& f) const {
        if (li < lj || (li == lj && i < j))
            Report(i, j, k, p, q, f);
        else
            Report(j, i, k, q, p, f);
    }
    // Entries i and j overlap, with lower corners p and q.
    template <typename F>
    void Report(uint32_t i, uint32_t j, uint32_t k, b2Vec2 p, b2Vec2 q, F& f) const {
        // Ranked by the cell holding the lower corner of the overlap: the larger of the two boxes'
        // lower cells (the cell of a larger coordinate is never lower; a NaN corner, in the border
        // cell, counts as the lowest).
        const auto upper = [](float u, float v) { return u >= v || v != v ? u : v; };
        const uint32_t cell = static_cast<uint32_t>(order_.Row(upper(p.y, q.y)) * order_.columns +
                                                    order_.Column(upper(p.x, q.x)));
        f(i, j, cell * kLayers * kLayers + k);
    }

    static uint32_t LayerOf(uint16_t category) {
        return category ? static_cast<uint32_t>(std::countr_zero(category)) : 0;
    }
    // Square cells over the area.
    struct Cells {
        Cells(float minX, float minY, float maxX, float maxY, float cell);
        // The cell column and row of a coordinate; NaN and far-off ones land in the border cells.
        int Column(float x) const {
            const float c = (x - minX) * inv;
            return static_cast<int>(std::min(c >= 0 ? c : 0.f, lastColumn));
        }
        int Row(float y) const {
            const float r = (y - minY) * inv;
            return static_cast<int>(std::min(r >= 0 ? r : 0.f, lastRow));
        }
        float minX, minY, size, inv;
        int columns, rows;
        float lastColumn, lastRow;
    };

    Cells cells_, order_;
    std::vector<Entry> entries_;
    std::vector<uint8_t> layerOf_;  // by entry: its layer, dense after Sort
    std::vector<uint32_t> cellOf_;  // by entry: its cell (small boxes)
    // Per cell and dense layer (cell * kLayers + layer), read only where cellLayers_ has the layer:
    // where its items start, and one past the last.
    std::vector<uint32_t> bucketStart_, bucketEnd_;
    std::vector<uint32_t> usedCells_;  // the cells with items, as first found
    std::vector<Item> cellItems_;
    std::vector<float> cellMinX_, cellMinY_, cellMaxX_, cellMaxY_;  // by item
    std::vector<uint16_t> cellLayers_;                              // per cell: the dense layers it holds
    std::vector<Large> large_;                                      // in entry order
    uint16_t layerMasks_[kLayers] = {};  // union of the masks of each layer's entries
    uint16_t layersPresent_ = 0, layersOurs_ = 0;
    uint16_t layersNear_ = 0;          // dense layers in some pair
    uint16_t partners_[kLayers] = {};  // by dense layer: the dense layers it pairs with
    std::vector<LayerPair> layerPairs_;
    int32_t pairIndex_[kLayers * kLayers];  // by dense layers (lower first): index in layerPairs_, or -1
};

}  // namespace engine
