#pragma once
// Level packs: folders of levels a player adds, each with its own
// campaign.json and maps, found in $XDG_DATA_HOME/eggstorm/levels/<pack>/ or
// given with --levels DIR. A pack that does not read is listed with its
// reason and cannot be started.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "level/Campaign.h"

namespace engine {
class World;
}

namespace game {

struct LevelPack {
    // The folder's name; it prefixes the pack's progress keys.
    std::string id;
    std::filesystem::path dir;
    // campaign.json's "title", else the id.
    std::string title;
    // Why the pack cannot be played; empty when it can.
    std::string problem;
    Campaign campaign;

    bool ok() const { return problem.empty(); }
};

// A pack's campaign.json larger than this is not read.
inline constexpr std::uintmax_t kMaxCampaignBytes = 1024 * 1024;

// Reads the pack in `dir`: its campaign.json and every map it lists must read and parse.
LevelPack ReadLevelPack(const std::filesystem::path& dir);
// Every pack folder in `folder`, by name; none when it does not exist.
std::vector<LevelPack> FindLevelPacks(const std::filesystem::path& folder);

// The packs the level map offers besides the shipped campaign, and which is being played.
struct LevelPacks {
    std::vector<LevelPack> packs;
    // Index into packs of the one played; -1: the shipped campaign.
    int active = -1;
    // Index shown on the level map's pack switch (a broken pack is shown, not played).
    int shown = -1;
    // The shipped campaign, to come back to.
    Campaign shipped;

    // nullptr when the world has none (no pack was found).
    static LevelPacks* Of(engine::World& w);
};

}  // namespace game
