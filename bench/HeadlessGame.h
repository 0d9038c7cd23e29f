#pragma once
// Benchmarks that play the real game: quiet logging, and the game built headless into a world.

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace bench {

// Logs errors only, on the console.
inline void QuietLog() {
    engine::LogOptions log;
    log.toFile = false;
    log.consoleLevel = engine::LogLevel::Error;
    engine::Log::Init(log);
}

// A headless run of the invincible bot with seed 1: classic `level`, or the endless mode (the
// benches' long steady play) when `level` is 0.
inline app::Options BotOptions(int32_t level = 0) {
    app::Options o;
    o.headless = true;
    o.endless = level == 0;
    if (level > 0) o.level = level;
    o.autoplay = true;
    o.invincible = true;
    o.seed = 1;
    return o;
}

inline app::Options EndlessBotOptions() {
    return BotOptions();
}

// Installs the services and builds the game the options ask for; false (said why) when refused.
inline bool BuildHeadlessGame(engine::World& w, const app::Options& o) {
    std::string refusal;
    if (!app::InstallServices(w, o, refusal)) {
        std::printf("%s\n", refusal.c_str());
        return false;
    }
    app::BuildGame(w, o);
    return true;
}

}  // namespace bench
