// One endless run of 100 maps (the map files over and over), headless through the real game: the bot steers
// the invincible ship. Times every frame and prints the mean frame cost of
// maps 1-10 and of maps 91-100, measured in the same run, with the objects
// under the field at the end, each map's cost early and late (the map files
// come round again), and last the ratio of the two groups.

#include <chrono>
#include <cstdio>
#include <string>

#include "HeadlessGame.h"

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kMaps = 100;
constexpr int kGroup = 10;
// Bound of the run, game seconds (a map takes a minute or two).
constexpr double kMaxGameSeconds = 4 * 3600;

size_t CountObjects(const engine::GameObject& o) {
    size_t n = 1;
    for (const auto& c : o.children()) n += CountObjects(*c);
    return n;
}

}  // namespace

int main() {
    bench::QuietLog();
    app::Options o = bench::EndlessBotOptions();
    engine::World w(o.seed);
    if (!bench::BuildHeadlessGame(w, o)) return 1;

    double early = 0, late = 0;  // ms
    long long earlyFrames = 0, lateFrames = 0;
    // By place in the group: the same map files come round again, so each pair is one map's
    // frames early and late in the run.
    double earlyMap[kGroup] = {}, lateMap[kGroup] = {};
    long long earlyMapFrames[kGroup] = {}, lateMapFrames[kGroup] = {};
    // The run's n-th map (the map numbers start again at 1 after the last file).
    int map = 0;
    int32_t lastId = -1;
    while (w.time() < kMaxGameSeconds) {
        // Map 0 is the start before the first map loads: no map of the run.
        if (game::LevelState::Of(w).idMap != lastId) {
            lastId = game::LevelState::Of(w).idMap;
            if (lastId > 0) ++map;
        }
        if (map > kMaps) break;
        const auto t0 = std::chrono::steady_clock::now();
        w.Step(kFrame);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (map >= 1 && map <= kGroup) {
            early += ms;
            ++earlyFrames;
            earlyMap[map - 1] += ms;
            ++earlyMapFrames[map - 1];
        } else if (map > kMaps - kGroup && map <= kMaps) {
            late += ms;
            ++lateFrames;
            lateMap[map - 1 - (kMaps - kGroup)] += ms;
            ++lateMapFrames[map - 1 - (kMaps - kGroup)];
        }
    }
    size_t objects = 0;
    for (const auto& r : w.roots()) objects += CountObjects(*r);
    std::printf("reached the run's map %d after %.0f s of game time; %zu objects in the world\n", map,
                w.time(), objects);
    if (earlyFrames == 0 || lateFrames == 0) {
        std::printf("the run did not reach maps %d-%d\n", kMaps - kGroup + 1, kMaps);
        return 1;
    }
    for (int k = 0; k < kGroup; ++k) {
        if (earlyMapFrames[k] == 0 || lateMapFrames[k] == 0) continue;
        std::printf("map %d of the group: %.4f ms per frame early (%lld frames), %.4f late (%lld)\n", k + 1,
                    earlyMap[k] / static_cast<double>(earlyMapFrames[k]), earlyMapFrames[k],
                    lateMap[k] / static_cast<double>(lateMapFrames[k]), lateMapFrames[k]);
    }
    const double earlyMs = early / static_cast<double>(earlyFrames),
                 lateMs = late / static_cast<double>(lateFrames);
    std::printf("maps 1-%d: %.4f ms per frame (%lld frames)\n", kGroup, earlyMs, earlyFrames);
    std::printf("maps %d-%d: %.4f ms per frame (%lld frames)\n", kMaps - kGroup + 1, kMaps, lateMs,
                lateFrames);
    std::printf("endless frame ratio maps %d-%d / maps 1-%d: %.3f\n", kMaps - kGroup + 1, kMaps, kGroup,
                lateMs / earlyMs);
    return 0;
}
