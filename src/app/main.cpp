// eggstorm: the game in a window, or headless for tools, tests and bots.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "level/MapTools.h"
#include "platform/FileSystemPaths.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ShotPatterns.h"
#include "platform/World.h"
#include "platform/sdl/Gallery.h"
#include "platform/sdl/SdlApp.h"
#include "scene/SoundBank.h"

namespace {

uint32_t SeedFrom(const app::Options& o) {
    if (o.seedGiven) return o.seed;
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A window can open: the video system starts, on a real display unless a driver was chosen
// by hand (SDL falls back to its offscreen driver when no display answers).
bool HasDisplay() {
    const bool chosen = EnvSet("SDL_VIDEODRIVER");
    if (!chosen && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    const bool shown = chosen || (name != "offscreen" && name != "dummy" && !name.empty());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    app::Options options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;

    // Tools for level authors: no window, no log file.
    if (!options.checkMap.empty()) return game::RunCheckMap(options.checkMap, std::cout, std::cerr);
    if (options.lintMaps) {
        const auto assets = engine::AssetDir();
        const std::string dir = options.lintDir.empty() ? (assets / "Maps").string() : options.lintDir;
        const int maps =
            game::RunLintMaps(dir, game::DefaultMapLintRules((assets / "paths").string()), std::cout);
        const int badShots = engine::ShotPatterns::Lint(assets / "shots", std::cout);
        if (badShots >= 0)
            std::cout << "lint-shots: " << badShots
                      << (badShots == 1 ? " bad pattern file\n" : " bad pattern files\n");
        return maps != 0 ? maps : (badShots != 0 ? 1 : 0);
    }
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "eggstorm: no display to open a window on; use --headless (e.g. eggstorm --headless "
                     "--autoplay --level 1 --report) or run under xvfb-run\n");
        return 2;
    }

    engine::LogOptions logOptions;
    logOptions.toFile = !options.headless;
    logOptions.consoleLevel = options.headless ? engine::LogLevel::Warn : engine::LogLevel::Info;
    engine::Log::Init(logOptions);
    options.seed = SeedFrom(options);

    engine::World world(options.seed);
    if (std::string refusal; !app::InstallServices(world, options, refusal)) {
        std::fprintf(stderr, "eggstorm: %s\n", refusal.c_str());
        if (!options.headless) engine::ShowErrorBox("Eggstorm", refusal);
        return app::kExitSaveInUse;
    }
    if (options.headless) {
        const app::RunReport report = app::RunHeadless(world, options);
        if (options.report) std::printf("%s\n", app::ToJson(report).c_str());
        return report.result == "error" ? 1 : 0;
    }

    engine::SdlOptions sdl;
    sdl.fullscreen = false;
    sdl.mute = options.mute;
    sdl.screenshot = options.screenshot;
    sdl.frames = options.frames;
    sdl.fixedStep = !options.screenshot.empty();
    sdl.windowStore = world.GetService<engine::KeyValueStore>();
    if (options.report) {
        sdl.onFirstFrame = [started] {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            std::printf("{\"startupMs\": %.0f}\n", ms);
            std::fflush(stdout);
        };
    }
    // The sounds are synthesised while the window opens and the sprites are rasterised.
    std::future<game::SoundBank> sounds;
    if (!options.gallery) sounds = std::async(std::launch::async, game::BuildSoundBank);
    return engine::RunSdl(world, sdl, [&](engine::World& w) {
        if (options.gallery) {
            engine::BuildGallery(w);
        } else {
            w.SetService(std::make_shared<game::SoundBank>(sounds.get()));
            app::BuildGame(w, options);
        }
    });
}
