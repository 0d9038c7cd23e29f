// Grid cells, entry paths and the idle-object lookup of the level loader, on
// the numbers of the level design (grid width 6 or 7, spacing 0.8).

#include <gtest/gtest.h>

#include <vector>

#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "level/LevelTestWorld.h"

namespace game {
namespace {

using engine::Vec3;
using testing_level::LevelWorld;

// The tolerance absorbs float rounding in products such as 3 * 0.8.
void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

void ExpectPath(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    // The loop indexes want by the size of got, so unequal sizes must end the helper here. ASSERT
    // leaves only this function; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(got[i], want[i]);
    }
}

// An enemy entry with only its grid cell and arrow set; in the path tests below, arrow -1 mirrors
// the start.
InfoEnemy Cell(int dx, int dy, int arrow = 1) {
    InfoEnemy c;
    c.dx = dx;
    c.dy = dy;
    c.Arrow = arrow;
    return c;
}

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        level.width = 6;
        level.distance = 0.8f;
    }
    // The wave whose grid is read (the loader's LevelState).
    LevelState level;
};

TEST_F(GridTest, ChickenCellsAreCentredOnTheLoaderAndRowsGoDown) {
    // x = (dx - width / 2) * spacing and y = -dy * spacing: column 6 of width 6 gives (6 - 3) *
    // 0.8 = 2.4, row 2 gives -1.6. Columns run from 0 to width inclusive.
    ExpectNear(level.GridToVector(0, 0, 0.8f), {-2.4f, 0, 0});
    ExpectNear(level.GridToVector(3, 0, 0.8f), {0, 0, 0});
    ExpectNear(level.GridToVector(6, 2, 0.8f), {2.4f, -1.6f, 0});
    // -1 stands for the wave's spacing.
    level.distance = 0.5f;
    ExpectNear(level.GridToVector(6, 2, -1), {1.5f, -1.0f, 0});
}

TEST_F(GridTest, MeteorCellsAreOneUnitApartAndRowsGoUp) {
    level.width = 7;  // half, fraction dropped: 3
    // The spacing acts on the rows only: x = 5 - 3 = 2, y = 2 * 0.8 = 1.6. The chicken grid keeps
    // the fraction of half the width, 3.5 for width 7.
    ExpectNear(level.GridToVector2(0, 0, 0.8f), {-3, 0, 0});
    ExpectNear(level.GridToVector2(5, 2, 0.8f), {2, 1.6f, 0});
    ExpectNear(level.GridToVector2(5, 2, -1), {2, 1.6f, 0});
}

TEST_F(GridTest, MoveDontSortBringsEachHalfInFromItsOwnSide) {
    // width 6: columns 0 to 3 from the left of their row, 4 to 6 from the right.
    for (int dx = 0; dx <= 6; ++dx) {
        SCOPED_TRACE(dx);
        const std::vector<Vec3> path = level.MoveDontSort(dx, 1);
        ASSERT_EQ(path.size(), 2u);
        // The two sides are not mirror images: the left half starts at -4.8, the right half at
        // 4.0. Both start at the height of their own row, so the way in is level.
        const float startX = dx <= 3 ? -2.4f - 2.4f : 1.6f + 2.4f;
        ExpectNear(path[0], {startX, -0.8f, 0});
        ExpectNear(path[1], level.GridToVector(static_cast<float>(dx), 1, 0.8f));
    }
}

TEST_F(GridTest, MovePath1MirrorsTheStartForArrowMinusOne) {
    // Target of (4, 1): (0.8, -0.8). From s = (-5, 3): c = 0.58, e = -0.38.
    ExpectPath(level.MovePath1({-5, 3, 0}, Cell(4, 1, 1)), {{-5, 3, 0},
                                                            {-3.84f, 4.14f, 0},
                                                            {-2.1f, 3, 0},
                                                            {-0.94f, 2.62f, 0},
                                                            {0.22f, 1.48f, 0},
                                                            {0.51f, 0.72f, 0},
                                                            {0.8f, -0.8f, 0}});
    // Mirrored start (5, 3): c = -0.42, e = -0.38.
    ExpectPath(level.MovePath1({-5, 3, 0}, Cell(4, 1, -1)), {{5, 3, 0},
                                                             {4.16f, 4.14f, 0},
                                                             {2.9f, 3, 0},
                                                             {2.06f, 2.62f, 0},
                                                             {1.22f, 1.48f, 0},
                                                             {1.01f, 0.72f, 0},
                                                             {0.8f, -0.8f, 0}});
}

TEST_F(GridTest, MovePath2StartsTheRightHalfFromTheMirrorImage) {
    level.width = 7;  // columns 0 to 2 from posStart, 3 and up from its mirror
    for (int dx = 0; dx <= 7; ++dx) {
        SCOPED_TRACE(dx);
        const std::vector<Vec3> path = level.MovePath2(dx, 0, {-5, -1, 0});
        ASSERT_EQ(path.size(), 7u);
        // The column picks the side here, not an arrow. The middle column 3 of width 7 belongs to
        // the right half, while MoveDontSort above counts column 3 of width 6 to the left.
        EXPECT_FLOAT_EQ(path[0].x, dx <= 2 ? -5.f : 5.f);
        ExpectNear(path.back(), level.GridToVector(static_cast<float>(dx), 0, 0.8f));
    }
    // Column 0 of width 7: target (-2.8, 0); c = 0.22, e = 0.1.
    ExpectPath(level.MovePath2(0, 0, {-5, -1, 0}), {{-5, -1, 0},
                                                    {-4.56f, -1.3f, 0},
                                                    {-3.9f, -1, 0},
                                                    {-3.46f, -0.7f, 0},
                                                    {-2.8f, -0.4f, 0},
                                                    {-2.8f, -0.2f, 0},
                                                    {-2.8f, 0, 0}});
}

