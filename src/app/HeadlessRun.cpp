/*
 * Builds a game world from Options and runs it without a window, live or from a replay, down to a
 * RunReport. The services (save, settings, texts, paths, ads) go into the world first; BuildGame
 * then picks the level packs, boots the game and adds the helper objects the options ask for.
 * HeadlessGame steps the world and shows each frame to RunWatch, which says when the run is over
 * and sums it up. A replay is stepped by its ReplayPlayer instead, but goes through the same
 * RunWatch, so both kinds of run are measured alike.
 */
#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/DirectStart.h"
#include "app/LiveReload.h"
#include "app/ReplaySetup.h"
#include "enemies/Boss.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/input/Input.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SettingsFile.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/LevelPacks.h"
#include "level/LevelState.h"
#include "menus/AdSettings.h"
#include "player/PlayerController.h"
#include "scene/GameBoot.h"
#include "scene/LevelMapScene.h"
#include "scene/PackContent.h"
#include "scene/PlayerScene.h"
#include "session/AutoPlayer.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

namespace app {
namespace {

// The step is fixed, so game time depends on the number of frames and not on the speed of the
// machine.
constexpr float kFrame = 1.f / 60.f;

// A handle without an object counts as not shown, as does a panel whose parent is inactive.
bool Shown(const engine::Handle<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

// Follows the waves and maps of a run from outside, frame by frame.
class WaveCount {
  public:
    void Observe(const engine::World& w) {
        const double now = w.time();
        const game::LevelState& level = game::LevelState::Of(w);
        // started_ stays set once play has begun, so frames in a later state, such as a result
        // panel, still count. Before that the level state is ignored.
        if (game::Session::Of(w).state == game::StateGame::PLAY) started_ = true;
        if (!started_) return;
        // A wave lasts from its start to the next one's (or to the end of the run).
        if (level.currentWave != wave_ || level.idMap != map_) {
            // Close reads wave_ and waveStart_, so it has to run before they move on to the new
            // wave.
            Close(now);
            wave_ = level.currentWave;
            waveStart_ = now;
        }
        // The 0 test keeps the first map from counting as a change. This comes before map_ and
        // countWave_ are updated, because it needs the wave count of the map just left. Leaving a
        // map of 10 waves gives clearedBefore_ 10 and maps_ 1; at wave 3 of the next map
        // waves(false) is 10 + 2 = 12.
        if (map_ != 0 && level.idMap != map_) {  // an endless run went on to the next map
            clearedBefore_ += countWave_;
            ++maps_;
        }
        map_ = level.idMap;
        countWave_ = level.countWave;
        // The running wave is not cleared yet, hence the minus 1; the clamp turns wave 0 into 0
        // instead of -1.
        cleared_ = std::clamp(level.currentWave - 1, 0, countWave_);
    }
    // No next wave follows the last one to raise cleared_: on the last of 10 waves it stands at 9,
    // so a completed map counts its full countWave_.
    int32_t waves(bool complete) const { return clearedBefore_ + (complete ? countWave_ : cleared_); }
    int32_t maps(bool complete) const { return maps_ + (complete ? 1 : 0); }
    // The wave that lasted longest so far, counting the one running at `now`.
    void Close(double now) {
        // The test is strict, so of two equally long waves the earlier one is kept. Nothing is
        // reset here, so a wave still running can be measured at the end of a run.
        if (wave_ > 0 && now - waveStart_ > longestSeconds) {
            longestSeconds = now - waveStart_;
            longestWave = wave_;
        }
    }
    int32_t longestWave = 0;
    double longestSeconds = 0;

  private:
    bool started_ = false;
    int32_t map_ = 0;
    int32_t countWave_ = 0;
    int32_t cleared_ = 0;
    int32_t clearedBefore_ = 0;
    int32_t maps_ = 0;
    int32_t wave_ = 0;
    double waveStart_ = 0;
};

}  // namespace

// On false, refusal holds the reason and the world has been given no service, since both refusals
// come before InstallWorldServices. A store passed in is a replay's scratch store and is used as
// it is.
bool InstallServices(engine::World& w, const Options& o, std::string& refusal,
                     std::shared_ptr<engine::KeyValueStore> store) {
    // The settings file is read for a window or a chosen save; a headless run keeps defaults.
    const bool onDisk = !o.save.empty() || !o.headless;
    auto settings = onDisk ? std::make_shared<engine::SettingsFile>(SettingsFileFor(o))
                           : std::make_shared<engine::SettingsFile>();
    game::CheckSettings(*settings);
    // This has to be noted now: further down store is filled in every case and no longer tells
    // where it came from.
    const bool scratch = store != nullptr;
    // With a replay's scratch store the save is not opened at all.
    if (!store && onDisk) {
        auto saved = o.save.empty() ? std::make_shared<engine::SqliteKeyValueStore>()
                                    : std::make_shared<engine::SqliteKeyValueStore>(o.save);
        if (saved->inUse()) {
            refusal = "the save " + saved->file().string() +
                      " is in use by another Eggstorm; close that one first. Nothing was changed.";
            return false;
        }
        if (!saved->lockRefused().empty()) {
            refusal = "the save " + saved->file().string() + " " + saved->lockRefused() +
                      ", so a second copy of the game could not be kept off it. Nothing was changed.";
            return false;
        }
        store = std::move(saved);
    } else if (!store) {
        store = std::make_shared<engine::MemoryKeyValueStore>();
    }
    // Skipped for a scratch store, whose values are a replay's and not the player's.
    if (onDisk && !scratch) game::StartSettingsFile(*settings, *store);
    InstallWorldServices(w, o, std::move(store), std::move(settings));
    return true;
}

void InstallWorldServices(engine::World& w, const Options& o, std::shared_ptr<engine::KeyValueStore> store,
                          std::shared_ptr<engine::SettingsFile> settings) {
    w.SetService<engine::KeyValueStore>(std::move(store));
    w.SetService(std::move(settings));
    w.SetService(std::make_shared<engine::TextResources>());
    auto paths = std::make_shared<engine::WaypointPaths>();
    paths->LoadDirectory(engine::AssetDir() / "paths");
    w.SetService(paths);
    // With "none" no provider is installed, so code that asks for the AdService must cope with a
    // null, as RunWatch::AfterFrame does.
    if (o.ads != "none") {
        const engine::AdFaults faults = o.ads == "fail"   ? engine::AdFaults::Fail
                                        : o.ads == "slow" ? engine::AdFaults::Slow
                                                          : engine::AdFaults::Ok;
        // A replay's ads behave as in the front end that recorded it.
        const bool headless = o.recordedIn.empty() ? o.headless : o.recordedIn == "headless";
        engine::LocalAdProvider::Install(
            w, game::LoadAdSettings(game::AdSettingsPath()).ProviderOptions(faults, headless));
    }
}

void InstallLevelPacks(engine::World& w, const Options& o) {
    std::vector<game::LevelPack> packs = game::FindCheckedLevelPacks(engine::DataDir() / "levels");
    int active = -1;
    if (!o.levels.empty()) {
        game::LevelPack given =
            game::ReadCheckedLevelPack(std::filesystem::absolute(o.levels).lexically_normal());
        // The folder given with --levels replaces a found pack of the same id, so that it is not
        // listed twice. With 3 packs found, one of them the same, 2 stay, the given one is
        // appended and active becomes 2.
        const auto same =
            std::find_if(packs.begin(), packs.end(), [&](const auto& p) { return p.id == given.id; });
        if (same != packs.end()) packs.erase(same);
        packs.push_back(std::move(given));
        active = static_cast<int>(packs.size()) - 1;
    }
    // No list is installed without packs; ReloadLevelPacks creates it when the first pack turns
    // up.
    if (packs.empty()) return;
    auto list = std::make_shared<game::LevelPacks>();
    // The shipped campaign must be taken before Campaign::Use below puts the pack's in its place,
    // or there would be no way back to it.
    list->shipped = game::Campaign::Of(w);
    list->packs = std::move(packs);
    list->active = list->shown = active;
    if (active >= 0) game::Campaign::Use(w, list->packs[static_cast<size_t>(active)].campaign);
    w.SetService(std::move(list));
}

// Reads the packs of the data folder again while the game runs, and returns the new list as a JSON
// array, "[]" when there has never been a pack. The pack in play stays in play, even if its folder
// is gone or no longer reads well.
std::string ReloadLevelPacks(engine::World& w) {
    std::vector<game::LevelPack> found = game::FindCheckedLevelPacks(engine::DataDir() / "levels");
    game::LevelPacks* packs = game::LevelPacks::Of(w);
    if (!packs && !found.empty()) {
        auto list = std::make_shared<game::LevelPacks>();
        list->shipped = game::Campaign::Of(w);
        // The raw pointer is taken before the move; it stays valid because the world then owns the
        // list.
        packs = list.get();
        w.SetService(std::move(list));
    }
    nlohmann::json out = nlohmann::json::array();
    if (!packs) return out.dump();
    int active = -1;
    if (packs->active >= 0 && static_cast<size_t>(packs->active) < packs->packs.size()) {
        // A reference into the old list, which therefore must stay in place until the new one
        // replaces it below. Its entry may be moved from on the way.
        game::LevelPack& played = packs->packs[static_cast<size_t>(packs->active)];
        auto same =
            std::find_if(found.begin(), found.end(), [&](const auto& p) { return p.id == played.id; });
        if (same == found.end()) {
            found.push_back(std::move(played));  // given with --levels: not in the data folder
            // push_back may move the elements, which invalidates the iterator, so it is taken
            // anew.
            same = found.end() - 1;
        } else if (!same->ok()) {
            // The warning comes before the assignment, which overwrites the problem it reports.
            engine::LogWarn("level pack {}: {}; the version read before stays in play", same->id,
                            same->problem);
            *same = std::move(played);
        }
        // The pack may now stand at another position than before; the index holds for packs->packs
        // too, as found is moved there whole.
        active = static_cast<int>(same - found.begin());
    }
    packs->packs = std::move(found);
    packs->active = packs->shown = active;
    game::Campaign::Use(w, active >= 0 ? packs->packs[static_cast<size_t>(active)].campaign : packs->shipped);
    // A session that is already loaded took its content from the campaign before, so it is given
    // the new one's; this and the level map follow Campaign::Use for that reason.
    if (game::GamePlayManager* s = game::GamePlayManager::In(w); s && s->Loader())
        game::UseCampaignContent(w, *s->Loader(), /*afterAnotherPack=*/true);
    game::RebuildLevelMap(w);
    for (const game::LevelPack& p : packs->packs)
        out.push_back(
            {{"id", p.id}, {"title", p.title}, {"levels", p.campaign.LevelCount()}, {"problem", p.problem}});
    return out.dump();
}

void BuildGame(engine::World& w, const Options& o) {
    // The packs come before the boot, so that the game starts with the chosen campaign in place.
    InstallLevelPacks(w, o);
    game::BootGame(w, game::BootOptions{o.dev, o.language});
    game::Session::Of(w).invincible = o.invincible;  // tests and soak runs only
    game::Scene screen = game::Scene::HOME;
    // A level or the endless mode wins over --screen. Plain home needs no starter, whereas
    // "settings" keeps HOME and lets DirectStart open the panel over it.
    if (o.level || o.endless) {
        screen = game::Scene::GAMEPLAY;
    } else if (o.screen == "map") {
        screen = game::Scene::SELECTLEVEL;
    } else if (o.screen == "shop") {
        screen = game::Scene::SHOP;
    }
    if (screen != game::Scene::HOME || o.screen == "settings") {
        engine::GameObject* starter = w.CreateObject("DirectStart");
        starter->AddComponent<DirectStart>(screen, o.level.value_or(1), o.endless, o.wave);
        w.DontDestroyOnLoad(starter);  // outlives the start scene
    }
    if (o.watch) {
        engine::GameObject* watch = w.CreateObject("LiveReload");
        watch->AddComponent<LiveReload>();
        w.DontDestroyOnLoad(watch);
    }
    if (o.autoplay) {
        engine::GameObject* bot = w.CreateObject("AutoPlayer");
        auto* player = bot->AddComponent<game::AutoPlayer>();
        // All layer bits are set except those of the ship, its bullets and the bounds.
        player->lookMask =
            ~((1u << game::kLayerShip) | (1u << game::kLayerPlayerBullet) | (1u << game::kLayerBounds));
        w.DontDestroyOnLoad(bot);
    }
}

// Follows a headless run frame by frame and sums it up.
class RunWatch {
  public:
    // Only a reference to the options is kept, so they must outlive the watch. The level set here
    // is the starting one; Finish replaces it with the map reached in an endless run.
    explicit RunWatch(const Options& o) : o_(o) {
        r_.mode = o.endless ? "endless" : "classic";
        r_.level = o.endless ? 1 : o.level.value_or(1);
        r_.seed = o.seed;
    }

