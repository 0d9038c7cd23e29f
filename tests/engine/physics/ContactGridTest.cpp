// The contact grid against a test of every pair: boxes of every size (up to a
// cell, and larger, some beyond the grid), several layers and masks, entries
// of one body, and entries Box2D pairs itself.

#include "engine/physics/ContactGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

using engine::ContactGrid;

namespace {

struct Case {
    uint32_t seed;
    int entries;
    float spread;   // half the width of the area the boxes lie in (the grid's is 6)
    float largest;  // the largest box side
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "seed " << c.seed << ", " << c.entries << " boxes";
}

class ContactGridTest : public testing::TestWithParam<Case> {};

bool Overlap(const b2AABB& p, const b2AABB& q) {
    return !(q.lowerBound.x - p.upperBound.x > 0 || q.lowerBound.y - p.upperBound.y > 0 ||
             p.lowerBound.x - q.upperBound.x > 0 || p.lowerBound.y - q.upperBound.y > 0);
}

int LayerOf(uint16_t category) {
    int l = 0;
    while (!(category & (1u << l))) ++l;
    return l;
}

TEST_P(ContactGridTest, ReportsEveryOverlappingPairOnceAndNoOther) {
    const Case c = GetParam();
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> pos(-c.spread, c.spread), unit(0, 1);
    ContactGrid grid(-6, -10, 6, 10, 0.75f, 0.5f);
    std::vector<ContactGrid::Entry> entries;
    std::vector<int> bodies;  // keeps the body addresses alive
    bodies.reserve(static_cast<size_t>(c.entries));
    // Two rounds: the grid is refilled each step.
    for (int round = 0; round < 2; ++round) {
        grid.Clear();
        entries.clear();
        bodies.clear();
        for (int i = 0; i < c.entries; ++i) {
            ContactGrid::Entry e;
            const float x = pos(rng), y = pos(rng) * 1.6f;
            // Mostly small boxes, a few long ones (walls, a boss).
            const float w = unit(rng) < 0.9f ? unit(rng) * 0.75f : unit(rng) * c.largest;
            const float h = unit(rng) < 0.9f ? unit(rng) * 0.75f : unit(rng) * c.largest;
            e.box.lowerBound.Set(x, y);
            e.box.upperBound.Set(x + w, y + h);
            e.category = static_cast<uint16_t>(1u << (rng() % 5));
            e.mask = static_cast<uint16_t>(rng() | 1u);
            e.ours = unit(rng) < 0.8f;
            // Some entries share a body with the one before.
            if (!bodies.empty() && unit(rng) < 0.1f)
                e.body = &bodies.back();
            else
                e.body = &bodies.emplace_back(i);
            entries.push_back(e);
            grid.Add(e);
        }
        grid.Sort();
        std::set<std::pair<uint32_t, uint32_t>> found;
        grid.ForEachPair([&](uint32_t i, uint32_t j, uint32_t) {
            const int li = LayerOf(entries[i].category), lj = LayerOf(entries[j].category);
            EXPECT_TRUE(li < lj || (li == lj && i < j)) << i << " " << j;
            EXPECT_TRUE(found.insert({std::min(i, j), std::max(i, j)}).second) << "twice: " << i << " " << j;
        });
        std::set<std::pair<uint32_t, uint32_t>> expected;
        for (uint32_t i = 0; i < entries.size(); ++i) {
            for (uint32_t j = i + 1; j < entries.size(); ++j) {
                const auto& a = entries[i];
                const auto& b = entries[j];
                if (Overlap(a.box, b.box) && (a.ours || b.ours) && (a.category & b.mask) &&
                    (b.category & a.mask) && a.body != b.body)
                    expected.insert({i, j});
            }
        }
        EXPECT_EQ(found, expected) << "round " << round;
        EXPECT_FALSE(expected.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContactGridTest,
                         testing::Values(Case{1, 600, 3, 3},     // a crowded field
                                         Case{2, 400, 9, 20},    // far beyond the grid, and long bounds
                                         Case{3, 300, 0.6f, 1},  // all in a few cells
                                         Case{4, 800, 5, 0.5f}));

}  // namespace
