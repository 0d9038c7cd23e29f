// Physics step cost: 1,500 bodies (600 code-moved triggers, 300 dynamic
// items, 300 static solids, 300 code-moved solids on child objects) for 1,000
// fixed steps through the wrapper (on the game's contact grid, as both scenes
// lie on its field), and the same bodies in a bare Box2D world
// built in the same run (the Box2D bodies the wrapper makes, moved the same
// way). Prints the cost per step of each, the allocations per wrapper step,
// and their ratio on the last line. For reference it also times a bare world
// that makes the moved bodies Box2D kinematic bodies: cheaper, but it reports
// no contact between two of them or with a static body, which the game needs.
//
// A second scene has the game's layers: 300 chickens (body-less triggers on
// swaying parents), N player bullets (kinematic triggers), 300 items (half
// trigger eggs moved by code, half dynamic solid food that falls and lands),
// the ship and the field's bounds. It
// prints one line per N, `bullets N: <ms> ms per step`; `--layered N` runs
// only this scene, with N bullets.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "scene/PlayerScene.h"

using namespace engine;

namespace {

constexpr int kBullets = 600;
constexpr int kItems = 300;
// Laid out 20 to a row with rows 0.5 apart, so 300 pegs make 15 rows, from y = -6 up to y = 1.
constexpr int kPegs = 300;
constexpr int kEnemies = 300;
constexpr int kSteps = 1000;
// The measured steps run in rounds of kSteps / kRounds = 100, taking the three worlds in turn, so
// a slow spell of the machine falls on all of them. kSteps must stay a multiple of kRounds: the
// integer division would otherwise run fewer steps than the averages divide by.
constexpr int kRounds = 10;
// Seconds per step for the bare worlds and for the code that moves bodies. The wrapper's Step()
// takes no time argument, so this has to agree with its own fixed step or the ratio compares
// unlike work.
constexpr float kDt = 0.02f;
constexpr float kBulletSpeed = 8;

// Repeatable positions without <random>'s per-platform differences.
struct Lcg {
    // A fixed start value, so each generator gives the same sequence on every run.
    uint32_t s = 12345;
    float Next(float a, float b) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and part of the generator.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and give a fraction in [0, 1). With s >> 8 equal to
        // 2^23 the fraction is 0.5, so Next(-7, 7) returns 0.
        return a + (b - a) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// The starting data shared by the wrapper scene and the bare ones, which is what makes their
// bodies comparable. All random values come from one generator, so adding, removing or reordering
// a draw changes every value after it.
struct Layout {
    std::vector<b2Vec2> bullet, item, itemVel, peg, enemy;
    std::vector<float> itemGravity, enemyPhase;
    Layout() {
        Lcg r;
        // Braces evaluate their elements from left to right, so x is drawn before y with any
        // compiler.
        for (int i = 0; i < kBullets; ++i) bullet.push_back({r.Next(-3.5f, 3.5f), r.Next(-7, 7)});
        for (int i = 0; i < kItems; ++i) {
            item.push_back({r.Next(-3.4f, 3.4f), r.Next(0, 7)});
            itemVel.push_back({r.Next(-3, 3), r.Next(0, 3)});
            itemGravity.push_back(r.Next(0.5f, 1));
        }
        // A board of pegs the items bounce through.
        for (int i = 0; i < kPegs; ++i)
            peg.push_back({-3.4f + 0.34f * static_cast<float>(i % 20) + (i / 20 % 2 ? 0.17f : 0),
                           -6 + 0.5f * static_cast<float>(i / 20)});
        // A grid of 15 columns and 20 rows: i = 17 is column 2, row 1, at x = -3.3 + 0.88 = -2.42
        // and y = 0.5 + 0.3 = 0.8.
        for (int i = 0; i < kEnemies; ++i) {
            enemy.push_back(
                {-3.3f + 0.44f * static_cast<float>(i % 15), 0.5f + 0.3f * static_cast<float>(i / 15)});
            // A phase from nearly the whole circle, so the enemies don't sway in step.
            enemyPhase.push_back(r.Next(0, 6.28f));
        }
    }
    // Height after `step` steps, computed from the start rather than added up, so scenes at the
    // same step agree exactly. A bullet climbs 8 * 0.02 = 0.16 a step: from 6.9 it gets to 7.06,
    // and fmod(14.06, 14) - 7 puts it at -6.94. y0 must be at least -7, since fmod keeps the sign
    // of a negative argument and the result would fall below the field.
    static float BulletY(float y0, int step) {
        const float y = y0 + kBulletSpeed * kDt * static_cast<float>(step);
        return std::fmod(y + 7, 14.f) - 7;  // leaves at the top, comes back at the bottom
    }
    // Sideways offset within 0.3 of the home position; at 0.05 radians a step one full sway takes
    // about 126 steps.
    static float EnemyDx(float phase, int step) {
        return 0.3f * std::sin(phase + 0.05f * static_cast<float>(step));
    }
};

// Built on the first call, which comes from a scene's constructor and so stays outside the
// measured time.
const Layout& L() {
    static const Layout l;
    return l;
}

class Counter final : public Component {
  public:
    // One total for all Counter objects in the program, the layered scenes' included, so it has to
    // be cleared before a measurement. In the wrapper scene both objects of a pair carry a Counter
    // and a contact is counted twice; main halves the total when it prints.
    static inline long long contacts = 0;
    void OnTriggerEnter(Collider2D&) override { ++contacts; }
    void OnCollisionEnter(Collider2D&) override { ++contacts; }
};

// --- the wrapper ---
struct WrapperScene {
    World world;
    // Members are initialized in the order of declaration, so `world` has to stay above this line.
    Physics2D& physics = Physics2D::Install(world, game::kFieldContactGrid);
    std::vector<GameObject*> bullets, items, enemies;
    // Runs parallel to `items`: the same index is the same item.
    std::vector<Rigidbody2D*> itemBodies;
    int step = 0;

