// The enemy templates: one per cell kind with the right behaviour, kind and
// drop, the hit target on the first child, their art present; and a level
// played through the loader with them: chickens fly in, die, and the waves
// end.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "enemies/EnemyTestWorld.h"
#include "enemies/SpriteFlap.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelState.h"
#include "level/LevelTestWorld.h"

namespace game {
namespace {

using namespace enemytest;

// Compares the enemy templates with a fixed table, then lets a level loader use the same templates
// to play a small written map. The template tests instantiate prefabs in an EnemyWorld and inspect
// the copies: ExpectHitTarget serves both chickens and meteors, and CollectSprites walks a copy's
// tree for picture names. The level fixture hands the templates to the loader and builds the
// director before StartLevel, as the map refers to enemies by cell number. After that a test has
// to let time run between steps, because waves arrive and end over several frames.
struct Kind {
    int cell;
    TypeChicken type;
    TypeItem drops;
};

// Templates are indexed by the cell column, so a new kind needs a row here as well as a template;
// the size check in the first test fails otherwise.
constexpr Kind kKinds[] = {
    {0, TypeChicken::Chicken1, TypeItem::Egg},
    {1, TypeChicken::Chicken2, TypeItem::Egg},
    {2, TypeChicken::Chicken3, TypeItem::Egg},
    {3, TypeChicken::Chicken4, TypeItem::Egg},
    {4, TypeChicken::Chicken5, TypeItem::Shit},
    {5, TypeChicken::Chicken6, TypeItem::Egg},
    {6, TypeChicken::SpaceChicken, TypeItem::BulletSpace},
    {7, TypeChicken::Chicken7, TypeItem::Egg},
    {8, TypeChicken::Chicken8, TypeItem::Shit},
    {9, TypeChicken::Chicken9, TypeItem::BulletChicken9},
    {10, TypeChicken::Chicken10, TypeItem::Shit},
    {11, TypeChicken::SuperChicken, TypeItem::Egg},
    {12, TypeChicken::BarrierChicken, TypeItem::Egg},
};

// The first child is the hit target: tagged "Enemy", with a trigger collider on the default layer.
void ExpectHitTarget(engine::GameObject& enemy) {
    // An ASSERT in a void helper leaves the helper, not the test that called it, so callers carry
    // on after a failure here.
    ASSERT_GT(enemy.childCount(), 0u);
    engine::GameObject* body = enemy.GetChild(0);
    EXPECT_EQ(body->tag(), "Enemy");
    auto* c = body->GetComponent<engine::Collider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger());
    EXPECT_EQ(c->layer(), 0);
}

// The walk does not ask whether an object is active, so pictures of hidden effects are gathered
// too. Both frames of a flap are added, since a renderer names one picture at a time.
void CollectSprites(engine::GameObject& o, std::set<std::string>& out) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) out.insert(r->sprite());
    if (auto* f = o.GetComponent<SpriteFlap>()) out.insert({f->frameA, f->frameB});
    if (auto* p = o.GetComponent<engine::ParticleSystem>()) out.insert(p->settings().sprite);
    for (size_t i = 0; i < o.childCount(); ++i) CollectSprites(*o.GetChild(i), out);
}

TEST(EnemyTemplates, EveryCellKindBuildsItsChicken) {
    EnemyWorld world;
    const auto templates = EnemyTemplates::Chickens();
    // This must stop the test on a mismatch, because the loop below indexes the vector by cell
    // without a bounds check.
    ASSERT_EQ(templates.size(), std::size(kKinds));
    std::set<std::string> names;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(k.cell));
        const engine::Prefab& t = templates[static_cast<size_t>(k.cell)];
        EXPECT_TRUE(names.insert(t.name()).second) << "the idle lookup tells kinds apart by name";
        engine::GameObject* o = world.w.Instantiate(t, &world.loaderObj());
        auto* chicken = o->GetComponent<Chicken>();
        ASSERT_NE(chicken, nullptr);
        EXPECT_EQ(chicken->typeChicken, k.type);
        EXPECT_EQ(o->GetComponent<SpaceChicken>() != nullptr, k.cell == 6);
        EXPECT_EQ(o->GetComponent<BarrierChicken>() != nullptr, k.cell == 12);
        // Cells 6 and 12 are left out, so the drops value in their table rows is not compared with
        // anything.
        if (k.cell != 6 && k.cell != 12) {
            EXPECT_EQ(chicken->typeItem, k.drops);
        }
        ExpectHitTarget(*o);
        ASSERT_TRUE(chicken->Eff);
        // The effect handle must point into this copy's own tree. One that still led to the prefab
        // or to another copy would show the blast on the wrong object.
        EXPECT_TRUE(chicken->Eff->IsChildOf(o));
        // Passing true includes inactive objects, so the particle system is found even while the
        // effect is hidden.
        EXPECT_NE(chicken->Eff->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
        if (auto* space = o->GetComponent<SpaceChicken>()) {
            EXPECT_TRUE(space->goBullet.valid());
            ASSERT_TRUE(space->rigid2d);
            // The rigid body has to sit on the hit target itself, so that the collider travels
            // with the body when the wreck falls.
            EXPECT_EQ(&space->rigid2d->gameObject(), o->GetChild(0));
        }
    }
    // 13 and -1 lie just outside the valid cells 0 to 12; both must give an invalid prefab.
    EXPECT_FALSE(EnemyTemplates::Chicken(13).valid());
    EXPECT_FALSE(EnemyTemplates::Chicken(-1).valid());
}

