#pragma once
// The tuning record: starting counters of a play session, the two store
// addresses and the prices and values of the upgrade tracks. The values in
// force come from assets/config/game.json.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameConfig {
    // Starting lives, rockets and mana of a session.
    int32_t Health = 5;
    int32_t Rocket = 0;
    int32_t Mana = 0;
    std::string urlMoreGame;
    std::string urlRateGame;
    // Coin price of the next power level, indexed by the saved "power".
    std::vector<int32_t> pricePower;
    // Damage multiplier of each power level, indexed by the saved "power".
    std::vector<float> valuePower;
    // Coin price of the next "max" level, indexed by the saved "maxpower".
    std::vector<int32_t> priceMax;
    // Value shown for each "max" level; the last index is the highest level.
    std::vector<float> valueMax;
    // Coins per pre-bought bonus of the pre-level shop, indexed by TypeBonus.
    std::array<int32_t, 6> priceBonus{};

    // The built-in record used where the asset is missing or wrong (same values as the asset).
    static GameConfig Fallback();
};

// Where the game's record lives: <assets>/config/game.json.
std::filesystem::path GameConfigPath();

// A tuning file larger than this is not read at all (the shipped one is under 1 KiB).
inline constexpr std::uintmax_t kMaxGameConfigBytes = 1024 * 1024;

// Reads the record from a JSON file. A file over kMaxGameConfigBytes, a missing or unreadable
// file, or one that is not valid JSON (numbers beyond a double's range included), gives the fallback record;
// a missing or bad field keeps its fallback value. Every problem is logged with the file and the reason.
GameConfig LoadGameConfig(const std::filesystem::path& file);
// The same from text already read; `source` names it in the log.
GameConfig ParseGameConfig(std::string_view json, std::string_view source);

}  // namespace game
