/*
 * Runs the content linters one after the other and folds their results into one exit status. The
 * maps folder is settled first, and from it the root, the folder that holds the campaign and a
 * pack's own shots and bosses. Each linter writes its problems to out and returns a number, which
 * gets a summary line here. A problem in one kind of file does not stop the checks of the others;
 * only the campaign check depends on an earlier result.
 */
#include "app/ContentLint.h"

#include <ostream>
#include <system_error>
#include <vector>

#include "engine/paths/WaypointPaths.h"
#include "engine/shots/ShotPatterns.h"
#include "level/MapTools.h"
#include "scene/BossTable.h"
#include "scene/ParticleEffects.h"
#include "scene/SoundRecipes.h"

namespace app {

int RunContentLint(const std::filesystem::path& assets, const std::string& mapsDir, std::ostream& out) {
    namespace fs = std::filesystem;
    const std::string dir = mapsDir.empty() ? (assets / "Maps").string() : mapsDir;
    // The maps belong to the folder above them, whose campaign.json says what is played.
    fs::path root = assets;
    if (!mapsDir.empty()) {
        fs::path maps = fs::absolute(mapsDir).lexically_normal();
        // A trailing slash leaves an empty last part, and parent_path() would then only strip the
        // slash. "/a/Maps/" becomes "/a/Maps" here, so that root is "/a" and not the maps folder
        // itself.
        if (!maps.has_filename()) maps = maps.parent_path();  // "Maps/"
        root = maps.parent_path();
    }
    // This is a status and not a count: 2 means the folder could not be read. The path names come
    // from assets even for a pack.
    const int maps = game::RunLintMaps(dir, game::DefaultMapLintRules((assets / "paths").string()), out,
                                       /*numbered=*/false);
    int badCampaign = 0;
    // The campaign is checked against the maps, so without a readable folder there is nothing to
    // compare it with.
    if (maps != 2) {
        badCampaign =
            game::LintCampaign(root.string(), dir, (assets / "paths" / "LevelMap.json").string(), out);
        out << "lint-campaign: " << badCampaign << (badCampaign == 1 ? " problem\n" : " problems\n");
    }
    const int badPaths = engine::WaypointPaths::Lint(assets / "paths", out);
    // A negative result is no count, so it gets no summary line.
    if (badPaths >= 0)
        out << "lint-paths: " << badPaths << (badPaths == 1 ? " bad path file\n" : " bad path files\n");
    const int badShots = engine::ShotPatterns::Lint(assets / "shots", out);
    if (badShots >= 0)
        out << "lint-shots: " << badShots << (badShots == 1 ? " bad pattern file\n" : " bad pattern files\n");
    // A level pack's own patterns and boss table.
    int badPack = 0;
    // With an error code, a missing folder or file reads as false instead of throwing: both pack
    // files are optional.
    std::error_code ec;
    if (root != assets && fs::is_directory(root / "shots", ec)) {
        const int bad = engine::ShotPatterns::Lint(root / "shots", out);
        out << "lint-pack-shots: " << bad << (bad == 1 ? " bad pattern file\n" : " bad pattern files\n");
        badPack += bad;
    }
    if (root != assets && fs::is_regular_file(root / "bosses.json", ec)) {
        // A pack's bosses may use patterns of the pack or of the game, so both folders are passed;
        // the sprites are the game's.
        const int bad =
            game::LintBossTable(root / "bosses.json", std::vector<fs::path>{root / "shots", assets / "shots"},
                                assets / "sprites", out);
        out << "lint-pack-bosses: " << bad << (bad == 1 ? " problem\n" : " problems\n");
        badPack += bad;
    }
    const auto config = assets / "config";
    const int badBosses =
        game::LintBossTable(config / "bosses.json", assets / "shots", assets / "sprites", out);
    out << "lint-bosses: " << badBosses << (badBosses == 1 ? " problem\n" : " problems\n");
    const int badSounds = game::LintSoundRecipes(config / "sounds.json", out);
    out << "lint-sounds: " << badSounds << (badSounds == 1 ? " problem\n" : " problems\n");
    const int badEffects = game::LintParticleEffects(config / "particles.json", assets / "sprites", out);
    out << "lint-particles: " << badEffects << (badEffects == 1 ? " problem\n" : " problems\n");
    // The maps status goes first so that 2 survives: maps 2 with three boss problems returns 2,
    // maps 0 with one sound problem returns 1.
    if (maps != 0) return maps;
    return badCampaign != 0 || badPack != 0 || badPaths > 0 || badShots != 0 || badBosses != 0 ||
                   badSounds != 0 || badEffects != 0
               ? 1
               : 0;
}

}  // namespace app