    WrapperScene() {
        const Layout& l = L();
        GameObject* root = world.CreateObject("field");
        for (int i = 0; i < kBullets; ++i) {
            GameObject* o = world.CreateObject("Bullet", root);
            o->SetLocalPosition({l.bullet[i].x, l.bullet[i].y, 0});
            o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            auto* c = o->AddComponent<Collider2D>();
            // The full size; the bare scene passes half of it, 0.05 by 0.15, to SetAsBox. A size
            // changed here must be changed there too.
            c->SetBox({0.1f, 0.3f});
            c->SetTrigger(true);
            o->AddComponent<Counter>();
            bullets.push_back(o);
        }
        for (int i = 0; i < kItems; ++i) {
            GameObject* o = world.CreateObject("Item", root);
            o->SetLocalPosition({l.item[i].x, l.item[i].y, 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(l.itemGravity[i]);
            rb->SetVelocity({l.itemVel[i].x, l.itemVel[i].y});
            auto* c = o->AddComponent<Collider2D>();
            c->SetBox({0.25f, 0.25f});
            c->SetBounciness(0.3f);
            o->AddComponent<Counter>();
            items.push_back(o);
            itemBodies.push_back(rb);
        }
        for (int i = 0; i < kPegs; ++i) {
            GameObject* o = world.CreateObject("Peg", root);
            o->SetLocalPosition({l.peg[i].x, l.peg[i].y, 0});
            // No Rigidbody2D is added: the pegs are the static bodies of this scene.
            o->AddComponent<Collider2D>()->SetBox({0.12f, 0.12f});
            o->AddComponent<Counter>();
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* o = world.CreateObject("Chicken", root);
            o->SetLocalPosition({l.enemy[i].x, l.enemy[i].y, 0});
            // The collider sits on a child, 0.05 above its parent. Moving the parent therefore
            // makes the wrapper follow a change of the parent's transform; the bare scene adds the
            // 0.05 by hand.
            GameObject* body = world.CreateObject("Body", o);
            body->SetTag("Enemy");
            body->SetLocalPosition({0, 0.05f, 0});
            body->AddComponent<Collider2D>()->SetBox({0.3f, 0.3f});
            body->AddComponent<Counter>();
            // The parent is kept, not the child with the collider, because Move sways the parent.
            enemies.push_back(o);
        }
    }

    // Game code: bullets fly, enemies sway, fallen items come back at the top.
    void Move() {
        const Layout& l = L();
        // Counted up before use, so the first call already moves everything to step 1. The bare
        // scene does the same, which keeps the two in phase.
        ++step;
        for (int i = 0; i < kBullets; ++i)
            bullets[i]->SetLocalPosition({l.bullet[i].x, Layout::BulletY(l.bullet[i].y, step), 0});
        for (int i = 0; i < kEnemies; ++i)
            enemies[i]->SetLocalPosition(
                {l.enemy[i].x + Layout::EnemyDx(l.enemyPhase[i], step), l.enemy[i].y, 0});
        for (int i = 0; i < kItems; ++i) {
            if (items[i]->localPosition().y > -7) continue;
            // Back to its starting column at the top, with its starting sideways speed but no
            // vertical speed; otherwise it would go on with the speed gained in the fall.
            items[i]->SetLocalPosition({l.item[i].x, 7, 0});
            itemBodies[i]->SetVelocity({l.itemVel[i].x, 0});
        }
    }
    // Moves first, so the physics sees this step's positions. The cost of the moves is part of the
    // measured step, here as in the bare scene.
    void Step() {
        Move();
        physics.Step();
    }
};

// --- bare Box2D, the same bodies ---
struct BareScene final : b2ContactListener {
    b2World world{b2Vec2(0, -9.81f)};
    // The body type of the bullets and enemies, and the one difference between the two bare
    // worlds. Box2D makes a contact only when at least one of the two bodies is dynamic.
    b2BodyType moved;
    std::vector<b2Body*> bullets, items, enemies;
    long long contacts = 0;
    int step = 0;

    // Box2D calls this once per touching pair, so this count needs no halving.
    void BeginContact(b2Contact*) override { ++contacts; }

    // `hx` and `hy` are half extents. A zero `gravity` marks a body that the simulation doesn't
    // let fall: a moved one or a peg.
    b2Body* Make(b2BodyType type, b2Vec2 p, float gravity, float hx, float hy, bool sensor,
                 float restitution = 0) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = p;
        bd.gravityScale = gravity;
        // Moved bodies of the dynamic type must not turn; the items, whose gravity is above zero,
        // may tumble.
        bd.fixedRotation = type == b2_dynamicBody && gravity == 0;
        bd.angularDamping = gravity == 0 ? 0 : 0.05f;
        b2Body* b = world.CreateBody(&bd);
        // The shape and the definitions can live on the stack, as Box2D copies what it needs from
        // them.
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.restitution = restitution;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
        return b;
    }

    explicit BareScene(b2BodyType movedBodies) : moved(movedBodies) {
        // The world keeps a pointer to this object, so a scene must not be copied or moved after
        // construction.
        world.SetContactListener(this);
        const Layout& l = L();
        for (int i = 0; i < kBullets; ++i) bullets.push_back(Make(moved, l.bullet[i], 0, 0.05f, 0.15f, true));
        for (int i = 0; i < kItems; ++i) {
            b2Body* b = Make(b2_dynamicBody, l.item[i], l.itemGravity[i], 0.125f, 0.125f, false, 0.3f);
            b->SetLinearVelocity(l.itemVel[i]);
            b2MassData md;
            b->GetMassData(&md);
            // Brings the item to mass 1 with its inertia in proportion. A box of 0.25 by 0.25 at
            // density 1 weighs 0.0625, so the inertia grows 16 times. This has to come before the
            // mass is overwritten, or the factor would be 1.
            md.I *= 1 / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            items.push_back(b);
        }
        for (int i = 0; i < kPegs; ++i) Make(b2_staticBody, l.peg[i], 0, 0.06f, 0.06f, false);
        for (int i = 0; i < kEnemies; ++i)
            enemies.push_back(Make(moved, {l.enemy[i].x, l.enemy[i].y + 0.05f}, 0, 0.15f, 0.15f, true));
    }

    void Step() {
        const Layout& l = L();
        ++step;
        for (int i = 0; i < kBullets; ++i) {
            bullets[i]->SetTransform({l.bullet[i].x, Layout::BulletY(l.bullet[i].y, step)}, 0);
            // SetTransform doesn't wake a body, and one without velocity falls asleep after a
            // while. Box2D skips the contacts between sleeping bodies, so without this call moved
            // pairs would stop being updated.
            bullets[i]->SetAwake(true);
        }
        for (int i = 0; i < kEnemies; ++i) {
            enemies[i]->SetTransform(
                {l.enemy[i].x + Layout::EnemyDx(l.enemyPhase[i], step), l.enemy[i].y + 0.05f}, 0);
            enemies[i]->SetAwake(true);
        }
        for (int i = 0; i < kItems; ++i) {
            if (items[i]->GetPosition().y > -7) continue;
            // Keeps the angle the item has tumbled to, since only its place is reset.
            items[i]->SetTransform({l.item[i].x, 7}, items[i]->GetAngle());
            items[i]->SetLinearVelocity({l.itemVel[i].x, 0});
            items[i]->SetAwake(true);
        }
        // 8 velocity and 3 position iterations. The cost depends on them, so changing them shifts
        // the ratio printed at the end.
        world.Step(kDt, 8, 3);
    }
};

// --- the game's layers ---
constexpr int kLayerShip = 3, kLayerBullet = 4, kLayerItem = 5, kLayerBounds = 6;
// Layers 0 to 15 fit the 16-bit mask, so Bit(5) is 32; a higher layer would be cut off to 0.
constexpr uint16_t Bit(int layer) {
    return static_cast<uint16_t>(1u << layer);
}

struct LayeredScene {
    World world;
    Physics2D& physics = Physics2D::Install(world, game::kFieldContactGrid);
    std::vector<GameObject*> bullets, chickens, items;
    std::vector<Rigidbody2D*> itemBodies;
    // Home positions and phases, parallel to the object lists by index. Step computes the bullets'
    // and chickens' places from these rather than from where they are now.
    std::vector<float> bulletX, bulletY, chickenX, chickenY, phase, itemX;
    int step = 0;

