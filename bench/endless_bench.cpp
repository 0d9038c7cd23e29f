// One endless run of 100 maps (the map files over and over), headless through the real game: the bot steers
// the invincible ship. Times every frame and prints the mean frame cost of
// maps 1-10 and of maps 91-100, measured in the same run, with the objects
// under the field at the end, and last their ratio.

#include <chrono>
#include <cstdio>
#include <string>

#include "HeadlessGame.h"

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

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
    // The run's n-th map (the map numbers start again at 1 after the last file).
    int map = 0;
    int32_t lastId = -1;
    while (w.time() < kMaxGameSeconds) {
        if (game::LevelLoader::idMap != lastId) {
            lastId = game::LevelLoader::idMap;
            ++map;
        }
        if (map > kMaps) break;
        const auto t0 = std::chrono::steady_clock::now();
        w.Step(kFrame);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (map >= 1 && map <= kGroup) {
            early += ms;
            ++earlyFrames;
        } else if (map > kMaps - kGroup && map <= kMaps) {
            late += ms;
            ++lateFrames;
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
    const double earlyMs = early / static_cast<double>(earlyFrames),
                 lateMs = late / static_cast<double>(lateFrames);
    std::printf("maps 1-%d: %.4f ms per frame (%lld frames)\n", kGroup, earlyMs, earlyFrames);
    std::printf("maps %d-%d: %.4f ms per frame (%lld frames)\n", kMaps - kGroup + 1, kMaps, lateMs,
                lateFrames);
    std::printf("endless frame ratio maps %d-%d / maps 1-%d: %.3f\n", kMaps - kGroup + 1, kMaps, kGroup,
                lateMs / earlyMs);
    return 0;
}
