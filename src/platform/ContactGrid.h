#pragma once
// The broad phase of the colliders that code moves: a uniform grid over the
// play field, filled afresh each step, that lists the pairs of boxes which
// overlap, each pair once. Boxes outside the grid fall into its border cells,
// so nothing is lost, only tested against more neighbours.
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
    // Returns the entry's index.
    uint32_t Add(const Entry& e);
    size_t size() const { return entries_.size(); }

    // Calls f(i, j) once for every pair of entries whose boxes overlap, at least one of them
    // ours, of different bodies, whose layers accept each other.
    template <typename F>
    void ForEachPair(F&& f) {
        Sort();
        for (uint32_t cell = 0, n = static_cast<uint32_t>(columns_ * rows_); cell < n; ++cell) {
            for (const LayerPair& lp : layerPairs_) {
                const uint32_t a0 = cellStart_[cell * kLayers + lp.a],
                               a1 = cellStart_[cell * kLayers + lp.a + 1];
                const uint32_t b0 = cellStart_[cell * kLayers + lp.b],
                               b1 = cellStart_[cell * kLayers + lp.b + 1];
                for (uint32_t a = a0; a < a1; ++a) {
                    const uint32_t i = cellItems_[a];
                    const Entry& ei = entries_[i];
                    for (uint32_t b = lp.a == lp.b ? a + 1 : b0; b < b1; ++b) {
                        const uint32_t j = cellItems_[b];
                        const Entry& ej = entries_[j];
                        if (!(ei.ours || ej.ours) || !(ei.category & ej.mask) || !(ej.category & ei.mask) ||
                            ei.body == ej.body || !b2TestOverlap(ei.box, ej.box))
                            continue;
                        // Only the cell holding the lower corner of the boxes' overlap reports the pair.
                        if (CellOf(std::max(ei.box.lowerBound.x, ej.box.lowerBound.x),
                                   std::max(ei.box.lowerBound.y, ej.box.lowerBound.y)) != cell)
                            continue;
                        f(i, j);
                    }
                }
            }
        }
    }

  private:
    static constexpr uint32_t kLayers = 16;
    struct LayerPair {
        uint32_t a, b;  // a <= b
    };

    static uint32_t LayerOf(uint16_t category);
    int Column(float x) const;
    int Row(float y) const;
    uint32_t CellOf(float x, float y) const { return static_cast<uint32_t>(Row(y) * columns_ + Column(x)); }
    // Lists each entry in every cell its box touches, by cell and layer; finds the layer pairs
    // that can meet.
    void Sort();

    float minX_, minY_, inv_;
    int columns_, rows_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> cellStart_;  // per cell and layer, then one past the last
    std::vector<uint32_t> cellItems_;
    uint16_t layerMasks_[kLayers] = {};  // union of the masks of each layer's entries
    uint16_t layersPresent_ = 0, layersOurs_ = 0;
    std::vector<LayerPair> layerPairs_;
};

}  // namespace engine
