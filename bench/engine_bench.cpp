// One engine frame with 10,000 active objects, 2,000 waiting routines, 2,000
// running tweens and 1,000 repeating timed calls. Prints the frame cost and
// the heap allocations per frame in steady state.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "AllocCounter.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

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
    Routine Loop(float wait) {
        for (;;) {
            co_await WaitSeconds(wait);
            ++ticks;
        }
    }
};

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
                wt->StartRoutine(wt->Loop(0.5f + 0.001f * static_cast<float>(i % 100)));
                w.tweens()
                    .LocalMoveY(o, 1.f, 1.f + 0.01f * static_cast<float>(i % 50))
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutSine);
                if (i < 1000) wt->InvokeRepeating("Tick", 0.f, 0.1f + 0.001f * static_cast<float>(i % 30));
            }
        }
        app.RunFrames(120);  // warm up: pools and buffers reach their steady size
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.app.RunFrames(1);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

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
    return 0;
}
