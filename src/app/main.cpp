// eggstorm: the game in a window, or headless for tools, tests and bots.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/DirectStart.h"
#include "level/MapTools.h"
#include "platform/FileSystemPaths.h"
#include "platform/Log.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/TextResources.h"
#include "platform/WaypointPaths.h"
#include "platform/World.h"
#include "platform/sdl/Gallery.h"
#include "platform/sdl/SdlApp.h"
#include "player/PlayerController.h"
#include "scene/GameBoot.h"

namespace {

uint32_t SeedFrom(const app::Options& o) {
    if (o.seedGiven) return o.seed;
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The services every run needs: the store, text resources and the named paths.
void InstallServices(engine::World& w, const app::Options& o) {
    std::shared_ptr<engine::KeyValueStore> store;
    if (!o.save.empty()) {
        store = std::make_shared<engine::SqliteKeyValueStore>(o.save);
    } else if (o.headless) {
        store = std::make_shared<engine::MemoryKeyValueStore>();  // a bot never touches the player's save
    } else {
        store = std::make_shared<engine::SqliteKeyValueStore>();
    }
    w.SetService<engine::KeyValueStore>(store);
    w.SetService(std::make_shared<engine::TextResources>());
    auto paths = std::make_shared<engine::WaypointPaths>();
    paths->LoadDirectory(engine::AssetDir() / "paths");
    w.SetService(paths);
}

void BuildGame(engine::World& w, const app::Options& o) {
    game::BootGame(w, game::BootOptions{o.dev});
    game::PlayerController::invincible = o.invincible;  // tests and soak runs only
    if (o.level || o.endless) {
        engine::GameObject* starter = w.CreateObject("DirectStart");
        starter->AddComponent<app::DirectStart>(o.level.value_or(1), o.endless);
        w.DontDestroyOnLoad(starter);  // outlives the start scene
    }
}

int RunHeadless(engine::World& w, const app::Options& o) {
    BuildGame(w, o);
    constexpr float kFrame = 1.f / 60.f;
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    const int limit = o.frames > 0 ? o.frames : -1;
    while (w.time() < o.maxGameSeconds && (limit < 0 || frames < static_cast<uint64_t>(limit))) {
        w.Step(kFrame);
        ++frames;
        // Time scale 0 (a panel) would otherwise spin for ever.
        if (w.unscaledTime() > o.maxGameSeconds * 4) break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (o.report) {
        std::printf(
            "{\"mode\": \"%s\", \"seed\": %u, \"gameSeconds\": %.1f, \"frames\": %llu, \"wallSeconds\": "
            "%.2f}\n",
            o.endless ? "endless" : "classic", o.seed, w.time(), static_cast<unsigned long long>(frames),
            wall);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;

    // Tools for level authors: no window, no log file.
    if (!options.checkMap.empty()) return game::RunCheckMap(options.checkMap, std::cout, std::cerr);
    if (options.lintMaps) {
        const auto assets = engine::AssetDir();
        const std::string dir = options.lintDir.empty() ? (assets / "Maps").string() : options.lintDir;
        return game::RunLintMaps(dir, game::DefaultMapLintRules((assets / "paths").string()), std::cout);
    }

    engine::LogOptions logOptions;
    logOptions.toFile = !options.headless;
    logOptions.consoleLevel = options.headless ? engine::LogLevel::Warn : engine::LogLevel::Info;
    engine::Log::Init(logOptions);
    options.seed = SeedFrom(options);

    engine::World world(options.seed);
    InstallServices(world, options);
    if (options.headless) return RunHeadless(world, options);

    engine::SdlOptions sdl;
    sdl.fullscreen = false;
    sdl.mute = options.mute;
    sdl.screenshot = options.screenshot;
    sdl.frames = options.frames;
    sdl.fixedStep = !options.screenshot.empty();
    sdl.windowStore = world.GetService<engine::KeyValueStore>();
    return engine::RunSdl(world, sdl, [&](engine::World& w) {
        if (options.gallery) {
            engine::BuildGallery(w);
        } else {
            BuildGame(w, options);
        }
    });
}
