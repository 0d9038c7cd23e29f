#pragma once
// Packs rectangles onto one fixed-size page in rows ("shelves"): each
// rectangle goes on the lowest shelf that is tall enough and has room, or on
// a new shelf above the last one. Feeding rectangles tallest first keeps the
// waste small.

#include <optional>
#include <vector>

namespace engine {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ShelfPacker final {
  public:
    // `padding` empty pixels are kept around every rectangle (also at the page edges).
    ShelfPacker(int width, int height, int padding);

    // Where a w x h rectangle goes, or nothing when it no longer fits on this page.
    std::optional<PackedRect> Insert(int w, int h);

    int width() const { return width_; }
    int height() const { return height_; }
    // Height used so far, padding included.
    int usedHeight() const { return top_; }

  private:
    struct Shelf {
        int y, height, x;
    };
    int width_, height_, padding_;
    int top_;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
