#pragma once
// Building the game into a World from the command line's options, and the
// headless run: fixed 1/60 s frames until the level-complete panel opens, the
// game-over panel opens or the bound is reached, with a summary of the run.
// main() and the scenario tests use the same code.

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SettingsFile.h"

namespace app {

struct RunReport {
    std::string mode = "classic";  // or "endless"
    // The level started (classic) or the map being played at the end (endless).
    int32_t level = 1;
    uint32_t seed = 0;
    // "complete": the level-complete panel opened; "gameover": the game-over panel opened (no
    // continue is taken); "timeout": the bound was reached first; "error": the level's map (in
    // the endless mode: every map) could not be loaded.
    std::string result = "timeout";
    // Waves of the map being played at the end.
    int32_t countWave = 0;
    // Waves cleared in the whole run (every map of an endless run).
    int32_t wavesCleared = 0;
    int32_t score = 0;
    int32_t coinsBefore = 0;
    int32_t coinsAfter = 0;
    // The saved "high" and "max" at the end, read back from the save.
    int32_t highScore = 0;
    int32_t maxUnlocked = 0;
    // Maps finished in the run.
    int32_t mapsCompleted = 0;
    // Bosses killed in the run, and the game seconds of the last one's fight (from its arrival
    // to its killing hit).
    int32_t bossesDefeated = 0;
    double bossSeconds = 0;
    // The wave that took longest (its number) and its game seconds, from its start to the next
    // wave's or to the end of the run.
    int32_t longestWave = 0;
    double longestWaveSeconds = 0;
    double gameSeconds = 0;
    // The hearts rule of the run: "one hit" or "relaxed" (the saved "relaxedHearts").
    std::string rule = "one hit";
    // What hit the ship last ("egg", "dropping", "boss bullet", "chicken", "meteor", ...), the
    // game seconds and the wave; empty when nothing did.
    std::string deathCause;
    double deathSeconds = 0;
    int32_t deathWave = 0;
    uint64_t frames = 0;
    double wallSeconds = 0;
};

// The services every run needs: the settings store (`store` when given, a replay's scratch
// store; else --save FILE; else an in-memory one for a headless run, so a bot never touches the
// player's save; else the player's own), the text resources, the named paths and the
// advertising provider (--ads; none: no provider). Returns false, and installs nothing, when
// another copy of the game holds the save; `refusal` then says so in a sentence for the player.
bool InstallServices(engine::World& w, const Options& o, std::string& refusal,
                     std::shared_ptr<engine::KeyValueStore> store = {});

// The services of InstallServices but the save's opening, on an open save and settings file (shared
// with another world of the same session).
void InstallWorldServices(engine::World& w, const Options& o, std::shared_ptr<engine::KeyValueStore> store,
                          std::shared_ptr<engine::SettingsFile> settings);

// The level packs of the data folder's "levels" and --levels, as the world's LevelPacks (none
// found: no service); the --levels one is played.
void InstallLevelPacks(engine::World& w, const Options& o);

// Reads the data folder's packs again (the browser page stored one): the level map is built
// again with its switch. The pack being played stays played (re-read, unless it no longer
// reads). Returns the packs as JSON, [{"id", "title", "levels", "problem"}, ...].
std::string ReloadLevelPacks(engine::World& w);

// Boots the game into `w` and adds what the options ask for: a direct start of a level or of
// the endless mode, the screen to open on (--screen), the bot (--autoplay) and the ship's
// invincibility (--invincible).
void BuildGame(engine::World& w, const Options& o);

class RunWatch;

// One headless game built into `w` (whose services are installed), stepped a frame of 1/60 s
// at a time, so that a tool can run several side by side; each world is its own game.
class HeadlessGame {
  public:
    HeadlessGame(engine::World& w, const Options& o);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame; false once the run is over (a result panel opened, the map failed, or a bound
    // of the options was reached) and from then on.
    bool Step();
    // The summary so far (the whole run's once Step returned false).
    RunReport Finish();

  private:
    engine::World& w_;
    const Options& o_;
    std::unique_ptr<RunWatch> watch_;
    std::chrono::steady_clock::time_point t0_;
    uint64_t frames_ = 0;
    bool over_ = false;
};

// Builds the game (BuildGame) into `w`, whose services are installed, and runs it headless.
// The run ends when the level-complete or the game-over panel opens (once an advertisement card
// that came with it has closed), after --frames frames
// (when above 0), or after --max-game-seconds of game time. With --record the run's replay is
// written to that file when it ends (throws engine::ReplayError when it cannot be).
RunReport RunHeadless(engine::World& w, const Options& o);

// Builds the game as `o` says (OptionsFromReplay) and plays every frame of `player`'s replay;
// the result is what the panels show at its end.
RunReport RunReplayHeadless(engine::World& w, const Options& o, engine::ReplayPlayer& player);

// One line of JSON with the keys in a fixed order.
std::string ToJson(const RunReport& r);
// A replay's trailer for the run `r` ended: its report, frames and game seconds.
nlohmann::json ReplayTrailer(const RunReport& r);

}  // namespace app
