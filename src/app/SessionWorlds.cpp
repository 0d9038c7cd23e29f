/*
 * Builds the successive worlds of a window session, each with the services handed on from the one
 * before. The three start functions share an order: settle the options, make the world with their
 * seed, install the services, let the front end attach, then build the game. A run's world also
 * gets a RunKeeper whose recorder is the input tape, while a watched run gets a store and settings
 * of its own and no online scores.
 */
#include "app/SessionWorlds.h"

#include "app/HeadlessRun.h"
#include "app/ReplaySetup.h"
#include "app/RunKeeper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayFile.h"
#include "scene/SoundBank.h"

namespace app {
namespace {

// The session's services in `w`, with these save and settings; the online scores unless `offline`.
void ShareServices(const SessionServices& from, engine::World& w, const Options& o,
                   std::shared_ptr<engine::KeyValueStore> store,
                   std::shared_ptr<engine::SettingsFile> settings, bool offline) {
    // Sounds and online scores may be null in `from`; they are then left out of the world.
    InstallWorldServices(w, o, std::move(store), std::move(settings));
    if (from.sounds) w.SetService(from.sounds);
    if (from.online && !offline) w.SetService<game::OnlineRuns>(from.online);
}

}  // namespace

// The cast gives null when the world's OnlineRuns service is absent or of another type, and the
// start functions accept that.
SessionServices SessionServices::Of(engine::World& w) {
    return {w.GetSharedService<engine::KeyValueStore>(), w.GetSharedService<engine::SettingsFile>(),
            w.GetSharedService<game::SoundBank>(),
            std::dynamic_pointer_cast<OnlineScores>(w.GetSharedService<game::OnlineRuns>())};
}

// `from.store` must not be null, since the header is made from it.
std::unique_ptr<engine::World> StartRunWorld(const SessionServices& from, const Options& session,
                                             RunStart start, uint32_t seed,
                                             const std::function<void(engine::World&)>& attach,
                                             std::vector<std::filesystem::path> files) {
    // As the command line of a direct start would have it.
    Options o = session;
    o.level = start.endless ? std::nullopt : std::optional<int>(start.level);
    o.endless = start.endless;
    // Wave and screen are reset so that nothing from the session's own command line leaks into the
    // run or its header.
    o.wave = 1;
    o.screen.clear();
    o.seed = seed;
    o.seedGiven = true;
    auto w = std::make_unique<engine::World>(seed);
    const std::shared_ptr<engine::KeyValueStore>& store = from.store;
    ShareServices(from, *w, o, store, from.settings, false);
    const std::shared_ptr<OnlineScores>& online = from.online;
    if (online) online->StartInPlace(*w);
    // The saved values as the run finds them, before the game reads or writes any.
    nlohmann::json header = MakeReplayHeader(o, *store, o.headless ? "headless" : "window");
    // The header is already made at this point, so values saved during attach or BuildGame do not
    // show up in it as starting values.
    if (attach) attach(*w);
    BuildGame(*w, o);
    engine::GameObject* keep = w->CreateObject("RunKeeper");
    auto* keeper = keep->AddComponent<RunKeeper>(std::move(header), start, std::move(files), online);
    // The keeper has to outlive the change of scene: it reports a run left for the menus as "home"
    // two frames after play ends. Input also holds a bare pointer to its recorder.
    w->DontDestroyOnLoad(keep);
    engine::Input::Install(*w).SetTape(&keeper->recorder());
    return w;
}

std::unique_ptr<engine::World> StartHomeWorld(const SessionServices& from, const Options& session,
                                              uint32_t seed,
                                              const std::function<void(engine::World&)>& attach) {
    Options o = session;
    o.level.reset();
    o.endless = false;
    o.screen.clear();
    o.seed = seed;
    auto w = std::make_unique<engine::World>(seed);
    ShareServices(from, *w, o, from.store, from.settings, false);
    if (attach) attach(*w);
    BuildGame(*w, o);
    return w;
}

std::unique_ptr<engine::World> StartWatchWorld(const SessionServices& from, const Options& session,
                                               const std::vector<uint8_t>& bytes,
                                               const std::function<void(engine::World&)>& attach,
                                               std::unique_ptr<engine::ReplayPlayer>& player) {
    // Declared outside the try because the header is needed again below. Parsing, the check and
    // the options can each throw, and all three come before a world exists, so a failure leaves
    // `player` untouched.
    engine::ReplayFile file;
    Options o;
    try {
        file = engine::ReplayFile::Parse(bytes, "the downloaded run");
        CheckReplayHeader(file.header, "the downloaded run");
        o = OptionsFromReplay(file.header, session);
    } catch (const engine::ReplayError& e) {
        engine::LogWarn("{}", e.what());
        return nullptr;
    }
    auto w = std::make_unique<engine::World>(o.seed);
    // The last argument keeps the online scores out, so watching a run does not send it as a new
    // one.
    ShareServices(from, *w, o, StoreFromReplay(file.header), std::make_shared<engine::SettingsFile>(), true);
    if (attach) attach(*w);
    BuildGame(*w, o);
    // The file is moved away last, after its header has filled the store. The check function is
    // the one RunKeeper records with, so the values can be compared.
    player = std::make_unique<engine::ReplayPlayer>(std::move(file), GameReplayCheck);
    return w;
}

}  // namespace app
