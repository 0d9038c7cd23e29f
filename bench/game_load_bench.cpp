// The game's own load: the seeded invincible bot plays level 10, level 30 (the whole level,
// its boss included) and 10 minutes of endless, headless through the real game at fixed 1/60 s
// frames. For each run it prints the time the physics took per frame, the whole frame, and the
// process's CPU time over its wall time (above 1 when a second thread works beside the game);
// last the same over all three runs.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "HeadlessGame.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics2D.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Times frame step 2. The physics is the only system with work in that step: a stopwatch system
// registered before it starts the clock, and one registered after it (as soon as the game has
// installed the physics) stops it.
class PhysicsStopwatch final : public engine::WorldSystem {
  public:
    explicit PhysicsStopwatch(engine::World& w) : world_(w) { w.AddSystem(this); }
    ~PhysicsStopwatch() override {
        world_.RemoveSystem(&stop_);
        world_.RemoveSystem(this);
    }
    PhysicsStopwatch(const PhysicsStopwatch&) = delete;
    PhysicsStopwatch& operator=(const PhysicsStopwatch&) = delete;

    void BeginFrame(engine::World& w) override {
        if (!stopAdded_ && w.GetService<engine::Physics2D>()) {
            w.AddSystem(&stop_);
            stopAdded_ = true;
        }
    }
    void Physics(engine::World&) override { start_ = Clock::now(); }

    double seconds() const { return stop_.seconds; }

  private:
    struct Stop final : engine::WorldSystem {
        explicit Stop(PhysicsStopwatch* w) : watch(w) {}
        PhysicsStopwatch* watch;
        double seconds = 0;
        void Physics(engine::World&) override {
            seconds += std::chrono::duration<double>(Clock::now() - watch->start_).count();
        }
    };
    engine::World& world_;
    Clock::time_point start_{};
    Stop stop_{this};
    bool stopAdded_ = false;
};

struct Totals {
    double physics = 0, wall = 0, cpu = 0;
    unsigned long long frames = 0;
};

bool Run(const char* name, app::Options o, Totals& all) {
    engine::World w(o.seed);
    std::string refusal;
    if (!app::InstallServices(w, o, refusal)) {
        std::printf("%s: %s\n", name, refusal.c_str());
        return false;
    }
    PhysicsStopwatch watch(w);
    const double cpu0 = CpuSeconds();
    const auto wall0 = Clock::now();
    const app::RunReport r = app::RunHeadless(w, o);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = CpuSeconds() - cpu0;
    if (r.frames == 0 || r.result == "error") {
        std::printf("%s: the run did not play (%s)\n", name, r.result.c_str());
        return false;
    }
    const double frames = static_cast<double>(r.frames);
    const double ratio = cpu / wall;
    std::printf(
        "%s: %s after %.0f s of game time (%llu frames, %d bosses defeated); physics %.4f ms per "
        "frame, frame %.4f ms, process CPU / wall %.2f\n",
        name, r.result.c_str(), r.gameSeconds, static_cast<unsigned long long>(r.frames), r.bossesDefeated,
        1e3 * watch.seconds() / frames, 1e3 * wall / frames, ratio);
    all.physics += watch.seconds();
    all.wall += wall;
    all.cpu += cpu;
    all.frames += r.frames;
    return true;
}

}  // namespace

int main() {
    bench::QuietLog();
    app::Options endless = bench::EndlessBotOptions();
    endless.maxGameSeconds = 600;
    Totals all;
    const bool ok = Run("level 10", bench::BotOptions(10), all) &&
                    Run("level 30", bench::BotOptions(30), all) && Run("endless 10 min", endless, all);
    if (!ok) return 1;
    std::printf("game load: physics %.4f ms per frame, process CPU / wall %.2f\n",
                1e3 * all.physics / static_cast<double>(all.frames), all.cpu / all.wall);
    return 0;
}
