#pragma once
// The recipes of the game's sounds and music as a sound designer tunes them, read from
// assets/config/sounds.json at start-up: each effect is layers of engine::SoundRecipe voices
// mixed and normalised, each song note patterns played by named instruments
// (engine::SongRecipe). The format is in docs/sounds.md; SoundBank renders the clips.
//
// A bad entry is reported with its name (or its place in the file), the field and the reason,
// and its clip is silence; the other entries still load. A file that cannot be read or parsed
// leaves no clips.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/Synth.h"

namespace game {

// One voice of an effect, mixed in at `gain`, starting offsetSec after the effect starts.
struct SoundLayer {
    engine::SoundRecipe recipe;
    float gain = 1.f;
    float offsetSec = 0.f;
};

// An effect: its layers mixed, then normalised so that the loudest sample is at `peak`
// (fraction of full scale; 0.708 is -3 dBFS).
struct EffectRecipe {
    std::vector<SoundLayer> layers;
    float peak = 0.708f;
};

struct ClipRecipe {
    std::string name;
    int sampleRate = 44100;
    // Unset when the entry is bad: the clip is silence.
    std::optional<std::variant<EffectRecipe, engine::SongRecipe>> recipe;
};

struct SoundRecipes {
    struct Problem {
        // "file", an entry's name or place ("coin", "effects[3]") with the field, or an
        // instrument ("instruments.lead.duty").
        std::string where;
        std::string reason;
    };
    // The effects in file order, then the songs. Entries without a usable name are left out.
    std::vector<ClipRecipe> clips;
    std::vector<Problem> problems;
};

// The names of the clips the game plays (SoundManager's); --lint-maps reports each one the
// file lacks.
inline constexpr std::string_view kGameClipNames[] = {
    "click",  "enemy_hit",  "enemy_die",    "player_die",    "bonus_bullet", "gun1",
    "gun2",   "gun3",       "rocket_blast", "coin",          "food",         "locked",
    "shield", "music_menu", "music_level",  "music_gameplay"};

// Where the game's recipes live: <assets>/config/sounds.json.
std::filesystem::path SoundRecipesPath();

// A sound file larger than this is not read (the shipped one is about 12 KiB).
inline constexpr std::uintmax_t kMaxSoundRecipesBytes = 1024 * 1024;

// Parses the recipes' text; never throws. Every recipe it returns renders without throwing.
SoundRecipes ParseSoundRecipes(std::string_view json);
// Reads and parses a file; a file that cannot be read is one problem at "file". Logs nothing.
SoundRecipes ReadSoundRecipes(const std::filesystem::path& file);

// For --lint-maps: writes "<file>: <where>: <reason>" for every problem of `file` and, when the
// file could be read and parsed, for every clip of kGameClipNames it lacks. Returns the number
// of lines.
int LintSoundRecipes(const std::filesystem::path& file, std::ostream& out);

}  // namespace game
