// eggstorm: the game in a window, or headless for tools, tests and bots.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/CommandLine.h"
#include "app/ContentLint.h"
#include "app/ExitStatus.h"
#include "app/HeadlessRun.h"
#include "app/LastReplayKeeper.h"
#include "app/OnlineScores.h"
#include "app/ReplaySetup.h"
#include "app/SessionWorlds.h"
#include "app/TextLint.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartupMark.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/storage/KeyValueStore.h"
#include "frontends/sdl/Gallery.h"
#include "frontends/sdl/SdlApp.h"
#include "level/Campaign.h"
#include "level/LevelPacks.h"
#include "level/MapTools.h"
#include "scene/PackContent.h"
#include "scene/SoundBank.h"
#include "shell/GameManager.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/GameTypes.h"
#endif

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
    // Kept for the window: opening the display again costs a good part of the start-up.
    if (!shown) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

#if !defined(__EMSCRIPTEN__)
// The folder of this program's binary; empty when it cannot be told.
std::filesystem::path ProgramDir(bool headless) {
    if (!headless) {
        if (char* base = SDL_GetBasePath()) {
            std::filesystem::path dir(base);
            SDL_free(base);
            return dir;
        }
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

// Finds the data folder like an installed program and hands it to the rest of the program
// through $EGGSTORM_ASSETS. None found: says where it looked (a message box too, when a window
// would open) and gives the exit status.
std::optional<int> ChooseAssetDir(const app::Options& o) {
    const engine::AssetSearch search = engine::FindAssetDir(ProgramDir(o.headless));
    if (search.found.empty()) {
        const std::string text = engine::NoAssetsMessage(search);
        std::fprintf(stderr, "eggstorm: %s\n", text.c_str());
        if (!o.headless && o.checkMap.empty() && !o.lintMaps) engine::ShowErrorBox("Eggstorm", text);
        return app::kExitRefused;
    }
    setenv("EGGSTORM_ASSETS", search.found.c_str(), 1);
    return std::nullopt;
}
#endif

#if defined(__EMSCRIPTEN__)
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

}  // namespace

#if defined(__EMSCRIPTEN__)
// The page's read-only view of the game, for its tests and tools.
namespace WebState {
engine::World* world = nullptr;
double firstFrameMs = -1;  // since the page's navigation
std::string json;

// The first active object under `from` (itself included) on the path "A/B": an object named B
// somewhere under one named A.
engine::GameObject* FindActive(engine::GameObject& from, std::string_view path) {
    if (!from.activeInHierarchy()) return nullptr;
    const size_t slash = path.find('/');
    if (from.name() == path.substr(0, slash)) {
        if (slash == std::string_view::npos) return &from;
        for (const auto& child : from.children())
            if (engine::GameObject* o = FindActive(*child, path.substr(slash + 1))) return o;
    }
    for (const auto& child : from.children())
        if (engine::GameObject* o = FindActive(*child, path)) return o;
    return nullptr;
}
}  // namespace WebState

// Screen, level, coins, the time of the first frame, why progress is not saved and the level pack
// played ("": the campaign), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* eggstorm_state_json() {
    const game::GameManager* gm = WebState::world ? game::GameManager::Existing(*WebState::world) : nullptr;
    const engine::KeyValueStore* store =
        WebState::world ? WebState::world->GetService<engine::KeyValueStore>() : nullptr;
    WebState::json = fmt::format(
        R"({{"screen": "{}", "level": {}, "coins": {}, "firstFrameMs": {:.0f}, "notSaving": {}, "pack": {}}})",
        gm ? std::string(game::Name(game::Session::Of(std::as_const(*WebState::world)).scene)) : "",
        gm ? gm->level : 0, store ? store->GetInt("coin", 0) : 0, WebState::firstFrameMs,
        nlohmann::json(store ? std::string(store->NotSavingReason()) : std::string()).dump(),
        nlohmann::json(gm ? game::Campaign::Of(*WebState::world).packId : std::string()).dump());
    return WebState::json.c_str();
}

