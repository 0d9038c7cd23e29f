// Worlds share nothing: four of them stepped at once on four threads play exactly as each does
// alone. Run under ThreadSanitizer in CI (preset tsan), where a shared counter, pool or list
// shows up as a race even when the results happen to agree.

#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPatterns.h"
#include "engine/shots/ShotPool.h"
#include "frontends/headless/HeadlessApp.h"

namespace engine {
namespace {

// What one world did, in a form two runs can be compared by.
struct Result {
    uint64_t frames = 0;
    uint64_t triggers = 0, collisions = 0;
    uint64_t routineSteps = 0, ticks = 0, spawned = 0, volleys = 0;
    uint64_t events = 14695981039346656037ull;  // hash of every contact and its frame, in order
    uint64_t poses = 14695981039346656037ull;   // hash of the eggs' final positions
    int32_t nextRandom = 0;
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r) {
    return os << "frames " << r.frames << ", triggers " << r.triggers << ", collisions " << r.collisions
              << ", routine steps " << r.routineSteps << ", ticks " << r.ticks << ", spawned " << r.spawned
              << ", volleys " << r.volleys << ", events " << r.events << ", poses " << r.poses << ", random "
              << r.nextRandom;
}

void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

void Mix(uint64_t& h, const std::string& s) {
    Mix(h, s.data(), s.size());
}

// Notes every contact its object receives.
class Witness final : public Component {
  public:
    explicit Witness(Result* r) : r_(r) {}
    void OnTriggerEnter(Collider2D& other) override { Note(other, true); }
    void OnCollisionEnter(Collider2D& other) override { Note(other, false); }

  private:
    void Note(Collider2D& other, bool trigger) {
        ++(trigger ? r_->triggers : r_->collisions);
        const uint64_t frame = world().frameCount();
        Mix(r_->events, &frame, sizeof frame);
        Mix(r_->events, gameObject().name());
        Mix(r_->events, other.gameObject().name());
    }
    Result* r_;
};

// A shot moved by code that is gone once it hits something.
class Dart final : public Component {
  public:
    Vec3 velocity;
    void Update() override { gameObject().Translate(velocity * world().deltaTime()); }
    void OnTriggerEnter(Collider2D&) override { world().Destroy(&gameObject()); }
};

// Drops eggs on a timed call and throws darts from a routine, with nested routines and every
// kind of wait.
class Director final : public Component {
  public:
    explicit Director(Result* r) : r_(r) {}
    std::vector<Handle<GameObject>> eggs;

    void Awake() override {
        DefineMethod("Drop", [this] {
            ++r_->ticks;
            DropEgg();
        });
    }
    void Start() override {
        InvokeRepeating("Drop", 0.1f, 0.25f);
        StartRoutine(Throwing());
    }

    void DropEgg() {
        World& w = world();
        GameObject* egg = w.CreateObject("egg" + std::to_string(++r_->spawned));
        egg->SetPosition({w.RandomFloat(-4, 4), w.RandomFloat(3, 6), 0});
        egg->AddComponent<Rigidbody2D>();
        egg->AddComponent<Collider2D>()->SetCircle(w.RandomFloat(0.2f, 0.5f));
        egg->AddComponent<Witness>(r_);
        eggs.emplace_back(egg);
    }