TEST(MovePath0, StartsRelativeToTheSlidingLoaderAndTurnsAtThreeUnits) {
    LevelWorld world;
    LevelState& level = LevelState::Of(world.w);
    level.width = 6;
    level.distance = 0.8f;
    // The loader must stand off centre before the paths are asked for, or the shift of the start
    // would not show.
    world.loaderObj().SetPosition({0.5f, 0, 0});
    // Target of (6, 2): (2.4, -1.6). Start (-6, 4) seen from the loader: (-6.5, 4).
    ExpectPath(world.loader().MovePath0({-6, 4, 0}, Cell(6, 2, 1)),
               {{-6.5f, 4, 0}, {3, 4, 0}, {3, -1.6f, 0}, {2.4f, -1.6f, 0}});
    // The sign changes after the shift to the loader: -(-6 - 0.5) = 6.5, where mirroring first
    // would give 5.5. The turn moves to x = -3, but the target is not mirrored, so the last leg
    // crosses the grid to 2.4.
    ExpectPath(world.loader().MovePath0({-6, 4, 0}, Cell(6, 2, -1)),
               {{6.5f, 4, 0}, {-3, 4, 0}, {-3, -1.6f, 0}, {2.4f, -1.6f, 0}});
}

// --- the idle-object lookup ---

class IdleLookupTest : public ::testing::Test {
  protected:
    // The members below are initialised from this world in order of declaration, so it has to stay
    // first.
    LevelWorld world;
    engine::World& w = world.w;
    engine::GameObject* parent = w.CreateObject("Parent");
    engine::Prefab chicken0 = testing_level::StandIn<testing_level::StandInChicken>("Chicken0");

    // Adds a bare object under the parent. It has a name but no chicken component, so an object
    // handed back for chicken0 was found without one. Inactive children are the idle ones.
    engine::GameObject* Child(const char* name, bool active) {
        engine::GameObject* c = w.CreateObject(name, parent);
        c->SetActive(active);
        return c;
    }
};

TEST_F(IdleLookupTest, AnIdleChickenOfAnotherKindDoesNotStopTheSearch) {
    // An inactive child with the wrong name stands first, so a search that looked only at the
    // first idle child would miss the right one.
    Child("Chicken1", false);
    engine::GameObject* idle = Child("Chicken0", false);
    engine::GameObject* part = w.CreateObject("Wing", idle);
    part->SetActive(false);
    Child("Chicken0", true);

    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), idle);
    EXPECT_TRUE(idle->activeSelf());
    EXPECT_TRUE(part->activeSelf());       // its first child comes back too
    EXPECT_EQ(parent->GetChild(1), idle);  // in place
    // The three are Chicken1 and the two Chicken0; the wing hangs below idle and does not count.
    EXPECT_EQ(parent->childCount(), 3u);
}

TEST_F(IdleLookupTest, AChickenIdleBehindAnActiveOneServesAgainAndOnlyThenANewOneIsMade) {
    Child("Chicken0", true);
    engine::GameObject* behind = Child("Chicken0", false);

    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), behind);
    EXPECT_TRUE(behind->activeSelf());
    // Both children are active by now, so this request has to make an object, which is added after
    // the others.
    engine::GameObject* made = world.loader().TakeIdle(parent, chicken0);
    ASSERT_EQ(parent->childCount(), 3u);
    EXPECT_EQ(parent->GetChild(2), made);
    EXPECT_EQ(made->name(), "Chicken0");
    // The objects from Child lack this component, so having it shows that the new one was built
    // from the prefab.
    EXPECT_NE(made->GetComponent<testing_level::StandInChicken>(), nullptr);
}

TEST_F(IdleLookupTest, TheLastChickenToGoIdleIsTheFirstToServeAgain) {
    // However it went idle: hidden, deactivated in place, or made and let go.
    engine::GameObject* a = world.loader().TakeIdle(parent, chicken0);
    engine::GameObject* b = world.loader().TakeIdle(parent, chicken0);
    engine::GameObject* c = world.loader().TakeIdle(parent, chicken0);
    // The order of going idle, b, c, a, differs from the order of children, a, b, c, so a plain
    // walk over the children in either direction would fail below.
    b->SetActive(false);
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), a);
    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), c);
    // Idle again, c is now more recent than b, which has waited since the start, and so goes out
    // before it.
    c->SetActive(false);
    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), c);
    EXPECT_EQ(world.loader().TakeIdle(parent, chicken0), b);
    EXPECT_EQ(parent->childCount(), 3u);
    w.Destroy(a);
    // As the latest to go idle, a would be next in turn; only its pending destruction rules it
    // out.
    a->SetActive(false);  // going at the end of the frame: never handed out
    EXPECT_NE(world.loader().TakeIdle(parent, chicken0), a);
}

TEST_F(IdleLookupTest, ANewObjectKeepsItsWorldPlacementUnderAMovedParent) {
    parent->SetPosition({2, 1, 0});
    engine::GameObject* made = world.loader().TakeIdle(parent, chicken0);
    EXPECT_EQ(made->parent(), parent);
    // Placed at the parent's origin instead, the object would stand at (2, 1, 0).
    ExpectNear(made->position(), {0, 0, 0});
}

}  // namespace
}  // namespace game
