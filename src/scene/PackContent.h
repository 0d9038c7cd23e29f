#pragma once
// The bosses and bullet patterns the world's campaign plays with: a level
// pack's own bosses.json and shots/ folder when it has them, else the game's
// (assets/config/bosses.json, assets/shots).

#include <filesystem>
#include <vector>

#include "engine/core/World.h"
#include "level/LevelPacks.h"

namespace game {

class LevelLoader;

// The boss table file of the world's campaign: the pack's bosses.json, else the game's.
std::filesystem::path CampaignBossTablePath(engine::World& w);

// ReadLevelPack, then the pack's own content checked as --lint-maps checks it: its patterns, its
// boss table (and the patterns and sprites each boss names) and every map against the bosses and
// paths it plays with. The first problem is the pack's reason, "FILE:LINE: reason" or
// "FILE: where: reason": a pack that would play with a broken boss or wave is not offered.
LevelPack ReadCheckedLevelPack(const std::filesystem::path& dir);
// FindLevelPacks, each pack checked as ReadCheckedLevelPack checks it.
std::vector<LevelPack> FindCheckedLevelPacks(const std::filesystem::path& folder);

// Gives `loader` the campaign's boss templates and loads its patterns. `afterAnotherPack`: the
// game's own patterns are read again first (a pack's may have replaced some of them).
void UseCampaignContent(engine::World& w, LevelLoader& loader, bool afterAnotherPack);

}  // namespace game
