/*
 * Picks the boss table and shot patterns for the campaign in play, and finds what is wrong with a
 * level pack before it is offered. The two reading functions work on LevelPack values:
 * CheckContent puts the first fault into `problem`, and the caller gets the pack back either way.
 * UseCampaignContent works on the world and takes the campaign from Campaign::Of, so that has to
 * be set before the call.
 */
#include "scene/PackContent.h"

#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/shots/ShotPatterns.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/MapTools.h"
#include "scene/BossTable.h"
#include "scene/BossTemplates.h"

namespace game {

std::filesystem::path CampaignBossTablePath(engine::World& w) {
    const Campaign& c = Campaign::Of(w);
    std::error_code ec;
    // An empty root is ruled out first: joined to it, the name would be looked up in the working
    // directory. With the error code, a path that cannot be read counts as no file instead of
    // throwing.
    if (!c.root.empty() && std::filesystem::is_regular_file(c.root / "bosses.json", ec))
        return c.root / "bosses.json";
    return BossTablePath();
}

namespace {

// The first line of `lines` that is a problem, not a warning; empty when there is none.
std::string FirstProblem(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find(": warning: ") == std::string::npos) return line;
    return {};
}

void CheckContent(LevelPack& pack) {
    namespace fs = std::filesystem;
    if (!pack.ok()) return;
    const fs::path assets = engine::AssetDir();
    std::error_code ec;
    // Shared by both lints; shot warnings left in it are skipped by FirstProblem when the table
    // fails.
    std::ostringstream found;
    if (fs::is_directory(pack.dir / "shots", ec) &&
        engine::ShotPatterns::Lint(pack.dir / "shots", found) > 0) {
        pack.problem = FirstProblem(found.str());
        return;
    }
    const fs::path table = pack.dir / "bosses.json";
    const bool ownTable = fs::is_regular_file(table, ec);
    if (ownTable && LintBossTable(table, std::vector<fs::path>{pack.dir / "shots", assets / "shots"},
                                  assets / "sprites", found) > 0) {
        pack.problem = FirstProblem(found.str());
        return;
    }
    MapLintRules rules = DefaultMapLintRules((assets / "paths").string());
    rules.bossTemplates =
        static_cast<int32_t>(ownTable ? ReadBossTable(table).bosses.size() : GameBossTable().bosses.size());
    rules.bossTemplatesKnown = true;
    for (int32_t n = 1; n <= pack.campaign.LevelCount(); ++n) {
        fs::path map = pack.dir / (pack.campaign.MapOf(n) + ".txt");
        // Map names may come with or without the extension: "level1" is tried as level1.txt, then
        // as it stands.
        if (!fs::is_regular_file(map, ec)) map = pack.dir / pack.campaign.MapOf(n);
        std::ostringstream parse, problems;
        if (RunCheckMap(map.string(), rules, parse, problems) != 0) {
            pack.problem = FirstProblem(problems.str());
            // A map can fail with no line that counts as a problem; the pack still needs a reason.
            if (pack.problem.empty()) pack.problem = map.string() + ":1: does not read";
            return;
        }
    }
}

}  // namespace

LevelPack ReadCheckedLevelPack(const std::filesystem::path& dir) {
    LevelPack pack = ReadLevelPack(dir);
    CheckContent(pack);
    return pack;
}

std::vector<LevelPack> FindCheckedLevelPacks(const std::filesystem::path& folder) {
    std::vector<LevelPack> packs = FindLevelPacks(folder);
    for (LevelPack& p : packs) CheckContent(p);
    return packs;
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
    // A boss that failed to read keeps its place as an empty prefab: with the second of three
    // broken, the third is still at index 2.
    for (const auto& entry : table.bosses)
        loader.arrBoss.push_back(entry ? BossTemplates::Boss(*entry) : engine::Prefab{});
}

}  // namespace game