    // After each frame; true once a result panel is open and no advertisement card is up over
    // it, or the level's map failed. A card that came with the panel runs its countdown to the
    // end first, so that a recorded run shows it whole when played back in the window.
    bool AfterFrame(const engine::World& w) {
        ++r_.frames;
        game::GameManager* gm = game::GameManager::Existing(w);
        // Taken once, on the first frame in the gameplay scene, so that coins spent or gained in
        // the menus before it do not count as the run's.
        if (gm && !coinsTaken_ && game::Session::Of(w).scene == game::Scene::GAMEPLAY) {
            r_.coinsBefore = gm->coin;
            coinsTaken_ = true;
        }
        waves_.Observe(w);
        const std::string result = Result(w);
        // "timeout" here only means that nothing has ended the run yet. A failed map ends it at
        // once, without waiting for an advertisement.
        if (result == "timeout") return false;
        const engine::AdService* ads = engine::AdService::Of(w);
        return result == "error" || !ads || !ads->IsShowingFullScreen();
    }

    RunReport Finish(const engine::World& w, double wallSeconds) {
        r_.result = Result(w);
        const bool complete = r_.result == "complete";
        r_.wallSeconds = wallSeconds;
        r_.gameSeconds = w.time();
        const game::LevelState& level = game::LevelState::Of(w);
        const game::Session& session = game::Session::Of(w);
        r_.countWave = level.countWave;
        r_.wavesCleared = waves_.waves(complete);
        r_.mapsCompleted = waves_.maps(complete);
        // The last wave has no successor to close it, so it is closed here, before longestWave and
        // longestSeconds are read.
        waves_.Close(w.time());
        r_.longestWave = waves_.longestWave;
        r_.longestWaveSeconds = waves_.longestSeconds;
        r_.bossesDefeated = session.bossesDefeated;
        r_.bossSeconds = session.lastBossFightSeconds;
        r_.deathCause = std::string(session.deathCause);
        r_.deathSeconds = session.deathSeconds;
        r_.deathWave = session.deathWave;
        if (o_.endless && level.idMap > 0) r_.level = level.idMap;
        if (const game::GamePlayManager* s = game::GamePlayManager::In(w)) r_.score = s->score;
        if (const game::GameManager* gm = game::GameManager::Existing(w)) r_.coinsAfter = gm->coin;
        if (const auto* store = w.GetService<engine::KeyValueStore>()) {
            // What is saved, read back: a store that stopped saving holds more in memory.
            r_.highScore = store->ReadBack(game::keys::High.name).value_or(game::keys::High.defaultValue);
            // A campaign can keep its progress under its own key; without one the game's Max key
            // is read.
            const auto* campaign = w.GetService<game::Campaign>();
            const game::SavedKey& max = campaign ? campaign->MaxKey() : game::keys::Max;
            r_.maxUnlocked = store->ReadBack(max.name).value_or(max.defaultValue);
            r_.rule =
                store->ReadBack(game::keys::RelaxedHearts.name).value_or(0) == 1 ? "relaxed" : "one hit";
        }
        return r_;
    }

