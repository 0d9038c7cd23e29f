#pragma once
// What one game shares across its objects: the screen shown, the session's
// state, the ship's status and the bosses beaten. One per world (a world
// service made on first use), so two games in one process never mix.

#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "shell/GameTypes.h"
#include "shell/WorldInstance.h"

namespace game {

struct Session {
    // The screen shown last.
    Scene scene = Scene::HOME;
    // Development build: the C key adds 50 coins. Set by the boot from --dev.
    bool devMode = false;
    // The play session's state; LOADING between levels and on the menus.
    StateGame state = StateGame::LOADING;
    // The ship is dead (after a hit until it comes back or the run ends).
    bool isDie = false;
    // Hits are ignored (tests and soak runs; set by the app's --invincible).
    bool invincible = false;
    // Bosses defeated since the game started, and the game seconds of the last fight from the
    // boss's entry to its death.
    int32_t bossesDefeated = 0;
    double lastBossFightSeconds = 0;
    // What is about to hit the ship ("egg", "boss bullet", ...): set by whatever sends the ship
    // its hit, just before; the ship takes it as the cause when the hit counts.
    std::string_view hitBy;
    // The last hit that counted: its cause, the game seconds and the wave; empty while none did.
    std::string_view deathCause;
    double deathSeconds = 0;
    int32_t deathWave = 0;

    static Session& Of(engine::World& w) { return StateOf<Session>(w); }
    // Read-only: a world that has none reads as a first start.
    static const Session& Of(const engine::World& w) { return ReadStateOf<Session>(w); }
};

}  // namespace game