  private:
    Routine Throwing() {
        for (;;) {
            co_await WaitSeconds(world().RandomFloat(0.05f, 0.2f));
            Throw();
            co_await NextFrame();
            co_await Pause();
        }
    }
    Routine Pause() {
        ++r_->routineSteps;
        co_await WaitRealtime(0.02f);
        co_await WaitSeconds(0.03f);
        ++r_->routineSteps;
    }
    void Throw() {
        World& w = world();
        GameObject* dart = w.CreateObject("dart" + std::to_string(++r_->spawned));
        dart->SetPosition({w.RandomFloat(-4, 4), -3, 0});
        auto* d = dart->AddComponent<Dart>();
        d->velocity = {w.RandomFloat(-1, 1), 6, 0};
        auto* c = dart->AddComponent<Collider2D>();
        c->SetCircle(0.1f);
        c->SetTrigger(true);
        dart->AddComponent<Witness>(r_);
        w.Destroy(dart, 2.f);  // a dart that hits nothing leaves
    }
    Result* r_;
};

void Build(World& w, Result& r) {
    Physics2D::Install(w);
    GameObject* floor = w.CreateObject("floor");
    floor->SetPosition({0, -4, 0});
    floor->AddComponent<Collider2D>()->SetBox({20, 1});
    floor->AddComponent<Witness>(&r);

    // A solid block swept to and fro by a tween, in the darts' way.
    GameObject* block = w.CreateObject("block");
    block->SetPosition({-4, 1, 0});
    block->AddComponent<Collider2D>()->SetBox({1.5f, 0.5f});
    block->AddComponent<Witness>(&r);
    w.tweens().MoveX(block, 4, 1.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

    // A gun above that sprays bullets down at the eggs.
    auto patterns = std::make_shared<ShotPatterns>();
    patterns->Add("Spray", R"({"steps": [{"fire": {"count": 5, "spread": 60, "speed": 4, "jitter": 3,
                                                    "direction": {"type": "absolute", "angle": -90}}},
                                          {"wait": 0.4}]})");
    w.SetService(patterns);
    GameObject* poolObject = w.CreateObject("bullets");
    auto* pool = poolObject->AddComponent<ShotPool>();
    pool->maxLifetime = 3;
    pool->decorate = [&r](GameObject& b) { b.AddComponent<Witness>(&r); };
    GameObject* gun = w.CreateObject("gun");
    gun->SetPosition({0, 7, 0});
    auto* shots = gun->AddComponent<ShotController>();
    shots->pool = pool;
    shots->pattern = "Spray";
    shots->StartShotRoutine();

    GameObject* director = w.CreateObject("director");
    auto* d = director->AddComponent<Director>(&r);
    for (int i = 0; i < 6; ++i) d->DropEgg();
}

// One world built from `seed`, stepped by whichever thread calls Run.
struct Game {
    explicit Game(uint32_t seed) : app({.frameTime = 1.f / 60.f, .seed = seed}) { Build(app.world(), r); }

    void Run(int frames) { app.RunFrames(frames); }

    Result Finish() {
        World& w = app.world();
        r.frames = w.frameCount();
        r.volleys = w.Find("gun")->GetComponent<ShotController>()->volleysFired();
        for (const auto& egg : w.Find("director")->GetComponent<Director>()->eggs) {
            if (const GameObject* o = egg.get()) {
                const Vec3 p = o->position();
                Mix(r.poses, &p, sizeof p);
            }
        }
        r.nextRandom = w.RandomInt(0, 1 << 30);
        return r;
    }

    Result r;
    HeadlessApp app;
};

Result Play(uint32_t seed, int frames) {
    Game g(seed);
    g.Run(frames);
    return g.Finish();
}

constexpr uint32_t kSeeds[] = {11, 22, 33, 44};
constexpr int kFrames = 600;

TEST(WorldThreads, FourWorldsOnFourThreadsPlayAsEachDoesAlone) {
    std::vector<Result> alone;
    for (uint32_t seed : kSeeds) alone.push_back(Play(seed, kFrames));
    for (const Result& r : alone) {
        // The scene does what it is there for: contacts of both kinds, routines, calls, shots.
        EXPECT_GT(r.triggers, 20u) << r;
        EXPECT_GT(r.collisions, 20u) << r;
        EXPECT_GT(r.routineSteps, 20u) << r;
        EXPECT_GT(r.volleys, 10u) << r;
    }
    EXPECT_NE(alone[0], alone[1]) << "the seeds make different games";

    std::vector<Result> together(std::size(kSeeds));
    std::latch start(static_cast<std::ptrdiff_t>(std::size(kSeeds)));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::size(kSeeds); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();  // all four build and step at once
            together[i] = Play(kSeeds[i], kFrames);
        });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < std::size(kSeeds); ++i) EXPECT_EQ(together[i], alone[i]) << "seed " << kSeeds[i];
}

TEST(WorldThreads, AWorldHandedFromThreadToThreadPlaysAsOnOne) {
    // One thread at a time, each a third of the run: routine frames made on one thread are freed
    // on another.
    const Result alone = Play(kSeeds[0], kFrames);
    Game g(kSeeds[0]);
    for (int leg = 0; leg < 2; ++leg) std::thread([&] { g.Run(kFrames / 3); }).join();
    g.Run(kFrames - 2 * (kFrames / 3));
    EXPECT_EQ(g.Finish(), alone);
}

}  // namespace
}  // namespace engine
