#pragma once
// What a replay says about the game that made it, and how a run is set up
// again from it: the header of a recording (game version, seed, how the run
// started, the options that change play, the saved values it began with, a
// fingerprint of the content in force), the check of a header against this
// game, and the options and scratch store of a replay.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/storage/KeyValueStore.h"

namespace app {

// "0.1.0".
std::string GameVersion();

// The fingerprints of the content that shapes play: maps, paths, shot patterns, tuning (the
// config folder but its sounds and particle effects), tips.
nlohmann::json ContentFingerprint();

// The header of a run started with `o` on a store holding `store`'s values (read before the game
// boots). `recordedIn`: "headless" or "window".
nlohmann::json MakeReplayHeader(const Options& o, const engine::KeyValueStore& store,
                                const std::string& recordedIn);

// Throws engine::ReplayError naming `file` and what differs when the replay was made by another
// version of the game or with other content, or when its header lacks what a replay needs.
void CheckReplayHeader(const nlohmann::json& header, const std::string& file);

// `base` (how this program was started: headless, report, mute...) with the run's own options
// from the header: seed, level or endless, and every option that changes play. The bot stays
// off: its input is in the frames.
Options OptionsFromReplay(const nlohmann::json& header, Options base);

// An in-memory store holding the saved values the run began with; nothing reaches a file.
std::shared_ptr<engine::KeyValueStore> StoreFromReplay(const nlohmann::json& header);

// The check value kept in replays: the engine's (random numbers drawn, game time) with the
// score and the ship's position.
uint32_t GameReplayCheck(const engine::World& w);

// The report keys a replay must repeat: all but "wallSeconds".
nlohmann::json ComparableReport(const std::string& reportJson);

struct RunReport;
// Empty when the replay went as recorded (no check value differed, and the report matches the
// one kept in the replay, if any); else what differs.
std::string ReplayDifference(const engine::ReplayPlayer& player, const RunReport& report);
// True when ReplayDifference is empty; else false, with the difference on stderr.
bool ReplayVerdict(const engine::ReplayPlayer& player, const std::string& file, const RunReport& report);

}  // namespace app
