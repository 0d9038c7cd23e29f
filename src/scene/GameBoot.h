#pragma once
// Start-up of the game in a World: the systems it needs, its scenes, and the
// start object that opens the scene "Game".
//
// The World's services are used when set: engine::KeyValueStore (the saved
// settings; without one they live in memory only), engine::TextResources (else
// one on the asset folder), engine::AudioDevice (else a silent one), game::SoundBank (else it
// is rendered here) and engine::WaypointPaths (else those of the asset folder).

#include <string>

#include "engine/core/World.h"

namespace game {

inline constexpr const char* kStartSceneName = "Start";

struct BootOptions {
    // The C key adds 50 coins (--dev).
    bool devMode = false;
    // The language to play in (a replay's, the command line's); empty: StartLanguage's choice.
    std::string language;
};

// Installs input, particles, physics and the camera, fills in the missing services, registers the scenes
// "Start" and "Game", and loads "Start" now: its InitGame object makes a game manager and asks
// for "Game", which is built at the end of the next frame; the home screen opens on the frame
// after that.
void BootGame(engine::World& w, const BootOptions& options = {});

}  // namespace game