  private:
    // A failed map is tested before the panels. "timeout" is what is left, so it is also the
    // answer for a run still going.
    static std::string Result(const engine::World& w) {
        if (game::LevelState::Of(w).mapFailed) return "error";
        if (const game::GamePlayManager* s = game::GamePlayManager::In(w)) {
            if (Shown(s->panelComplete)) return "complete";
            if (Shown(s->panelGameOver)) return "gameover";
        }
        return "timeout";
    }

    const Options& o_;
    RunReport r_;
    WaveCount waves_;
    bool coinsTaken_ = false;
};

namespace {

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

HeadlessGame::HeadlessGame(engine::World& w, const Options& o)
    : w_(w), o_(o), watch_(std::make_unique<RunWatch>(o)) {
    BuildGame(w, o);
    // The clock starts after the game is built, so wallSeconds covers the stepping alone.
    t0_ = std::chrono::steady_clock::now();
}

// Defined here because deleting the RunWatch needs its full type, which this file holds.
HeadlessGame::~HeadlessGame() = default;

// Returns true while the run goes on, and false for good once over_ is set. The limits are tested
// before a step: with --frames 2 two calls step the world and a third stops. The bound on unscaled
// time is four times the game's, 2400 seconds for the default of 600.
bool HeadlessGame::Step() {
    if (over_) return false;
    const uint64_t limit = o_.frames > 0 ? static_cast<uint64_t>(o_.frames) : 0;
    if (w_.time() >= o_.maxGameSeconds || (limit != 0 && frames_ >= limit)) {
        over_ = true;
        return false;
    }
    w_.Step(kFrame);
    ++frames_;
    // A panel holds the time scale at 0: without a player nothing would ever end the run.
    over_ = watch_->AfterFrame(w_) || w_.unscaledTime() > o_.maxGameSeconds * 4;
    return !over_;
}

RunReport HeadlessGame::Finish() {
    return watch_->Finish(w_, SecondsSince(t0_));
}

RunReport RunHeadless(engine::World& w, const Options& o) {
    std::unique_ptr<engine::ReplayRecorder> recorder;
    nlohmann::json header;
    if (!o.record.empty()) {
        // The saved values as the run finds them, before the game reads or writes any.
        const engine::MemoryKeyValueStore empty;
        const auto* store = w.GetService<engine::KeyValueStore>();
        header = MakeReplayHeader(o, store ? *store : empty, "headless");
        recorder = std::make_unique<engine::ReplayRecorder>(GameReplayCheck);
    }
    HeadlessGame game(w, o);
    // The language the run shows its texts in; a replay plays back in it.
    if (recorder) header["options"]["language"] = game::Translations::Of(w).language();
    // The tape is attached once the game is built and before the first step, so it covers the
    // frames of the loop. The input holds a plain pointer to the recorder, so it is detached
    // before the recorder goes away.
    if (recorder) engine::Input::Install(w).SetTape(recorder.get());
    while (game.Step()) {
    }
    const RunReport r = game.Finish();
    if (recorder) {
        engine::Input::Install(w).SetTape(nullptr);
        recorder->Save(o.record, header, ReplayTrailer(r));
    }
    return r;
}

RunReport RunReplayHeadless(engine::World& w, const Options& o, engine::ReplayPlayer& player) {
    BuildGame(w, o);
    // The recording decides how long this run lasts: the answer of AfterFrame is ignored, and an
    // open result panel does not stop it.
    RunWatch watch(o);
    const auto t0 = std::chrono::steady_clock::now();
    while (player.Step(w)) watch.AfterFrame(w);
    // A refused replay gives no report, as its figures would not be those of the recorded run.
    if (!player.refusal().empty()) throw engine::ReplayError("replay " + o.replay + ": " + player.refusal());
    return watch.Finish(w, SecondsSince(t0));
}

nlohmann::json ReplayTrailer(const RunReport& r) {
    // ToJson rounds the game time to one decimal; the separate gameSeconds keeps the value
    // unrounded.
    return {{"report", ComparableReport(ToJson(r))}, {"frames", r.frames}, {"gameSeconds", r.gameSeconds}};
}

std::string ToJson(const RunReport& r) {
    char death[160] = "null";
    if (!r.deathCause.empty())
        std::snprintf(death, sizeof death, "{\"seconds\": %.1f, \"wave\": %d}", r.deathSeconds, r.deathWave);
    const std::string cause = r.deathCause.empty() ? "null" : "\"" + r.deathCause + "\"";
    // The texts are put in unescaped, so mode, result, rule and death cause must hold no quotes or
    // backslashes. snprintf cuts a line that is too long, which would leave broken JSON: a new
    // field may need a larger buffer.
    char buf[900];
    std::snprintf(
        buf, sizeof buf,
        "{\"mode\": \"%s\", \"level\": %d, \"seed\": %u, \"result\": \"%s\", \"countWave\": %d, "
        "\"wavesCleared\": %d, \"score\": %d, \"coinsBefore\": %d, \"coinsAfter\": %d, \"highScore\": %d, "
        "\"maxUnlocked\": %d, \"mapsCompleted\": %d, \"bossesDefeated\": %d, \"bossSeconds\": %.1f, "
        "\"longestWave\": %d, \"longestWaveSeconds\": %.1f, \"gameSeconds\": %.1f, \"rule\": \"%s\", "
        "\"deathCause\": %s, \"deathAt\": %s, \"frames\": %llu, \"wallSeconds\": %.2f}",
        r.mode.c_str(), r.level, r.seed, r.result.c_str(), r.countWave, r.wavesCleared, r.score,
        r.coinsBefore, r.coinsAfter, r.highScore, r.maxUnlocked, r.mapsCompleted, r.bossesDefeated,
        r.bossSeconds, r.longestWave, r.longestWaveSeconds, r.gameSeconds, r.rule.c_str(), cause.c_str(),
        death, static_cast<unsigned long long>(r.frames), r.wallSeconds);
    return buf;
}

}  // namespace app