// Where the active object of that name is, in canvas pixels of the window (a UI object's rect;
// a world object's position as an empty rect), and a text's font size in them; "null" when
// there is none. "Row/Check" names the first "Check" under the active "Row".
extern "C" EMSCRIPTEN_KEEPALIVE const char* eggstorm_find_json(const char* name) {
    if (!WebState::world || !name) return "null";
    engine::GameObject* o = nullptr;
    for (const auto& root : WebState::world->roots()) {
        if ((o = WebState::FindActive(*root, name))) break;
    }
    if (!o) return "null";
    const engine::Camera& camera = engine::Camera::Of(*WebState::world);
    engine::Vec2 a{}, b{};
    if (const auto* rt = o->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rt->CanvasRect();
        a = camera.CanvasToWindow({r.x, r.y});
        b = camera.CanvasToWindow({r.xMax(), r.yMax()});
    } else {
        a = b = camera.CanvasToWindow(engine::Camera::WorldToScreen(o->position()));
    }
    // A text's letters, as tall as its font size in window pixels.
    const auto* text = o->GetComponent<engine::Text>();
    WebState::json =
        fmt::format(R"({{"x": {:.1f}, "y": {:.1f}, "w": {:.1f}, "h": {:.1f}, "font": {:.1f}}})",
                    std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y),
                    text ? static_cast<float>(text->fontSize()) * camera.scale() : 0.f);
    return WebState::json.c_str();
}

// The page stored a level pack under the save folder's "levels": the game reads its packs again.
// Returns them as JSON (app::ReloadLevelPacks).
extern "C" EMSCRIPTEN_KEEPALIVE const char* eggstorm_reload_packs() {
    if (!WebState::world) return "[]";
    WebState::json = app::ReloadLevelPacks(*WebState::world);
    return WebState::json.c_str();
}

// The page covers the game with a card of its own (a phone turned sideways) or takes it away:
// the game takes it as the page hidden (a level pauses) or shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void eggstorm_set_covered(int covered) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = covered ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
    SDL_PushEvent(&e);
}
#endif

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    engine::MarkStartup("main");
    static app::Options options;  // the scene keeps it; in the browser past main()
    std::optional<engine::World> localWorld;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;
#if !defined(__EMSCRIPTEN__)
    if (auto status = ChooseAssetDir(options)) return *status;
