#pragma once
// The campaign: the classic mode's levels in order, read from "campaign.json"
// of the asset folder:
//
//   {"levels": [{"map": "Maps/Map1", "point": [-1.72, 1.7], "title": "..."}, ...]}
//
// Level n (from 1) plays the map text resource of entry n - 1; its button on
// the level map stands at "point" (units of the map's path); "title" is
// optional. One per world, read on first use.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"
#include "shell/SavedKeys.h"

namespace engine {
class World;
}

namespace game {

class Translations;

struct CampaignLevel {
    // Text resource of the level's map file ("Maps/Map1").
    std::string map;
    // Where its button stands on the level map; none when the file gives none.
    std::optional<engine::Vec2> point;
    std::string title;
    // Line of the entry in campaign.json (0 when it was not read from a file).
    int line = 0;
};

struct Campaign {
    std::vector<CampaignLevel> levels;
    // A level pack's id (its folder's name); empty for the shipped campaign.
    std::string packId;
    // The folder its map resources are read from; empty: the game's text resources.
    std::filesystem::path root;

    // The progress keys of this campaign: the shipped one's "max", "level" and "best1"...;
    // a pack's are prefixed with its id and a dot ("mypack.max"). Coins and the rest are shared.
    SavedKey MaxKey() const { return {maxName_, keys::Max.defaultValue, keys::Max.neverDecreases}; }
    SavedKey LevelKey() const { return {levelName_, keys::Level.defaultValue, keys::Level.neverDecreases}; }
    std::string BestKey(int32_t level) const { return KeyPrefix() + keys::BestScoreKey(level); }
    std::string KeyPrefix() const { return packId.empty() ? std::string() : packId + "."; }
    // Sets packId and the key names with it.
    void SetPack(std::string id);

    int32_t LevelCount() const { return static_cast<int32_t>(levels.size()); }
    // Level n (from 1); nullptr outside the campaign.
    const CampaignLevel* Level(int32_t n) const;
    // Level n's title as the player sees it (upper case), in the language of `tr` when given and
    // the language files have it ("level." and the English title is its key); empty when it has none.
    std::string ShownTitle(int32_t n, const Translations* tr = nullptr) const;
    // The map text resource of level n; empty outside the campaign.
    std::string MapOf(int32_t n) const;
    // The text of level n's map; nothing (logged unless `quiet`) when it is missing or too big.
    std::optional<std::string> MapText(engine::World& w, int32_t n, bool quiet = false) const;

    // The world's campaign: the asset folder's campaign.json, read on first use. A missing
    // or broken file goes to the log and the campaign falls back to "Maps/Map1", "Maps/Map2"...
    // as long as those files exist.
    static const Campaign& Of(engine::World& w);
    // Makes `c` the world's campaign (a level pack chosen on the level map).
    static void Use(engine::World& w, Campaign c);

  private:
    std::string maxName_ = std::string(keys::Max.name);
    std::string levelName_ = std::string(keys::Level.name);
};

// Map texts that stand in for their files (--watch keeps the last good text of a map whose file
// no longer reads, so that a level started meanwhile plays it). A world service; by resource.
struct MapTextOverrides {
    std::map<std::string, std::string> texts;
};

// A campaign.json that does not parse or does not follow the form: where and why.
struct CampaignError {
    int line = 1;
    std::string reason;
};

struct CampaignParse {
    std::optional<Campaign> campaign;
    CampaignError error;
};

// Reads the text of a campaign.json. Entries without a "point" parse (the linter reports
// them); a missing "map", a point that is not two numbers or no "levels" list does not.
CampaignParse ParseCampaign(std::string_view text);

// The text of a campaign.json without its titles: every `, "title": "..."` member (one that follows
// another) is cut out, so a list titled level by level reads as it did untitled. Titles are
// shown, never played, and a replay's fingerprint of the list leaves them out.
std::string WithoutTitles(std::string_view text);

inline constexpr const char* kCampaignResource = "campaign.json";

}  // namespace game
