// Physics step cost: 1,500 bodies (600 code-moved triggers, 300 dynamic
// items, 300 static solids, 300 code-moved solids on child objects) for 1,000
// fixed steps through the wrapper, and the same bodies in a bare Box2D world
// built in the same run (the Box2D bodies the wrapper makes, moved the same
// way). Prints the cost per step of each, the allocations per wrapper step,
// and their ratio on the last line. For reference it also times a bare world
// that makes the moved bodies Box2D kinematic bodies: cheaper, but it reports
// no contact between two of them or with a static body, which the game needs.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "AllocCounter.h"
#include "platform/Collider2D.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/World.h"

using namespace engine;

namespace {

constexpr int kBullets = 600;
constexpr int kItems = 300;
constexpr int kPegs = 300;
constexpr int kEnemies = 300;
constexpr int kSteps = 1000;
constexpr int kRounds = 10;
constexpr float kDt = 0.02f;
constexpr float kBulletSpeed = 8;

// Repeatable positions without <random>'s per-platform differences.
struct Lcg {
    uint32_t s = 12345;
    float Next(float a, float b) {
        s = s * 1664525u + 1013904223u;
        return a + (b - a) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct Layout {
    std::vector<b2Vec2> bullet, item, itemVel, peg, enemy;
    std::vector<float> itemGravity, enemyPhase;
    Layout() {
        Lcg r;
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
        for (int i = 0; i < kEnemies; ++i) {
            enemy.push_back(
                {-3.3f + 0.44f * static_cast<float>(i % 15), 0.5f + 0.3f * static_cast<float>(i / 15)});
            enemyPhase.push_back(r.Next(0, 6.28f));
        }
    }
    static float BulletY(float y0, int step) {
        const float y = y0 + kBulletSpeed * kDt * static_cast<float>(step);
        return std::fmod(y + 7, 14.f) - 7;  // leaves at the top, comes back at the bottom
    }
    static float EnemyDx(float phase, int step) {
        return 0.3f * std::sin(phase + 0.05f * static_cast<float>(step));
    }
};

const Layout& L() {
    static const Layout l;
    return l;
}

class Counter final : public Component {
  public:
    static inline long long contacts = 0;
    void OnTriggerEnter(Collider2D&) override { ++contacts; }
    void OnCollisionEnter(Collider2D&) override { ++contacts; }
};

// --- the wrapper ---
struct WrapperScene {
    World world;
    Physics2D& physics = Physics2D::Install(world);
    std::vector<GameObject*> bullets, items, enemies;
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
            o->AddComponent<Collider2D>()->SetBox({0.12f, 0.12f});
            o->AddComponent<Counter>();
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* o = world.CreateObject("Chicken", root);
            o->SetLocalPosition({l.enemy[i].x, l.enemy[i].y, 0});
            GameObject* body = world.CreateObject("Body", o);
            body->SetTag("Enemy");
            body->SetLocalPosition({0, 0.05f, 0});
            body->AddComponent<Collider2D>()->SetBox({0.3f, 0.3f});
            body->AddComponent<Counter>();
            enemies.push_back(o);
        }
    }

    // Game code: bullets fly, enemies sway, fallen items come back at the top.
    void Move() {
        const Layout& l = L();
        ++step;
        for (int i = 0; i < kBullets; ++i)
            bullets[i]->SetLocalPosition({l.bullet[i].x, Layout::BulletY(l.bullet[i].y, step), 0});
        for (int i = 0; i < kEnemies; ++i)
            enemies[i]->SetLocalPosition(
                {l.enemy[i].x + Layout::EnemyDx(l.enemyPhase[i], step), l.enemy[i].y, 0});
        for (int i = 0; i < kItems; ++i) {
            if (items[i]->localPosition().y > -7) continue;
            items[i]->SetLocalPosition({l.item[i].x, 7, 0});
            itemBodies[i]->SetVelocity({l.itemVel[i].x, 0});
        }
    }
    void Step() {
        Move();
        physics.Step();
    }
};

// --- bare Box2D, the same bodies ---
struct BareScene final : b2ContactListener {
    b2World world{b2Vec2(0, -9.81f)};
    b2BodyType moved;
    std::vector<b2Body*> bullets, items, enemies;
    long long contacts = 0;
    int step = 0;

    void BeginContact(b2Contact*) override { ++contacts; }

    b2Body* Make(b2BodyType type, b2Vec2 p, float gravity, float hx, float hy, bool sensor,
                 float restitution = 0) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = p;
        bd.gravityScale = gravity;
        bd.fixedRotation = type == b2_dynamicBody && gravity == 0;
        bd.angularDamping = gravity == 0 ? 0 : 0.05f;
        b2Body* b = world.CreateBody(&bd);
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
        world.SetContactListener(this);
        const Layout& l = L();
        for (int i = 0; i < kBullets; ++i) bullets.push_back(Make(moved, l.bullet[i], 0, 0.05f, 0.15f, true));
        for (int i = 0; i < kItems; ++i) {
            b2Body* b = Make(b2_dynamicBody, l.item[i], l.itemGravity[i], 0.125f, 0.125f, false, 0.3f);
            b->SetLinearVelocity(l.itemVel[i]);
            b2MassData md;
            b->GetMassData(&md);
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
            bullets[i]->SetAwake(true);
        }
        for (int i = 0; i < kEnemies; ++i) {
            enemies[i]->SetTransform(
                {l.enemy[i].x + Layout::EnemyDx(l.enemyPhase[i], step), l.enemy[i].y + 0.05f}, 0);
            enemies[i]->SetAwake(true);
        }
        for (int i = 0; i < kItems; ++i) {
            if (items[i]->GetPosition().y > -7) continue;
            items[i]->SetTransform({l.item[i].x, 7}, items[i]->GetAngle());
            items[i]->SetLinearVelocity({l.itemVel[i].x, 0});
            items[i]->SetAwake(true);
        }
        world.Step(kDt, 8, 3);
    }
};

}  // namespace

int main() {
    WrapperScene wrapper;
    BareScene bare(b2_dynamicBody);  // the wrapper's mapping of moved bodies
    BareScene naive(b2_kinematicBody);
    for (int i = 0; i < 100; ++i) {  // warm up: pools, contact buffers and the broad-phase reach steady size
        wrapper.Step();
        bare.Step();
        naive.Step();
    }
    Counter::contacts = 0;
    bare.contacts = naive.contacts = 0;

    double wrapperTime = 0, bareTime = 0, naiveTime = 0;  // ms
    long long allocations = 0;
    const auto oneRound = [](auto& scene) {
        return bench::Measure([&] {
            for (int i = 0; i < kSteps / kRounds; ++i) scene.Step();
        });
    };
    for (int round = 0; round < kRounds; ++round) {
        naiveTime += oneRound(naive).ms;
        bareTime += oneRound(bare).ms;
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
    std::printf("physics step ratio wrapper/box2d: %.3f\n", wrapperMs / bareMs);
    return 0;
}
