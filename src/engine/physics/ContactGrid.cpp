/*
 * Turns the entries gathered by Add into the tables that ForEachPair reads. A round runs Clear,
 * Add for each box, Sort, then ForEachPair; the per-cell tables are sized once, in the
 * constructor. Sort first works out which layers can meet and renumbers them, then groups the
 * small boxes by cell and layer and sets the larger ones apart in large_. The cells one Sort used
 * tell the next which buckets to reset, so Clear leaves them alone.
 */
#include "engine/physics/ContactGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace engine {

ContactGrid::Cells::Cells(float left, float bottom, float right, float top, float cell)
    : minX(left), minY(bottom), size(cell), inv(1 / cell) {
    // At least one cell each way, even for an empty area. A width of 10 with cells of 4 gives
    // ceil(2.5) = 3 columns, the last reaching past the right edge.
    columns = std::max(1, static_cast<int>(std::ceil((right - left) * inv)));
    rows = std::max(1, static_cast<int>(std::ceil((top - bottom) * inv)));
    // Kept as floats so that Column and Row clamp before converting to int, which a far-off
    // coordinate could overflow.
    lastColumn = static_cast<float>(columns - 1);
    lastRow = static_cast<float>(rows - 1);
}

ContactGrid::ContactGrid(float minX, float minY, float maxX, float maxY, float cell, float orderCell)
    : cells_(minX, minY, maxX, maxY, cell), order_(minX, minY, maxX, maxY, orderCell) {
    // Only cells_ needs storage, 16 buckets per cell; order_ just ranks the pairs.
    const size_t cells = static_cast<size_t>(cells_.columns * cells_.rows);
    cellLayers_.assign(cells, 0);
    bucketStart_.assign(cells * kLayers, 0);
    bucketEnd_.assign(cells * kLayers, 0);
    layerPairs_.reserve(kLayers * kLayers);
}

void ContactGrid::Clear() {
    entries_.clear();
    layerOf_.clear();
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), uint16_t{0});
    layersPresent_ = layersOurs_ = 0;
}

// Run once per filling: layerOf_ goes from raw to dense layers here, and a second run would map
// the dense numbers again.
void ContactGrid::Sort() {
    // The layers present, numbered densely.
    uint8_t dense[kLayers] = {};
    uint32_t layerCount = 0;
    for (uint32_t l = 0; l < kLayers; ++l)
        if (layersPresent_ & (1u << l)) dense[l] = static_cast<uint8_t>(layerCount++);
    layerPairs_.clear();
    for (uint32_t a = 0; a < kLayers; ++a) {
        for (uint32_t b = a; b < kLayers; ++b) {
            const uint32_t both = (1u << a) | (1u << b);
            // The masks are unions over a layer, so a pair kept here may still hold entries that
            // refuse each other; Meet checks those one by one. With only layers 2 and 5 present
            // they become 0 and 1, and their pair has bits 0b11.
            if ((layersPresent_ & both) != both || !(layersOurs_ & both)) continue;
            if ((layerMasks_[a] & (1u << b)) && (layerMasks_[b] & (1u << a)))
                layerPairs_.push_back(
                    {dense[a], dense[b], static_cast<uint16_t>((1u << dense[a]) | (1u << dense[b]))});
        }
    }
    layersNear_ = 0;
    std::fill(std::begin(pairIndex_), std::end(pairIndex_), -1);
    std::fill(std::begin(partners_), std::end(partners_), uint16_t{0});
    for (size_t k = 0; k < layerPairs_.size(); ++k) {
        const LayerPair& lp = layerPairs_[k];
        layersNear_ |= lp.bits;
        partners_[lp.a] |= static_cast<uint16_t>(1u << lp.b);
        partners_[lp.b] |= static_cast<uint16_t>(1u << lp.a);
        // Dense numbers keep the raw order, so the lower layer comes first, as PairIndex expects.
        // The index k is also the low part of a pair's rank.
        pairIndex_[lp.a * kLayers + lp.b] = static_cast<int32_t>(k);
    }
    for (uint8_t& l : layerOf_) l = dense[l];

    // A counting sort of the small boxes by cell, then layer, then entry: one bucket per cell and
    // layer. Only the cells in use are visited, and cleared the next time: its cost follows the
    // entries, not the grid's size.
    for (const uint32_t c : usedCells_) {
        for (uint32_t m = cellLayers_[c]; m; m &= m - 1)
            bucketEnd_[c * kLayers + static_cast<uint32_t>(std::countr_zero(m))] = 0;
        cellLayers_[c] = 0;
    }
    usedCells_.clear();
    cellOf_.resize(entries_.size());
    large_.clear();
    constexpr uint32_t kLarge = ~0u;
    size_t placed = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const b2AABB& box = entries_[i].box;
        const int x0 = cells_.Column(box.lowerBound.x), y0 = cells_.Row(box.lowerBound.y);
        // Not larger than a cell (a NaN size is).
        if (box.upperBound.x - box.lowerBound.x <= cells_.size &&
            box.upperBound.y - box.lowerBound.y <= cells_.size) {
            const uint32_t cell = static_cast<uint32_t>(y0 * cells_.columns + x0);
            cellOf_[i] = cell;
            // Tested before the layer bit is set, so each cell is listed once.
            if (!cellLayers_[cell]) usedCells_.push_back(cell);
            cellLayers_[cell] |= static_cast<uint16_t>(1u << layerOf_[i]);
            ++bucketEnd_[cell * kLayers + layerOf_[i]];  // a count until the starts are known
            ++placed;
        } else {
            cellOf_[i] = kLarge;
            large_.push_back({static_cast<uint32_t>(i), x0, y0, cells_.Column(box.upperBound.x),
                              cells_.Row(box.upperBound.y)});
        }
    }
    // Where each bucket starts; its end runs on from there while placing.
    uint32_t at = 0;
    for (const uint32_t c : usedCells_) {
        for (uint32_t m = cellLayers_[c]; m; m &= m - 1) {
            const uint32_t b = c * kLayers + static_cast<uint32_t>(std::countr_zero(m));
            const uint32_t n = bucketEnd_[b];
            // Counts of 2 and 3 give starts 0 and 2; placing then moves the ends to 2 and 5.
            bucketStart_[b] = bucketEnd_[b] = at;
            at += n;
        }
    }
    cellItems_.resize(placed);
    cellMinX_.resize(placed);
    cellMinY_.resize(placed);
    cellMaxX_.resize(placed);
    cellMaxY_.resize(placed);
    // Each bucket's start runs on to its end while placing.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (cellOf_[i] == kLarge) continue;
        const Entry& e = entries_[i];
        // Entries are placed in ascending order, so a bucket stays sorted by entry; TestWithin
        // relies on that to report the lower entry first.
        const uint32_t to = bucketEnd_[cellOf_[i] * kLayers + layerOf_[i]]++;
        cellItems_[to] = {e.body, i, e.category, e.mask, static_cast<uint8_t>(e.ours)};
        cellMinX_[to] = e.box.lowerBound.x;
        cellMinY_[to] = e.box.lowerBound.y;
        cellMaxX_[to] = e.box.upperBound.x;
        cellMaxY_[to] = e.box.upperBound.y;
    }
}

}  // namespace engine
