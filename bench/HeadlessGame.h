#pragma once
// Benchmarks that play the real game: quiet logging, and the game built headless into a world.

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

// A headless endless run of the invincible bot with seed 1: the benches' long steady play.
inline app::Options EndlessBotOptions() {
    app::Options o;
    o.headless = true;
    o.endless = true;
    o.autoplay = true;
    o.invincible = true;
    o.seed = 1;
    return o;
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
