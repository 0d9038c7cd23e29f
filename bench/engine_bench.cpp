// One engine frame with 10,000 active objects, 2,000 waiting routines, 2,000
// running tweens and 1,000 repeating timed calls. Prints the frame cost and
// the heap allocations per frame in steady state; then the cost of a message
// to an object of four components, one of which handles it (a bullet's hit).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "AllocCounter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// Rewrites its object's position every frame, so no object is ever idle. It adds to x alone and
// keeps the current y, which a tween moves on the first 2,000 objects.
class Mover final : public Component {
  public:
    void Update() override {
        gameObject().SetLocalPosition(gameObject().localPosition() + Vec3{0.0001f, 0, 0});
    }
};

class Waiter final : public Component {
  public:
    int ticks = 0;
    void Awake() override {
        DefineMethod("Tick", [this] { ++ticks; });
    }
    // Never returns: after each wait it counts and waits again, so one started routine stays
    // pending for the whole run.
    Routine Loop(float wait) {
        for (;;) {
            co_await WaitSeconds(wait);
            ++ticks;
        }
    }
};

struct Hit {
    static constexpr std::string_view name = "Hit";
    using Arg = float;
};
struct Other {
    static constexpr std::string_view name = "Other";
    using Arg = void;
};

class Target final : public Component {
  public:
    float health = 1e9f;
    void Awake() override {
        OnMessage<Other>(&Target::Ignore);
        OnMessage<Hit>(&Target::OnHit);
    }
    void Ignore() {}
    void OnHit(float damage) { health -= damage; }
};

// An enemy's object: the handler sits among components that do not take the message.
GameObject* MakeTarget(World& w) {
    GameObject* o = w.CreateObject("enemy");
    o->AddComponent<Mover>();
    o->AddComponent<Waiter>();
    o->AddComponent<Target>();
    o->AddComponent<Mover>();
    return o;
}

struct Scene {
    HeadlessApp app;
    explicit Scene() {
        World& w = app.world();
        GameObject* root = w.CreateObject("root");
        for (int i = 0; i < 10000; ++i) {
            GameObject* o = w.CreateObject("obj", root);
            o->AddComponent<Mover>();
            if (i < 2000) {
                auto* wt = o->AddComponent<Waiter>();
                // Waits run from 0.5 s to 0.599 s, 20 routines on each value (objects 3 and 103
                // both wait 0.503 s), so the wake-ups spread over several frames.
                wt->StartRoutine(wt->Loop(0.5f + 0.001f * static_cast<float>(i % 100)));
                w.tweens()
                    .LocalMoveY(o, 1.f, 1.f + 0.01f * static_cast<float>(i % 50))
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutSine);
                // The string must match the name given to DefineMethod in Awake. Intervals run
                // from 0.1 s to 0.129 s.
                if (i < 1000) wt->InvokeRepeating("Tick", 0.f, 0.1f + 0.001f * static_cast<float>(i % 30));
            }
        }
        app.RunFrames(120);  // warm up: pools and buffers reach their steady size
    }
};

void BM_EngineFrame(benchmark::State& state) {
    // Built before the timed loop, so neither the set-up nor its warm-up counts.
    Scene s;
    for (auto _ : state) s.app.RunFrames(1);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_SendMessage(benchmark::State& state) {
    HeadlessApp app;
    GameObject* o = MakeTarget(app.world());
    const float damage = 2.f;
    for (auto _ : state) benchmark::DoNotOptimize(o->SendMessage<Hit>(damage));
}
BENCHMARK(BM_SendMessage);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Scene s;
    constexpr int kFrames = 600;
    const bench::Cost cost = bench::Measure([&] { s.app.RunFrames(kFrames); });
    std::printf("engine frame: %.3f ms, allocations per frame: %lld\n", cost.ms / kFrames,
                bench::PerFrame(cost.allocations, kFrames));

    GameObject* o = MakeTarget(s.app.world());
    constexpr int kMessages = 1000000;
    const float damage = 2.f;
    const bench::Cost sends = bench::Measure([&] {
        for (int i = 0; i < kMessages; ++i) o->SendMessage<Hit>(damage);
    });
    std::printf("message: %.1f ns, allocations: %lld in %d\n", sends.ms * 1e6 / kMessages, sends.allocations,
                kMessages);
    return 0;
}
