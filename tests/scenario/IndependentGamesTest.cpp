// Two games in one process are two independent games: every game's state
// lives in its own world. Games stepped side by side, frame by frame, and
// games run at once on threads (one world each) must report exactly what the
// same runs report alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/ReplaySetup.h"
#include "engine/core/World.h"

namespace app {
namespace {

// A bot run of a classic level (from `wave`) or of the endless mode.
Options Runs(int level, bool endless, uint32_t seed, bool invincible, int wave = 1) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.seedGiven = true;
    o.seed = seed;
    o.invincible = invincible;
    o.wave = wave;
    if (endless) {
        o.endless = true;
        o.maxGameSeconds = 90;  // an endless run ends only when the ship is lost
    } else {
        o.level = level;
    }
    return o;
}

// A run's report without its wall time.
std::string Comparable(const RunReport& r) {
    return ComparableReport(ToJson(r)).dump();
}

// One game in a world of its own.
struct Game {
    explicit Game(const Options& options) : o(options), w(options.seed) {
        std::string refusal;
        EXPECT_TRUE(InstallServices(w, o, refusal)) << refusal;
        game = std::make_unique<HeadlessGame>(w, o);
    }
    Options o;
    engine::World w;
    std::unique_ptr<HeadlessGame> game;
};

std::string Alone(const Options& o) {
    Game g(o);
    while (g.game->Step()) {
    }
    return Comparable(g.game->Finish());
}

TEST(IndependentGames, TwoGamesSteppedAlternatelyReportWhatEachReportsAlone) {
    const Options classic = Runs(12, false, 3, true);
    const Options endless = Runs(1, true, 5, false);
    const std::string classicAlone = Alone(classic), endlessAlone = Alone(endless);
    ASSERT_NE(classicAlone.find("\"complete\""), std::string::npos) << classicAlone;

    Game a(classic), b(endless);
    bool aRuns = true, bRuns = true;
    while (aRuns || bRuns) {
        if (aRuns) aRuns = a.game->Step();
        if (bRuns) bRuns = b.game->Step();
    }
    EXPECT_EQ(Comparable(a.game->Finish()), classicAlone);
    EXPECT_EQ(Comparable(b.game->Finish()), endlessAlone);
}

TEST(IndependentGames, FourGamesOnFourThreadsReportWhatEachReportsAlone) {
    const std::vector<Options> runs = {Runs(5, false, 1, true, 99), Runs(7, false, 2, false),
                                       Runs(1, true, 4, false), Runs(12, false, 6, true)};
    std::vector<std::string> alone;
    for (const Options& o : runs) alone.push_back(Alone(o));

    std::vector<std::string> together(runs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i) threads.emplace_back([&, i] { together[i] = Alone(runs[i]); });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(together[i], alone[i]) << "run " << i;
}

}  // namespace
}  // namespace app