TEST(EnemyTemplates, ThreeMeteorSizes) {
    EnemyWorld world;
    const auto templates = EnemyTemplates::Meteors();
    ASSERT_EQ(templates.size(), 3u);
    // Starting from 0 also demands that the first meteor's radius is positive; each later one must
    // be strictly larger.
    float lastRadius = 0;
    for (const engine::Prefab& t : templates) {
        SCOPED_TRACE(t.name());
        engine::GameObject* o = world.w.Instantiate(t, world.meteors);
        auto* m = o->GetComponent<Meteor>();
        ASSERT_NE(m, nullptr);
        ExpectHitTarget(*o);
        EXPECT_EQ(m->goBody.get(), o->GetChild(0));
        ASSERT_TRUE(m->effExplode);
        EXPECT_FALSE(m->effExplode->activeSelf());
        const float r = o->GetChild(0)->GetComponent<engine::Collider2D>()->radius();
        EXPECT_GT(r, lastRadius);
        lastRadius = r;
    }
}

TEST(EnemyTemplates, EveryPictureTheyShowExists) {
    EnemyWorld world;
    std::set<std::string> sprites;
    for (const auto& t : EnemyTemplates::Chickens()) CollectSprites(*world.w.Instantiate(t), sprites);
    for (const auto& t : EnemyTemplates::Meteors()) CollectSprites(*world.w.Instantiate(t), sprites);
    // These two are built without a game object, just to read the picture names held in their
    // fields, which the walk over renderers does not collect.
    BarrierChicken plate;
    SpaceChicken space;
    sprites.insert({plate.sprites[0], plate.sprites[1], space.spriteFlying, space.spriteWreck});
    sprites.erase("");
    // The lower bound keeps the loop below from passing on a nearly empty set.
    EXPECT_GE(sprites.size(), 30u);
    const auto dir = engine::AssetDir() / "sprites";
    for (const std::string& s : sprites) EXPECT_TRUE(std::filesystem::exists(dir / (s + ".svg"))) << s;
}

// --- a level with the real enemies ---

class EnemyLevelTest : public ::testing::Test {
  protected:
    testing_level::LevelWorld world;

    void SetUp() override {
        world.loader().arrChicken = EnemyTemplates::Chickens();
        world.loader().arrMeteor = EnemyTemplates::Meteors();
        EnemyTemplates::BuildDirector(world.w, &world.parts.gamePlay->gameObject());
    }

    std::vector<Chicken*> Chickens() {
        std::vector<Chicken*> out;
        world.loaderObj().GetComponentsInChildren<Chicken>(out, false);
        return out;
    }
    // Shoots everything on the field once a frame until nothing is left or `seconds` pass.
    bool ShootUntilClear(float seconds) {
        return world.app.RunUntil(
            [&] {
                for (Chicken* c : Chickens()) c->gameObject().SendMessage<msg::OnHit>(50.f);
                for (size_t i = 0; i < world.meteors().childCount(); ++i)
                    world.meteors().GetChild(i)->SendMessage<msg::OnHit>(50.f);
                return !world.loader().AnyEnemyActive();
            },
            seconds);
    }
};

TEST_F(EnemyLevelTest, GridChickensFlyInAreShotAndTheLevelEnds) {
    world.WriteMap(4,
                   "tile=Grid\ntype=3\ntime=0.5\n"
                   "[0,3,0,0,0,1,1][4,3,2,0,0.2,1,1][12,3,4,0,0,1,1][6,3,3,1,0,1,1]\n"
                   ";\ntile=Rocks\nthienthach=1\nspeed=1\n[1,5,1,0,0,1,1][2,5,3,0,0.3,1,1]\n");
    ASSERT_TRUE(world.StartLevel(4));
    world.Run(LevelLoader::kWaveLead + 1.5f);
    const auto placed = Chickens();
    ASSERT_EQ(placed.size(), 4u);
    for (Chicken* c : placed) {
        SCOPED_TRACE(c->gameObject().name());
        if (dynamic_cast<SpaceChicken*>(c)) continue;
        EXPECT_TRUE(c->isDone);
        EXPECT_NEAR(c->gameObject().localPosition().x, c->posInit.x, 1e-3);
        EXPECT_EQ(c->Health, 3);
    }
    ASSERT_TRUE(ShootUntilClear(10)) << "the space chicken's pilot is shot too";
    world.Run(0.1f);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);

    world.Run(LevelLoader::kWaveLead + 0.5f);
    EXPECT_EQ(world.ActiveChildren(world.meteors()), 2);
    ASSERT_TRUE(ShootUntilClear(5));
    EXPECT_GE(world.session().score, 4 + 5 + 5) << "meteor points and the space chicken's";
    world.Run(0.1f);
    EXPECT_TRUE(world.session().isWinRunning());
}

}  // namespace
}  // namespace game