#if defined(EGGSTORM_APP_ID)
    // The window's class is the desktop entry's name, so that the desktop shows its icon for it.
    setenv("SDL_VIDEO_X11_WMCLASS", EGGSTORM_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", EGGSTORM_APP_ID, 0);
#endif
#endif

    // Tools for level authors: no window, no log file.
    if (!options.checkMap.empty()) {
        const std::string paths = (engine::AssetDir() / "paths").string();
        return game::RunCheckMap(options.checkMap, game::DefaultMapLintRules(paths), std::cout, std::cerr);
    }
    if (options.lintMaps) return app::RunContentLint(engine::AssetDir(), options.lintDir, std::cout);
    if (options.lintText) return app::RunTextLint(engine::AssetDir(), std::cout);
    if (!options.levels.empty()) {
        const game::LevelPack pack =
            game::ReadCheckedLevelPack(std::filesystem::absolute(options.levels).lexically_normal());
        if (!pack.ok()) {
            std::fprintf(stderr, "eggstorm: the level pack %s cannot be played: %s\n", options.levels.c_str(),
                         pack.problem.c_str());
            return 2;
        }
    }
    if (!options.headless && !kBrowser && !HasDisplay()) {
        std::fprintf(stderr,
                     "eggstorm: no display to open a window on; use --headless (e.g. eggstorm --headless "
                     "--autoplay --level 1 --report) or run under xvfb-run\n");
        return 2;
    }

    engine::LogOptions logOptions;
    logOptions.toFile = !options.headless && !kBrowser;  // the browser's console has it
    // With another save file, the log sits beside it.
    logOptions.file = app::LogFileFor(options);
    logOptions.consoleLevel = options.headless ? engine::LogLevel::Warn : engine::LogLevel::Info;
    engine::Log::Init(logOptions);
    engine::LogInfo("{}", app::VersionLine());
    engine::LogInfo("assets from {}", engine::AssetDir().string());
    options.seed = SeedFrom(options);

    // A replay brings its own seed, options and saved values; it is checked before anything runs.
    std::unique_ptr<engine::ReplayPlayer> replay;
    std::shared_ptr<engine::KeyValueStore> scratch;
    if (!options.replay.empty()) {
        try {
            engine::ReplayFile file = engine::ReplayFile::Load(options.replay);
            app::CheckReplayHeader(file.header, options.replay);
            options = app::OptionsFromReplay(file.header, options);
            scratch = app::StoreFromReplay(file.header);
            replay = std::make_unique<engine::ReplayPlayer>(std::move(file), app::GameReplayCheck);
        } catch (const engine::ReplayError& e) {
            std::fprintf(stderr, "eggstorm: %s\n", e.what());
            return 2;
        }
    }

    // In the browser the main loop outlives main(), and so must the world.
    engine::World& world = *(kBrowser ? new engine::World(options.seed) : &localWorld.emplace(options.seed));
    if (std::string refusal; !app::InstallServices(world, options, refusal, scratch)) {
        std::fprintf(stderr, "eggstorm: %s\n", refusal.c_str());
        if (!options.headless) engine::ShowErrorBox("Eggstorm", refusal);
        return app::kExitSaveInUse;
    }
    engine::MarkStartup("save opened");
    if (options.headless) {
        app::RunReport report;
        try {
            report =
                replay ? app::RunReplayHeadless(world, options, *replay) : app::RunHeadless(world, options);
        } catch (const engine::ReplayError& e) {
            std::fprintf(stderr, "eggstorm: %s\n", e.what());
            return 2;  // the replay is refused
        }
        if (options.report) std::printf("%s\n", app::ToJson(report).c_str());
        if (replay && !app::ReplayVerdict(*replay, options.replay, report)) return app::kExitReplayDiffers;
        return report.result == "error" ? 1 : 0;
    }

    // The world the window runs: the session's first, then each run's own (online scores).
    engine::World* current = &world;
    std::unique_ptr<engine::World> runWorld;
    engine::SdlOptions sdl;
    sdl.fullscreen = options.fullscreen;
    sdl.layoutGiven = options.fullscreen || options.windowed;
    sdl.onQuit = [&current] {
        if (game::GameManager* gm = game::GameManager::Existing(*current)) gm->SaveOnQuit();
    };
    sdl.mute = options.mute;
    sdl.screenshot = options.screenshot;
    sdl.frames = options.frames;
    sdl.fixedStep = !options.screenshot.empty();
    sdl.windowStore = &game::SettingsOf(world);
    sdl.vsync = game::ReadSetting(world, game::settings::Vsync) == 1;
    sdl.controllerMappings = app::SettingsFileFor(options).parent_path() / "gamecontrollerdb.txt";
    sdl.stickDeadZone = static_cast<float>(game::ReadSetting(world, game::settings::DeadZone)) / 100.f;
    sdl.spriteCacheDir = engine::CacheDir() / "sprites";
    sdl.pruneSpriteCache = true;
    // The browser reads its whole cache at each start: only the current pictures stay there.
    sdl.spriteCacheSpareBytes = kBrowser ? 0 : uintmax_t{32} << 20;
    // Started on its home screen, the game's first frame is the one that shows it.
    if (!options.level && !options.endless && options.screen.empty()) {
        sdl.firstFrameReady = [&current] {
            const game::GameManager* g = game::GameManager::Existing(*current);
            return g && g->homeManager && g->homeManager->activeInHierarchy();
        };
    }
#if defined(__EMSCRIPTEN__)
    sdl.onFirstFrame = [] {
        WebState::firstFrameMs = emscripten_get_now();
        engine::MarkStartup("first frame");
    };
#endif
    if (options.report) {
        sdl.onFirstFrame = [started] {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            std::printf("{\"startupMs\": %.0f}\n", ms);
            std::fflush(stdout);
        };
    }
    // The sounds are synthesised while the window opens. The browser has no threads here: its
    // clips are rendered when first played, or a little each frame once the first one is shown.
    std::future<game::SoundBank> sounds;
    std::shared_ptr<game::SoundBank> bank;
    if (!options.gallery && kBrowser) {
        bank = std::make_shared<game::SoundBank>(game::BuildSoundBank(/*deferred=*/true));
        sdl.laterWork = [bank] { return bank->RenderNext(); };
    } else if (!options.gallery) {
        sounds = std::async(std::launch::async, [] { return game::BuildSoundBank(); });
    }
#if defined(__EMSCRIPTEN__)
    WebState::world = &world;
#endif
    sdl.replay = replay.get();
    // A window session is recorded from its start; each finished classic run keeps it as
    // last.replay beside the save (and in the --record file).
    static engine::ReplayRecorder recorder(app::GameReplayCheck);
    static nlohmann::json header;
    // A watched run changes its content as it goes: it could not play back.
    const bool recording = !replay && !options.gallery && options.screenshot.empty() && !options.watch;
    // Online scores (not in the browser yet): each run is started in a world of its own, recorded
    // from its first frame, and sent from the sender's thread.
    std::shared_ptr<app::OnlineScores> online;
    if (!kBrowser && !options.gallery) {
        app::RunSender::Setup setup;
        setup.address = app::ServerAddress(options, game::SettingsOf(world));
        setup.folder = app::SettingsFileFor(options).parent_path();
        online = std::make_shared<app::OnlineScores>(std::move(setup));
        online->startsRuns = recording;
        world.SetService<game::OnlineRuns>(online);
    }
    // A run downloaded from the board plays in a world of its own; leaving it opens the home screen.
    std::unique_ptr<engine::ReplayPlayer> watched;
    // Kept here for every later world (the window keeps its size in these settings too).
    app::SessionServices shared;
    sdl.nextWorld = [&](engine::SdlApp& app) -> engine::World* {
        if (!online) return nullptr;
        if (!shared.store) shared = app::SessionServices::Of(world);
        const auto attach = [&app](engine::World& w) { app.Attach(w); };
        std::unique_ptr<engine::World> next;
        bool leaving = false;
        if (watched && app.replayLeft()) {
            app.SetReplay(nullptr);
            next = app::StartHomeWorld(shared, options, SeedFrom(options), attach);
            leaving = true;
        } else if (std::optional<std::vector<uint8_t>> bytes = online->TakeWatched()) {
            std::unique_ptr<engine::ReplayPlayer> player;
            next = app::StartWatchWorld(shared, options, *bytes, attach, player);
            if (!next) return nullptr;  // the board says why
            app.SetReplay(player.get());
            watched = std::move(player);
        } else if (const std::optional<app::RunStart> start = online->TakeStart()) {
            std::vector<std::filesystem::path> files{app::LastReplayFor(options)};
            if (!options.record.empty()) files.emplace_back(options.record);
            options.seedGiven = false;
            next = app::StartRunWorld(shared, options, *start, SeedFrom(options), attach, std::move(files));
        } else {
            return nullptr;
        }
        // The old world ends here, its sounds with it.
        if (current == &world) localWorld.reset();
        runWorld = std::move(next);
        current = runWorld.get();
        if (leaving) watched.reset();
#if defined(__EMSCRIPTEN__)
        WebState::world = current;
#endif
        return current;
    };
    const int status = engine::RunSdl(world, sdl, [&](engine::World& w) {
        if (options.gallery) {
            engine::BuildGallery(w);
            return;
        }
        w.SetService(bank ? bank : std::make_shared<game::SoundBank>(sounds.get()));
        engine::MarkStartup("sounds made");
        if (recording)
            header = app::MakeReplayHeader(options, *w.GetService<engine::KeyValueStore>(), "window");
        app::BuildGame(w, options);
        if (online) online->Resume(w);
        engine::MarkStartup("scene built");
        if (!recording) return;
        header["options"]["language"] = game::Translations::Of(w).language();
        engine::Input::Install(w).SetTape(&recorder);
        std::vector<std::filesystem::path> files{app::LastReplayFor(options)};
        if (!options.record.empty()) files.emplace_back(options.record);
        engine::GameObject* keep = w.CreateObject("LastReplayKeeper");
        keep->AddComponent<app::LastReplayKeeper>(recorder, header, std::move(files));
        w.DontDestroyOnLoad(keep);
    });
    if (!kBrowser && recording && current == &world) {
        engine::Input::Install(world).SetTape(nullptr);
        if (!options.record.empty()) {
            try {
                recorder.Save(options.record, header, app::WindowReplayTrailer(recorder, "closed", world));
            } catch (const engine::ReplayError& e) {
                std::fprintf(stderr, "eggstorm: %s\n", e.what());
            }
        }
    }
    return status;
}
