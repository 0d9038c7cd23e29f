#pragma once
// Every key the game keeps in the persistent integer store, with its default.
// A key that is absent reads as its default; only "coin" and "power" (game
// manager), "level" and "max" (level select) and "map" (level loader) have
// their defaults written. Besides the fixed keys, each completed classic level
// keeps its best score under "best" + the level number ("best1" ... "best30").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "shell/GameTypes.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

struct SavedKey {
    std::string_view name;
    int32_t defaultValue;
    // Progress that never goes back: WriteKey ignores a value below the one in force.
    bool neverDecreases = false;
};

namespace keys {

inline constexpr SavedKey Coin{"coin", 0};
// Power upgrade level: index into GameConfig::valuePower and pricePower.
inline constexpr SavedKey Power{"power", 1};
// "Max" upgrade level: index into GameConfig::valueMax and priceMax.
inline constexpr SavedKey MaxPower{"maxpower", 0};
// 1 = sound switched off, 0 = on.
inline constexpr SavedKey Sound{"sound", 0};
// 1 = music switched off, 0 = on.
inline constexpr SavedKey Music{"music", 0};
// The level button pressed last.
inline constexpr SavedKey Level{"level", 1};
// Highest unlocked level.
inline constexpr SavedKey Max{"max", 1, true};
inline constexpr SavedKey Map{"map", 1};
inline constexpr SavedKey High{"high", 0, true};
// 1 = no banner and no interstitial advertisement.
inline constexpr SavedKey RemoveAds{"RemoveAds", 0};
// The volumes, reduced flashing and the display are kept in the settings file (shell/Settings.h).
// 1 = relaxed rule: a hit costs a heart and the ship comes back with its shield until the hearts
// run out; 0 = a hit ends the run unless the player continues.
inline constexpr SavedKey RelaxedHearts{"relaxedHearts", 0};

// Pre-bought bonuses for the next level, indexed by TypeBonus; the key is the kind's name.
inline constexpr std::array<SavedKey, 6> Bonus{{
    {"Bullet1", 0},
    {"Bullet2", 0},
    {"Bullet3", 0},
    {"BulletAll", 0},
    {"Upgrade", 0},
    {"Rocket", 0},
}};

inline constexpr const SavedKey& BonusKey(TypeBonus kind) {
    return Bonus[static_cast<std::size_t>(kind)];
}

// The most of one bonus kind the pre-level shop sells (its plus button stops there); a saved
// count is read clamped to 0..MaxBonusCount, whatever the file holds.
inline constexpr int32_t MaxBonusCount = 99;

// The keys that change play, which a replay records: progress, bonuses and the hearts rule.
inline constexpr std::array<SavedKey, 17> All{{Coin, Power, MaxPower, Sound, Music, Level, Max, Map, High,
                                               RemoveAds, Bonus[0], Bonus[1], Bonus[2], Bonus[3], Bonus[4],
                                               Bonus[5], RelaxedHearts}};

// The best score of classic level `level` (1-based), written when the level is completed;
// absent while the level has never been completed.
std::string BestScoreKey(int32_t level);

}  // namespace keys

// The store of world `w`. A world without one gets an in-memory store (and a
// warning in the log), so the game still runs, without saving.
engine::KeyValueStore& SavedStore(engine::World& w);

// The saved value, or the key's default when absent.
inline int32_t ReadKey(const engine::KeyValueStore& store, const SavedKey& key) {
    return store.GetInt(key.name, key.defaultValue);
}
inline int32_t ReadKey(engine::World& w, const SavedKey& key) {
    return ReadKey(SavedStore(w), key);
}
// Saves the value; for a key that never decreases, a value below the one in force is ignored.
void WriteKey(engine::KeyValueStore& store, const SavedKey& key, int32_t value);
inline void WriteKey(engine::World& w, const SavedKey& key, int32_t value) {
    WriteKey(SavedStore(w), key, value);
}
// The saved count of a pre-bought bonus kind, clamped to 0..keys::MaxBonusCount.
int32_t ReadBonusCount(const engine::KeyValueStore& store, TypeBonus kind);

// Writes the default when the key is absent; returns the value in force.
int32_t WriteDefaultIfAbsent(engine::KeyValueStore& store, const SavedKey& key);

}  // namespace game
