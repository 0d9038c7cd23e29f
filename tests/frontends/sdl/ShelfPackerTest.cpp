/*
 * Checks where the shelf packer puts rectangles, how far apart it keeps them and what it turns
 * away; Insert gives back a placed rectangle or an empty result.
 */
#include "frontends/sdl/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Rectangles exactly gap apart do not overlap: with gap 2, one ending at x = 12 and one starting
// at 14 pass, since 14 < 12 + 2 is false.
bool Overlap(const PackedRect& a, const PackedRect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

TEST(ShelfPackerTest, KeepsEveryRectangleInsideThePageAndApartByThePadding) {
    ShelfPacker p(256, 256, 2);
    std::vector<PackedRect> placed;
    // Tallest first, as the atlas feeds them; a mix of widths fills several shelves.
    const int sizes[][2] = {{100, 80}, {60, 80}, {90, 70},  {40, 40},
                            {120, 40}, {30, 30}, {200, 20}, {10, 10}};
    for (auto [w, h] : sizes) {
        auto r = p.Insert(w, h);
        ASSERT_TRUE(r) << w << "x" << h;
        EXPECT_EQ(r->w, w);
        EXPECT_EQ(r->h, h);
        EXPECT_GE(r->x, 2);
        EXPECT_GE(r->y, 2);
        EXPECT_LE(r->x + r->w + 2, 256);
        EXPECT_LE(r->y + r->h + 2, 256);
        for (const auto& other : placed) EXPECT_FALSE(Overlap(*r, other, 2)) << w << "x" << h;
        placed.push_back(*r);
    }
}

TEST(ShelfPackerTest, ShortRectanglesReuseRoomOnExistingShelves) {
    ShelfPacker p(100, 100, 0);
    ASSERT_TRUE(p.Insert(50, 40));
    auto second = p.Insert(50, 10);  // fits beside the first, on its shelf
    ASSERT_TRUE(second);
    EXPECT_EQ(second->y, 0);
    EXPECT_EQ(second->x, 50);
    EXPECT_EQ(p.usedHeight(), 40);
}

TEST(ShelfPackerTest, RefusesWhatNoLongerFits) {
    ShelfPacker p(64, 64, 1);
    EXPECT_FALSE(p.Insert(64, 10));  // no room for the padding
    EXPECT_FALSE(p.Insert(0, 10));
    // 62 plus a pixel on each side fills the width of 64, so what follows needs a new shelf, at y
    // = 42 or lower: 42 + 30 + 1 is too tall, 42 + 20 + 1 = 63 fits.
    EXPECT_TRUE(p.Insert(62, 40));
    EXPECT_FALSE(p.Insert(10, 30));  // page full in height
    EXPECT_TRUE(p.Insert(10, 20));
}

}  // namespace
