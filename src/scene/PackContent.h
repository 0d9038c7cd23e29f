#pragma once
// The bosses and bullet patterns the world's campaign plays with: a level
// pack's own bosses.json and shots/ folder when it has them, else the game's
// (assets/config/bosses.json, assets/shots).

#include <filesystem>

#include "engine/core/World.h"

namespace game {

class LevelLoader;

// The boss table file of the world's campaign: the pack's bosses.json, else the game's.
std::filesystem::path CampaignBossTablePath(engine::World& w);

// Gives `loader` the campaign's boss templates and loads its patterns. `afterAnotherPack`: the
// game's own patterns are read again first (a pack's may have replaced some of them).
void UseCampaignContent(engine::World& w, LevelLoader& loader, bool afterAnotherPack);

}  // namespace game
