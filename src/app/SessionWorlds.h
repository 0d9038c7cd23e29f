#pragma once
// The worlds a window session goes through with online scores: the game's
// first, then one for each run (recorded from its first frame by a
// RunKeeper), one for each run watched from the board, and a fresh home
// screen after watching. Each new world shares the session's save, settings
// file, sounds and online scores; the front end attaches it (`attach`)
// before its scene is built.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/OnlineScores.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SettingsFile.h"
#include "scene/SoundBank.h"

namespace app {

// What every world of a window session shares, taken from its first world once built.
struct SessionServices {
    std::shared_ptr<engine::KeyValueStore> store;
    std::shared_ptr<engine::SettingsFile> settings;
    std::shared_ptr<game::SoundBank> sounds;
    std::shared_ptr<OnlineScores> online;
    static SessionServices Of(engine::World& w);
};

// A world for a run of the session: the game built as `eggstorm --level N` (or
// --endless) would build it with `seed`, and a RunKeeper recording it from its first frame. `attach` (the
// front end's) runs before the scene is built. `files`: where the keeper writes the run's replay.
std::unique_ptr<engine::World> StartRunWorld(const SessionServices& from, const Options& session,
                                             RunStart start, uint32_t seed,
                                             const std::function<void(engine::World&)>& attach,
                                             std::vector<std::filesystem::path> files);

// The home screen in a world of its own.
std::unique_ptr<engine::World> StartHomeWorld(const SessionServices& from, const Options& session,
                                              uint32_t seed,
                                              const std::function<void(engine::World&)>& attach);

// A world that plays the replay file `bytes` (a run downloaded from the board) with the saved
// values it began with, in memory: nothing of it reaches the save or the settings file. `player`
// gets the replay's player. Nothing (the board says why) when the replay cannot be played here.
std::unique_ptr<engine::World> StartWatchWorld(const SessionServices& from, const Options& session,
                                               const std::vector<uint8_t>& bytes,
                                               const std::function<void(engine::World&)>& attach,
                                               std::unique_ptr<engine::ReplayPlayer>& player);

}  // namespace app
