// The mapping between cell kinds and chickens, both ways, for every value and for values outside
// the enumerations. Written in the numbers the map files and the chicken's kind use, so that a
// renumbered enumerator shows here too.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/GameTypes.h"

namespace game {
namespace {

std::string Trace(int32_t v, std::string_view name) {
    return std::to_string(v) + " " + std::string(name.empty() ? "(outside)" : name);
}

TEST(GameTypes, EveryCellKindGivesItsChickenAndTheMeteorsNone) {
    struct Case {
        int32_t cell;
        std::optional<int32_t> chicken;
    };
    constexpr Case kCases[] = {
        {0, 0},              // Enemy1: Chicken1
        {1, 1},              // Enemy2: Chicken2
        {2, 2},              // Enemy3: Chicken3
        {3, 3},              // Enemy4: Chicken4
        {4, 4},              // Enemy5: Chicken5
        {5, 5},              // Enemy6: Chicken6
        {6, 8},              // Enemy7: SpaceChicken
        {7, 6},              // Enemy8: Chicken7
        {8, 7},              // Enemy9: Chicken8
        {9, 10},             // Enemy10: Chicken9
        {10, 11},            // SpaceEnemy: Chicken10
        {11, 9},             // SuperEnemy: SuperChicken
        {12, 12},            // BarrierChicken: BarrierChicken
        {13, std::nullopt},  // Meteor1
        {14, std::nullopt},  // Meteor2
        {15, std::nullopt},  // Meteor3
        {-1, std::nullopt},  // outside TypeEnemy
        {16, std::nullopt},
        {100, std::nullopt},
    };
    for (const Case& c : kCases) {
        const auto cell = static_cast<TypeEnemy>(c.cell);
        SCOPED_TRACE(Trace(c.cell, Name(cell)));
        const std::optional<TypeChicken> chicken = ChickenOf(cell);
        ASSERT_EQ(chicken.has_value(), c.chicken.has_value());
        if (chicken) {
            EXPECT_EQ(static_cast<int32_t>(*chicken), *c.chicken) << Name(*chicken);
        }
    }
}

TEST(GameTypes, EveryChickenGivesTheCellKindThatPlacesIt) {
    struct Case {
        int32_t chicken;
        std::optional<int32_t> cell;
    };
    constexpr Case kCases[] = {
        {0, 0},              // Chicken1: Enemy1
        {1, 1},              // Chicken2: Enemy2
        {2, 2},              // Chicken3: Enemy3
        {3, 3},              // Chicken4: Enemy4
        {4, 4},              // Chicken5: Enemy5
        {5, 5},              // Chicken6: Enemy6
        {6, 7},              // Chicken7: Enemy8
        {7, 8},              // Chicken8: Enemy9
        {8, 6},              // SpaceChicken: Enemy7
        {9, 11},             // SuperChicken: SuperEnemy
        {10, 9},             // Chicken9: Enemy10
        {11, 10},            // Chicken10: SpaceEnemy
        {12, 12},            // BarrierChicken: BarrierChicken
        {-1, std::nullopt},  // outside TypeChicken
        {13, std::nullopt},
        {100, std::nullopt},
    };
    for (const Case& c : kCases) {
        const auto chicken = static_cast<TypeChicken>(c.chicken);
        SCOPED_TRACE(Trace(c.chicken, Name(chicken)));
        const std::optional<TypeEnemy> cell = EnemyOf(chicken);
        ASSERT_EQ(cell.has_value(), c.cell.has_value());
        if (cell) {
            EXPECT_EQ(static_cast<int32_t>(*cell), *c.cell) << Name(*cell);
            EXPECT_EQ(ChickenOf(*cell), chicken) << "the two directions agree";
        }
    }
}

}  // namespace
}  // namespace game
