/*
 * Gives each rectangle a place on a shelf and moves that shelf's x past it, opening a shelf at
 * top_ when none suits; placed rectangles stay where they are.
 */
#include "frontends/sdl/ShelfPacker.h"

namespace engine {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding), top_(padding) {}

std::optional<PackedRect> ShelfPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const int needW = w + padding_;
    const int needH = h + padding_;
    // The shelf that wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= needH && s.x + needW <= width_ && (!best || s.height < best->height)) best = &s;
    if (!best) {
        // The left padding counts too: on a page 100 wide with padding 2, the widest rectangle
        // that fits is 96.
        if (padding_ + needW > width_ || top_ + needH > height_) return std::nullopt;
        shelves_.push_back({top_, needH, padding_});
        top_ += needH;
        best = &shelves_.back();
    }
    PackedRect r{best->x, best->y, w, h};
    best->x += needW;
    return r;
}

}  // namespace engine
