#include "scene/PackContent.h"

#include <system_error>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/shots/ShotPatterns.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "scene/BossTable.h"
#include "scene/BossTemplates.h"

namespace game {

std::filesystem::path CampaignBossTablePath(engine::World& w) {
    const Campaign& c = Campaign::Of(w);
    std::error_code ec;
    if (!c.root.empty() && std::filesystem::is_regular_file(c.root / "bosses.json", ec))
        return c.root / "bosses.json";
    return BossTablePath();
}

void UseCampaignContent(engine::World& w, LevelLoader& loader, bool afterAnotherPack) {
    const Campaign& c = Campaign::Of(w);
    engine::ShotPatterns& shots = engine::ShotPatterns::Of(w);
    if (afterAnotherPack) shots.LoadDirectory(engine::AssetDir() / "shots");
    std::error_code ec;
    if (!c.root.empty() && std::filesystem::is_directory(c.root / "shots", ec))
        shots.LoadDirectory(c.root / "shots");

    const std::filesystem::path file = CampaignBossTablePath(w);
    if (file == BossTablePath()) {
        loader.arrBoss = BossTemplates::Bosses();
        return;
    }
    const BossTable table = ReadBossTable(file);
    for (const auto& p : table.problems)
        engine::LogError("{}: {}: {}; that boss has no template", file.string(), p.where, p.reason);
    loader.arrBoss.clear();
    for (const auto& entry : table.bosses)
        loader.arrBoss.push_back(entry ? BossTemplates::Boss(*entry) : engine::Prefab{});
}

}  // namespace game
