/*
 * Turns a folder into a level pack and checks it completely before it can be listed as playable.
 * The checks run in order: folder name, campaign list, then each level's map, which is parsed here
 * only to prove that it loads. The first failure fills the pack's problem text and returns at
 * once, so one pack reports one problem at a time. Scanning a parent folder applies this to each
 * subfolder and keeps the failed packs in the result, so callers must look at the problem text
 * before using a campaign.
 */
#include "level/LevelPacks.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/TextResources.h"
#include "engine/core/World.h"
#include "level/MapParser.h"

namespace game {
namespace {

namespace fs = std::filesystem;

bool GoodId(const std::string& id) {
    return !id.empty() && id.size() <= 40 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

}  // namespace

LevelPack ReadLevelPack(const fs::path& dir) {
    LevelPack pack;
    pack.dir = dir;
    pack.id = dir.filename().string();
    // A path with a trailing slash has an empty filename: "packs/foo/" gives "", and its parent
    // path "packs/foo" then gives "foo".
    if (pack.id.empty()) pack.id = dir.parent_path().filename().string();
    pack.title = pack.id;
    if (!GoodId(pack.id)) {
        pack.problem = "the folder's name \"" + pack.id + "\" is the pack's id: use letters, digits, - and _";
        return pack;
    }
    const fs::path list = dir / kCampaignResource;
    std::error_code ec;
    std::string why;
    engine::FileReadFailure failure = engine::FileReadFailure::None;
    const std::optional<std::string> text =
        engine::ReadWholeFile(list, kMaxCampaignBytes, why, engine::FileLinks::Follow, &failure);
    if (!text) {
        using F = engine::FileReadFailure;
        if (failure == F::TooLarge)
            pack.problem = list.string() + ":1: " + std::to_string(fs::file_size(list, ec)) +
                           " bytes; a campaign list holds at most " + std::to_string(kMaxCampaignBytes);
        else if (failure == F::Unreadable)
            pack.problem = list.string() + ":1: cannot be read: " + why;
        else
            pack.problem = list.string() + ":1: no campaign list (the pack's folder needs its campaign.json)";
        return pack;
    }
    CampaignParse parsed = ParseCampaign(*text);
    if (!parsed.campaign) {
        pack.problem = list.string() + ":" + std::to_string(parsed.error.line) + ": " + parsed.error.reason;
        return pack;
    }
    // Parsed a second time just for the title. With exceptions off, bad JSON yields a discarded
    // value that is no object, so the title stays the id.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("title") && doc["title"].is_string())
        pack.title = doc["title"].get<std::string>();
    // From here on the campaign stays filled in even if a later map check sets a problem.
    pack.campaign = std::move(*parsed.campaign);
    pack.campaign.root = dir;
    pack.campaign.SetPack(pack.id);
    if (pack.campaign.levels.empty()) {
        pack.problem = list.string() + ":1: the campaign lists no level";
        return pack;
    }
    const engine::TextResources maps(dir);
    for (int32_t n = 1; n <= pack.campaign.LevelCount(); ++n) {
        const CampaignLevel& level = *pack.campaign.Level(n);
        const std::string where =
            list.string() + ":" + std::to_string(level.line) + ": level " + std::to_string(n);
        const fs::path named(level.map);
        // The test for ".." is on the raw text, so a name such as "a..b" is refused too.
        if (named.is_absolute() || level.map.find("..") != std::string::npos ||
            level.map.find('\\') != std::string::npos) {
            pack.problem = where + ": \"map\": \"" + level.map +
                           "\" must name a file inside the pack's folder, as \"Maps/Map1\"";
            return pack;
        }
        // "Maps/Map1" is tried as "Maps/Map1.txt" first, then as written.
        fs::path file = dir / (level.map + ".txt");
        if (!fs::is_regular_file(file, ec)) file = dir / level.map;
        if (!fs::is_regular_file(file, ec)) {
            pack.problem = where + ": no map file " + level.map + ".txt";
            return pack;
        }
        // Checked ahead of the read so that the message can give the real size; if the size can't
        // be had, the read below decides.
        if (const auto size = fs::file_size(file, ec); !ec && size > kMaxMapTextBytes) {
            pack.problem = file.string() + ":1: " + std::to_string(size) +
                           " bytes; a map file holds at most " + std::to_string(kMaxMapTextBytes);
            return pack;
        }
        const std::optional<std::string> map = maps.LoadText(level.map, kMaxMapTextBytes);
        const MapParseResult r =
            map ? ParseMap(*map)
                : MapParseResult{
                      MapError{1, "cannot be read (a link out of the pack's folder, or no access)"}};
        if (!r.ok()) {
            pack.problem = file.string() + ":" + std::to_string(r.error().line) + ": " + r.error().reason;
            return pack;
        }
    }
    return pack;
}

std::vector<LevelPack> FindLevelPacks(const fs::path& folder) {
    std::vector<fs::path> dirs;
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop, giving an empty list rather than
    // an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) dirs.push_back(it->path());
    // Directory iteration has no specified order; sorting keeps the list stable between runs.
    std::sort(dirs.begin(), dirs.end());
    std::vector<LevelPack> packs;
    for (const fs::path& d : dirs) packs.push_back(ReadLevelPack(d));
    return packs;
}

LevelPacks* LevelPacks::Of(engine::World& w) {
    return w.GetService<LevelPacks>();
}

}  // namespace game
