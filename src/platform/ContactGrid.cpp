/*
 * Buckets boxes by grid cell and collision layer, so that overlap tests can stay within a cell.
 * The data expects Clear, then an Add for each box, then one Sort: Add notes a box's layer and
 * cell range, and Sort turns these into runs of items per cell. Sort rewrites layerOf_ and
 * layersOurs_ from raw to dense layer numbers in place, so another Sort needs a Clear and fresh
 * Adds before it.
 */
#include "platform/ContactGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace engine {

ContactGrid::ContactGrid(float minX, float minY, float maxX, float maxY, float cell)
    : minX_(minX), minY_(minY), inv_(1 / cell) {
    // Rounded up so that a partial last cell still counts: a width of 10.5 with cells of 2 gives
    // 5.25 and so 6 columns. An empty or reversed range still gets one.
    columns_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) * inv_)));
    rows_ = std::max(1, static_cast<int>(std::ceil((maxY - minY) * inv_)));
    cellLayers_.assign(static_cast<size_t>(columns_ * rows_), 0);
    layerPairs_.reserve(kLayers * kLayers);
}

void ContactGrid::Clear() {
    entries_.clear();
    spans_.clear();
    layerOf_.clear();
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), uint16_t{0});
    layersPresent_ = layersOurs_ = 0;
}

// The lowest set bit names the layer, so 0x0006 goes to layer 1. Zero is caught because
// countr_zero would return 16, one past the last layer.
uint32_t ContactGrid::LayerOf(uint16_t category) {
    return category ? static_cast<uint32_t>(std::countr_zero(category)) : 0;
}

uint32_t ContactGrid::Add(const Entry& e) {
    const uint32_t layer = LayerOf(e.category);
    // The union may accept more than a single entry does: it can rule out a pair of layers, but
    // not confirm a pair of entries.
    layerMasks_[layer] |= e.mask;
    layersPresent_ |= static_cast<uint16_t>(1u << layer);
    if (e.ours) layersOurs_ |= static_cast<uint16_t>(1u << layer);
    entries_.push_back(e);
    spans_.push_back({Column(e.box.lowerBound.x), Row(e.box.lowerBound.y), Column(e.box.upperBound.x),
                      Row(e.box.upperBound.y)});
    layerOf_.push_back(static_cast<uint8_t>(layer));
    return static_cast<uint32_t>(entries_.size() - 1);
}

int ContactGrid::Column(float x) const {
    const float c = (x - minX_) * inv_;
    // NaN and far-off boxes land in the border cells.
    if (!(c >= 0)) return 0;
    // Capped as a float first, since converting a float beyond int's range is undefined.
    return std::min(columns_ - 1, static_cast<int>(std::min(c, 1e6f)));
}

int ContactGrid::Row(float y) const {
    const float r = (y - minY_) * inv_;
    if (!(r >= 0)) return 0;
    return std::min(rows_ - 1, static_cast<int>(std::min(r, 1e6f)));
}

void ContactGrid::Sort() {
    // The layers present, numbered densely.
    uint8_t dense[kLayers] = {};
    layerCount_ = 0;
    uint16_t oursDense = 0;
    for (uint32_t l = 0; l < kLayers; ++l) {
        if (!(layersPresent_ & (1u << l))) continue;
        if (layersOurs_ & (1u << l)) oursDense |= static_cast<uint16_t>(1u << layerCount_);
        // With layers 1, 4 and 9 present, they become 0, 1 and 2.
        dense[l] = static_cast<uint8_t>(layerCount_++);
    }
    layerPairs_.clear();
    for (uint32_t a = 0; a < kLayers; ++a) {
        for (uint32_t b = a; b < kLayers; ++b) {
            const uint32_t both = (1u << a) | (1u << b);
            if ((layersPresent_ & both) != both || !(layersOurs_ & both)) continue;
            if ((layerMasks_[a] & (1u << b)) && (layerMasks_[b] & (1u << a)))
                layerPairs_.push_back(
                    {dense[a], dense[b], static_cast<uint16_t>((1u << dense[a]) | (1u << dense[b]))});
        }
    }
    layersOurs_ = oursDense;
    for (uint8_t& l : layerOf_) l = dense[l];

    // A radix sort of the placements (entry, cell) by cell, then layer, then entry: by layer into
    // byLayer_, then by cell, each pass stable. Its cost follows the entries, not the grid's size.
    const size_t cells = static_cast<size_t>(columns_ * rows_);
    uint32_t layerStart[kLayers + 1] = {};
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Span& s = spans_[i];
        layerStart[layerOf_[i] + 1] += static_cast<uint32_t>((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1));
    }
    for (uint32_t l = 1; l <= kLayers; ++l) layerStart[l] += layerStart[l - 1];
    byLayer_.resize(layerStart[kLayers]);
    cellStart_.assign(cells + 1, 0);
    std::fill(cellLayers_.begin(), cellLayers_.end(), uint16_t{0});
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Span& s = spans_[i];
        const uint32_t layer = layerOf_[i];
        for (int y = s.y0; y <= s.y1; ++y) {
            for (int x = s.x0; x <= s.x1; ++x) {
                const uint32_t cell = static_cast<uint32_t>(y * columns_ + x);
                // layerStart[layer] is the next free slot in that layer's run. Taking entries in
                // index order is what makes this pass stable.
                byLayer_[layerStart[layer]++] = {cell, i};
                ++cellStart_[cell + 1];
                cellLayers_[cell] |= static_cast<uint16_t>(1u << layer);
            }
        }
    }
    usedCells_.clear();
    for (size_t c = 0; c < cells; ++c) {
        // Tested before the sum below, while cellStart_[c + 1] still holds this cell's own count.
        if (cellStart_[c + 1] != 0) usedCells_.push_back(static_cast<uint32_t>(c));
        cellStart_[c + 1] += cellStart_[c];
    }
    const size_t placed = byLayer_.size();
    cellItems_.resize(placed);
    cellMinX_.resize(placed);
    cellMinY_.resize(placed);
    cellMaxX_.resize(placed);
    cellMaxY_.resize(placed);
    // Each cell's start runs ahead while placing; shifted back afterwards.
    for (const Placement& p : byLayer_) {
        const Entry& e = entries_[p.entry];
        const uint32_t at = cellStart_[p.cell]++;
        cellItems_[at] = {e.body,           p.entry, e.category, e.mask, static_cast<uint8_t>(e.ours),
                          layerOf_[p.entry]};
        cellMinX_[at] = e.box.lowerBound.x;
        cellMinY_[at] = e.box.lowerBound.y;
        cellMaxX_[at] = e.box.upperBound.x;
        cellMaxY_[at] = e.box.upperBound.y;
    }
    // With counts 2, 0, 3 the starts are 0, 2, 2, 5; placing leaves 2, 2, 5, 5, and the shift
    // restores them.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

}  // namespace engine
