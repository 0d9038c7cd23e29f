#pragma once
// The campaign's bosses as a level author tunes them, read from
// assets/config/bosses.json: by boss number (a map's "boss="), the art, the
// member of the boss family, the health and the two guns with their patterns.
// The format is in docs/shot-format.md.
//
// A bad entry is reported with its boss number and reason and leaves that
// boss number without a template (the loader then ends the level, logged);
// the other entries still load.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"

namespace game {

struct BossGun {
    // Pattern name in assets/shots, and where the gun sits on the boss (world units).
    std::string pattern;
    engine::Vec2 at{};
};

struct BossEntry {
    // Template name, and the body's sprite.
    std::string name;
    std::string sprite;
    // 0: the volley boss; 1-5: the members of the shot-controller family.
    int32_t member = 0;
    // Full health with the ship's weapon at level 1, and what each level above 1 adds.
    float health = 0;
    float healthPerWeaponLevel = 0;
    bool healthPerWeaponLevelGiven = false;  // the table names it (even as 0)
    // The guns of a shot boss: fired while it travels and while it rests.
    BossGun travel, rest;
};

struct BossTable {
    struct Problem {
        // "file", or "bosses[N]" with the field when there is one.
        std::string where;
        std::string reason;
    };
    // By boss number; empty where the entry is bad.
    std::vector<std::optional<BossEntry>> bosses;
    std::vector<Problem> problems;
};

// Where the game's table lives: <assets>/config/bosses.json.
std::filesystem::path BossTablePath();

// A boss file larger than this is not read (the shipped one is about 2 KiB).
inline constexpr std::uintmax_t kMaxBossTableBytes = 256 * 1024;

// Parses the table's text; never throws.
BossTable ParseBossTable(std::string_view json);
// Reads and parses a file; a file that cannot be read is one problem at "file". Logs nothing.
BossTable ReadBossTable(const std::filesystem::path& file);
// The game's table, read once from BossTablePath(); every problem is logged with the file.
const BossTable& GameBossTable();

// For --lint-maps: writes "<file>: <where>: <reason>" for every problem of `file`, and for every
// pattern or sprite it names that `shotsDir` or `spritesDir` lacks. Returns the number of lines.
int LintBossTable(const std::filesystem::path& file, const std::filesystem::path& shotsDir,
                  const std::filesystem::path& spritesDir, std::ostream& out);
// The same with the patterns found in any of `shotsDirs` (a pack plays its own over the game's).
int LintBossTable(const std::filesystem::path& file, const std::vector<std::filesystem::path>& shotsDirs,
                  const std::filesystem::path& spritesDir, std::ostream& out);

}  // namespace game
