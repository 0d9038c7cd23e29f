#pragma once
// The game's keys a player can rebind, kept by name in the settings file ("keyLeft = J"). A
// binding makes a keyboard key stand for the action's own key before the input is recorded
// (engine::Input::FeedBoundKey), so a replay holds the game's keys. The action's own key (the
// arrows, Space, Escape) and its second key (W A S D) keep working.

#include <array>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/storage/SettingsFile.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

struct KeyAction {
    std::string_view setting;  // its key in the settings file
    std::string_view label;    // the text key of its name on the controls page
    engine::Key key;           // what the game reads for it
    engine::Key second;        // the other key that does it (Key::Count: none)
};

namespace bindings {

using engine::Key;
inline constexpr std::array<KeyAction, 6> All{{
    {"keyLeft", "controls.keyLeft", Key::Left, Key::A},
    {"keyRight", "controls.keyRight", Key::Right, Key::D},
    {"keyUp", "controls.keyUp", Key::Up, Key::W},
    {"keyDown", "controls.keyDown", Key::Down, Key::S},
    {"keyRocket", "controls.keyRocket", Key::Space, Key::Count},
    {"keyPause", "controls.keyPause", Key::Escape, Key::Count},
}};

}  // namespace bindings

// A key's name as the controls page shows it, in the language: "ESPACE", "J".
std::string KeyLabel(engine::World& w, engine::Key k);

// The key bound to the action: the file's when it names a key, else the action's own.
engine::Key BoundKey(const engine::SettingsFile& file, const KeyAction& action);
// Binds `k` to `action` and applies it; false with the reason for the player when `k` is taken
// (another action's own, second or bound key), is Enter (it confirms) or a controller button.
bool Bind(engine::World& w, const KeyAction& action, engine::Key k, std::string& refusal);
// Every action back to its own key.
void RestoreDefaultBindings(engine::World& w);
// Which key each keyboard key stands for under the file's bindings.
std::array<engine::Key, engine::kKeyCount + 1> KeyMapOf(const engine::SettingsFile& file);
// Gives the world's input the bindings of its settings file.
void ApplyKeyBindings(engine::World& w);

}  // namespace game