    // Adds a collider of full size `size`; `layer` is the object's own layer and `mask` has a bit
    // for each layer it is to meet.
    static Collider2D* Box(GameObject* o, Vec2 size, bool trigger, int layer, uint16_t mask) {
        auto* c = o->AddComponent<Collider2D>();
        c->SetBox(size);
        c->SetTrigger(trigger);
        c->SetLayer(layer);
        c->SetCollisionMask(mask);
        return c;
    }

    explicit LayeredScene(int bulletCount) {
        // One generator serves bullets, chickens and items in that order, so another bullet count
        // also gives other chicken phases and item places.
        Lcg r;
        GameObject* field = world.CreateObject("field");
        const uint16_t boundsMask = Bit(0) | Bit(kLayerShip) | Bit(kLayerItem) | Bit(kLayerBullet);
        GameObject* floor = world.CreateObject("Floor", field);
        floor->SetPosition({0, -6.8f, 0});
        Box(floor, {40, 1}, false, kLayerBounds, boundsMask);
        for (float side : {-1.f, 1.f}) {
            GameObject* wall = world.CreateObject("Wall", field);
            // A wall 1 wide centred at 4.1 has its inner face at 3.6. Food starts at most 3.4 from
            // the middle and is 0.15 to a side, so it starts clear of the walls.
            wall->SetPosition({side * 4.1f, 4, 0});
            Box(wall, {1, 22}, false, kLayerBounds, boundsMask);
        }
        GameObject* stop = world.CreateObject("BulletStop", field);
        stop->SetPosition({0, 8.9f, 0});
        Box(stop, {40, 1.2f}, true, kLayerBounds, Bit(kLayerBullet));

        GameObject* ship = world.CreateObject("Player", field);
        ship->SetPosition({0, -5.5f, 0});
        ship->AddComponent<Rigidbody2D>()->SetKinematic(true);
        // `~` works on int, so the cast brings the result back to 16 bits: every layer but the
        // bullets', 0xFFEF.
        Box(ship, {0.8f, 0.9f}, false, kLayerShip, static_cast<uint16_t>(~Bit(kLayerBullet)));

        GameObject* pool = world.CreateObject("BulletManager", field);
        for (int i = 0; i < bulletCount; ++i) {
            GameObject* o = world.CreateObject("Bullet", pool);
            bulletX.push_back(r.Next(-3.5f, 3.5f));
            bulletY.push_back(r.Next(-7, 7));
            o->SetLocalPosition({bulletX.back(), bulletY.back(), 0});
            o->AddComponent<Rigidbody2D>()->SetKinematic(true);
            // The bullets' own layer is not in the mask, so thousands of them don't ask for
            // contacts with each other.
            Box(o, {0.14f, 0.36f}, true, kLayerBullet, Bit(0) | Bit(kLayerBounds));
            o->AddComponent<Counter>();
            bullets.push_back(o);
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* o = world.CreateObject("Chicken", field);
            chickenX.push_back(-3.3f + 0.44f * static_cast<float>(i % 15));
            chickenY.push_back(0.5f + 0.3f * static_cast<float>(i / 15));
            phase.push_back(r.Next(0, 6.28f));
            o->SetLocalPosition({chickenX.back(), chickenY.back(), 0});
            GameObject* body = world.CreateObject("Body", o);
            body->SetTag("Enemy");
            Box(body, {0.3f, 0.3f}, true, 0, 0xFFFF);
            body->AddComponent<Counter>();
            chickens.push_back(o);
        }
        // Half of them eggs that code moves down, half food that falls and lands.
        const uint16_t itemMask = Bit(kLayerShip) | Bit(kLayerItem) | Bit(kLayerBounds);
        for (int i = 0; i < kItems; ++i) {
            // Odd indices are eggs. Step tells the two kinds apart by the same test, so both must
            // change together.
            const bool egg = i % 2 == 1;
            GameObject* o = world.CreateObject(egg ? "Egg" : "Food", field);
            itemX.push_back(r.Next(-3.4f, 3.4f));
            o->SetLocalPosition({itemX.back(), r.Next(-6, 7), 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            if (egg) {
                rb->SetKinematic(true);
                auto* c = o->AddComponent<Collider2D>();
                c->SetCircle(0.15f);
                c->SetTrigger(true);
                c->SetLayer(kLayerItem);
                c->SetCollisionMask(itemMask);
            } else {
                rb->SetGravityScale(r.Next(0.5f, 1));
                Box(o, {0.3f, 0.3f}, false, kLayerItem, itemMask);
            }
            o->AddComponent<Counter>();
            items.push_back(o);
            itemBodies.push_back(rb);
        }
    }

    void Step() {
        ++step;
        for (size_t i = 0; i < bullets.size(); ++i)
            bullets[i]->SetLocalPosition({bulletX[i], Layout::BulletY(bulletY[i], step), 0});
        for (size_t i = 0; i < chickens.size(); ++i)
            chickens[i]->SetLocalPosition({chickenX[i] + Layout::EnemyDx(phase[i], step), chickenY[i], 0});
        // Eggs fall through the floor, food lies on it a while; both come back at the top.
        for (size_t i = 0; i < items.size(); ++i) {
            GameObject* o = items[i];
            Vec3 p = o->localPosition();
            if (i % 2 == 1) {
                // An egg drops 7 * 0.02 = 0.14 a step, about 100 steps from top to bottom. It is
                // set back to 7 on the step after it has passed -7.
                p.y = p.y < -7 ? 7 : p.y - 7 * kDt;
                o->SetLocalPosition(p);
            } else if ((step + static_cast<int>(i)) % 150 == 0) {
                // Each piece of food returns every 150 steps, staggered by its index: at step 140
                // those with index 10 and 160, at step 150 those with 0 and 150. The resets are
                // spread out instead of coming in one burst.
                o->SetLocalPosition({itemX[i], 7, 0});
                itemBodies[i]->SetVelocity({0, 0});
            }
        }
        physics.Step();
    }
};

// Cost per step of the layered scene with `bullets` bullets.
double LayeredStepMs(int bullets) {
    // A fresh world for each bullet count, gone before the next one is built, so the counts don't
    // load each other.
    LayeredScene scene(bullets);
    for (int i = 0; i < 100; ++i) scene.Step();
    // 300 steps are two whole rounds of the food's 150-step cycle, so every piece comes back
    // exactly twice while the clock runs.
    constexpr int kLayeredSteps = 300;
    return bench::Measure([&] {
               for (int i = 0; i < kLayeredSteps; ++i) scene.Step();
           }).ms /
           kLayeredSteps;
}

}  // namespace

int main(int argc, char** argv) {
    // `--layered N`: only the layered scene with N bullets, for profiling.
    if (argc == 3 && std::string_view(argv[1]) == "--layered") {
        // atoi gives 0 for text that is no number, and the scene then runs without bullets.
        const int n = std::atoi(argv[2]);
        std::printf("bullets %d: %.4f ms per step\n", n, LayeredStepMs(n));
        return 0;
    }
    for (int n : {1000, 3000, 10000}) std::printf("bullets %d: %.4f ms per step\n", n, LayeredStepMs(n));

    WrapperScene wrapper;
    BareScene bare(b2_dynamicBody);  // the wrapper's mapping of moved bodies
    BareScene naive(b2_kinematicBody);
    for (int i = 0; i < 100; ++i) {  // warm up: pools, contact buffers and the broad-phase reach steady size
        wrapper.Step();
        bare.Step();
        naive.Step();
    }
    // Drops what the layered scenes and the warm-up counted, so the printed contacts belong to the
    // measured steps.
    Counter::contacts = 0;
    bare.contacts = naive.contacts = 0;

    double wrapperTime = 0, bareTime = 0, naiveTime = 0;  // ms
    long long allocations = 0;
    // Generic, because the wrapper and the bare scene share no base class; it needs nothing but a
    // Step() method.
    const auto oneRound = [](auto& scene) {
        return bench::Measure([&] {
            for (int i = 0; i < kSteps / kRounds; ++i) scene.Step();
        });
    };
    for (int round = 0; round < kRounds; ++round) {
        naiveTime += oneRound(naive).ms;
        bareTime += oneRound(bare).ms;
        // Allocations are added up for the wrapper alone. They are calls of operator new, so
        // memory taken straight from malloc doesn't show in them.
        const bench::Cost w = oneRound(wrapper);
        wrapperTime += w.ms;
        allocations += w.allocations;
    }

    const double wrapperMs = wrapperTime / kSteps, bareMs = bareTime / kSteps;
    const double naiveMs = naiveTime / kSteps;
    std::printf("bodies: %d code-moved triggers, %d dynamic items, %d static solids, %d code-moved solids\n",
                kBullets, kItems, kPegs, kEnemies);
    std::printf("steps: %d\n", kSteps);
    std::printf("box2d step, moved bodies kinematic (misses their pairs): %.4f ms (%lld contacts begun)\n",
                naiveMs, naive.contacts);
    std::printf("box2d step: %.4f ms (%lld contacts begun)\n", bareMs, bare.contacts);
    std::printf("wrapper step: %.4f ms (%lld contacts begun, %.2f allocations per step)\n", wrapperMs,
                Counter::contacts / 2, static_cast<double>(allocations) / kSteps);
    // Divides by the bare world with dynamic moved bodies, the one that has the wrapper's pairs;
    // the kinematic world is left out as it does less work.
    std::printf("physics step ratio wrapper/box2d: %.3f\n", wrapperMs / bareMs);
    return 0;
}
