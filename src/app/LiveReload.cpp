/*
 * Applies edits of game data files to a running game. Start registers the files; Update looks at
 * them every few frames and passes the changed ones to Read, which checks each and either lists a
 * problem or marks it pending. Pending changes wait until a level is in play, then Restart applies
 * them together and restarts the wave or the level. Shot patterns and paths go in one Update later
 * still, through shotsAfter_ and pathsAfter_. Show mirrors the problem list on screen after each
 * reading.
 */
#include "app/LiveReload.h"

#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "enemies/GamePaths.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/shots/ShotPattern.h"
#include "engine/shots/ShotPatterns.h"
#include "engine/ui/Image.h"
#include "level/Campaign.h"
#include "level/GameTexts.h"
#include "level/LevelLoader.h"
#include "level/LevelPacks.h"
#include "level/LevelState.h"
#include "level/MapParser.h"
#include "scene/BossTable.h"
#include "scene/BossTemplates.h"
#include "scene/PackContent.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr engine::Color kProblem{1, 0.5f, 0.45f, 1};
constexpr engine::Color kStrip{0.02f, 0.02f, 0.08f, 0.85f};

// Every file it watches (maps, patterns, tables, tuning, paths, lists) is bounded at 1 MiB.
std::optional<std::string> ReadAll(const fs::path& file) {
    // The reason for a failure is dropped; callers only see an empty optional.
    std::string why;
    return engine::ReadWholeFile(file, engine::kMaxConfigFileBytes, why);
}

// Counts the newlines before the offset, so the first line is 1 and an offset past the end gives
// the last line.
int LineAt(const std::string& text, size_t byte) {
    int line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Where and why `text` is no JSON; nothing when it is.
std::optional<std::pair<int, std::string>> JsonProblem(const std::string& text) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's byte position counts from 1, the offset from 0. For a stray character
        // reported at byte 6 with newlines at offsets 1 and 2, LineAt gets 5 and returns 3.
        return std::pair{LineAt(text, e.byte > 0 ? e.byte - 1 : 0), std::string(e.what())};
    }
    return std::nullopt;
}

void WatchFolder(engine::FileWatcher& watcher, const fs::path& dir) {
    std::error_code ec;
    // Lists the folder itself, not its subfolders, and only the files present now. A missing
    // folder sets ec, and the loop ends without watching anything.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") watcher.Watch(it->path());
}

game::LevelLoader* Loader(engine::World& w) {
    game::GamePlayManager* s = game::GamePlayManager::In(w);
    return s ? s->Loader() : nullptr;
}

}  // namespace

game::MapTextOverrides& LiveReload::Overrides() {
    auto* o = world().GetService<game::MapTextOverrides>();
    if (o) return *o;
    // The raw pointer is taken before the move, which leaves `made` empty; the object lives on in
    // the world's service.
    auto made = std::make_shared<game::MapTextOverrides>();
    o = made.get();
    world().SetService(std::move(made));
    return *o;
}

void LiveReload::Start() {
    const fs::path assets = engine::AssetDir();
    WatchFolder(watcher_, assets / "shots");
    WatchFolder(watcher_, assets / "paths");
    if (const fs::path& pack = game::Campaign::Of(world()).root; !pack.empty())
        WatchFolder(watcher_, pack / "shots");
    watcher_.Watch(game::CampaignBossTablePath(world()));
    watcher_.Watch(game::GameConfigPath());
    const fs::path& root = game::Campaign::Of(world()).root;
    // A campaign without a root is the built-in one, whose list lies in the asset folder; a pack
    // keeps its list in its own root. Read recognises the list by comparing with this path.
    campaignFile_ = (root.empty() ? assets : root) / game::kCampaignResource;
    watcher_.Watch(campaignFile_);
    WatchLevelMap();
}

// Follows the level being played: it runs at the start, at each look and when the campaign list
// gives the level another map. While the file is the same it returns early and leaves the last
// good text alone.
void LiveReload::WatchLevelMap() {
    const game::GameManager* gm = game::GameManager::Existing(world());
    if (!gm) return;
    const std::string map = game::Campaign::Of(world()).MapOf(gm->level);
    if (map.empty()) return;
    const fs::path root = game::GameTexts(world()).root();
    fs::path file = root / (map + ".txt");
    std::error_code ec;
    // The name with ".txt" is preferred; the bare name is used only when the first is no regular
    // file and the second is one. With neither present the ".txt" path is still the one watched.
    if (!fs::is_regular_file(file, ec) && fs::is_regular_file(root / map, ec)) file = root / map;
    if (file == mapFile_) return;
    mapFile_ = file;
    mapResource_ = map;
    // Emptied first, because the test below only asks whether there is a text: a new map that does
    // not parse would otherwise be overridden with the previous level's.
    lastGoodMap_.clear();
    if (const auto text = ReadAll(file); text && game::ParseMap(*text).ok()) lastGoodMap_ = *text;
    // The level plays the watcher's last good text: a file broken between two looks never reaches it.
    if (!lastGoodMap_.empty()) Overrides().texts[mapResource_] = lastGoodMap_;
    watcher_.Watch(file);
}

void LiveReload::Update() {
    // Restart filled these lists, so this runs on the Update after it, ahead of the frame count
    // below. The files are read again here, and a shot file that has become unreadable is skipped,
    // leaving its pattern as it was.
    if (!shotsAfter_.empty() || !pathsAfter_.empty()) {
        for (const fs::path& file : shotsAfter_)
            if (const auto text = ReadAll(file))
                engine::ShotPatterns::Of(world()).Add(file.stem().string(), *text);
        game::GamePaths(world());  // installed before it is changed
        if (auto* paths = world().GetService<engine::WaypointPaths>()) {
            for (const fs::path& file : pathsAfter_) {
                std::string reason;
                if (!paths->ReloadFile(file, reason)) {
                    // Written in the same "file:line: " form as Read's problems, so that the next
                    // reading of this file removes it.
                    problems_.push_back(file.string() + ":1: " + reason);
                    engine::LogError("{}", problems_.back());
                }
            }
        }
        shotsAfter_.clear();
        pathsAfter_.clear();
        Show();
    }
    // Only every kFramesBetweenLooks-th Update looks at the disk; with a value of 3, two return
    // here and the third goes on.
    if (++frames_ < kFramesBetweenLooks) return;
    frames_ = 0;
    // Must come before the changes are read: Read tells the map from other files by mapFile_,
    // which has to belong to the current level.
    WatchLevelMap();
    const std::vector<fs::path> changed = watcher_.Changed();
    if (!changed.empty()) Read(changed);
    // Outside active play the change stays pending, and further edits add to it, so several saves
    // made in a menu or a pause cost one restart. The Loader test also guards Restart, which
    // dereferences it unchecked.
    if (pending_ && game::Session::Of(world()).scene == game::Scene::GAMEPLAY &&
        game::Session::Of(world()).state == game::StateGame::PLAY && Loader(world()))
        Restart();
}

// Sorts each changed file by its path into one branch and checks it there. A file that fails
// leaves a problem and sets no flag, so what is in play stays; the rest of the list is still read.
void LiveReload::Read(const std::vector<fs::path>& changed) {
    for (const fs::path& file : changed) {
        // A file's old problem goes with its new reading; a new problem takes its place.
        const std::string prefix = file.string() + ":";
        std::erase_if(problems_, [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
        const std::optional<std::string> text = ReadAll(file);
        auto problem = [&](int line, const std::string& reason) {
            problems_.push_back(prefix + std::to_string(line) + ": " + reason);
            engine::LogError("{}; the last good version stays in play", problems_.back());
        };
        if (!text) {
            problem(1, "cannot read the file (moved away or being written?)");
            continue;
        }
        if (file == mapFile_) {
            const game::MapParseResult parsed = game::ParseMap(*text);
            if (!parsed.ok()) {
                problem(parsed.error().line, parsed.error().reason);
                continue;
            }
            if (parsed.map().waves.empty()) {
                problem(1, "the map holds no wave");
                continue;
            }
            // Stored at once, while the running wave plays on; the restart comes from the flag set
            // below.
            lastGoodMap_ = *text;
            Overrides().texts[mapResource_] = lastGoodMap_;
            const game::LevelLoader* loader = Loader(world());
            const int32_t current = game::LevelState::Of(world()).currentWave;
            if (loader) {
                // Compares with the waves the loader holds, not with the last text read, so
                // several edits before one restart are measured against what was really played.
                const auto& before = loader->listInfoMap;
                const auto& after = parsed.map().waves;
                // Waves count from 1 and the current one is left out: at wave 4, i runs over 0 to
                // 2, waves 1 to 3. An edit to wave 4 or later restarts that wave; an edit to, or
                // the loss of, an earlier one sends the level back to wave 1.
                for (int32_t i = 0; i + 1 < current; ++i) {
                    const auto k = static_cast<size_t>(i);
                    if (k >= before.size() || k >= after.size() || !(before[k] == after[k]))
                        earlierWavesChanged_ = true;
                }
            }
            mapChanged_ = pending_ = true;
        } else if (file.parent_path().filename() == "shots") {
            // Parsed only as a check; the result is dropped and the file queued, to be read again
            // once the restart has happened.
            const engine::ShotParseResult parsed = engine::ParseShotPattern(*text);
            if (!parsed.ok()) {
                problem(1, (parsed.error.step.empty() ? "" : parsed.error.step + ": ") + parsed.error.reason);
                continue;
            }
            shots_.push_back(file);
            pending_ = true;
        } else if (file.parent_path().filename() == "paths") {
            // Only the JSON syntax is checked here. Content that the path service refuses shows up
            // as a problem after the restart, when ReloadFile runs.
            if (const auto bad = JsonProblem(*text)) {
                problem(bad->first, bad->second);
                continue;
            }
            paths_.push_back(file);
            pending_ = true;
        } else if (file == game::CampaignBossTablePath(world())) {
            const game::BossTable table = game::ParseBossTable(*text);
            if (!table.problems.empty()) {
                problem(1, table.problems.front().where + ": " + table.problems.front().reason);
                continue;
            }
            bossesChanged_ = pending_ = true;
        } else if (file == campaignFile_) {
            // It lists its own problems and sets the pending flags itself, and only when the
            // played level's map changes; other edits to the list cause no restart.
            if (!ReadCampaign(file, *text)) continue;
        } else if (file == game::GameConfigPath()) {
            if (const auto bad = JsonProblem(*text)) {
                problem(bad->first, bad->second);
                continue;
            }
            configChanged_ = pending_ = true;
        }
    }
    Show();
}

// The list read again: a list that reads becomes the world's campaign (a pack's is read as a pack,
// its maps checked). The level plays on; when its number now names another map, the level starts
// again with it.
bool LiveReload::ReadCampaign(const fs::path& file, const std::string& text) {
    engine::World& w = world();
    const std::string prefix = file.string() + ":";
    // A reference to the campaign that Use replaces below, so each comparison with the old list
    // has to be made before that call. Every refusal also returns before it, leaving the world's
    // campaign untouched.
    const game::Campaign& now = game::Campaign::Of(w);
    game::Campaign next;
    if (now.root.empty()) {
        game::CampaignParse parsed = game::ParseCampaign(text);
        if (!parsed.campaign) {
            problems_.push_back(prefix + std::to_string(parsed.error.line) + ": " + parsed.error.reason);
            engine::LogError("{}; the last good version stays in play", problems_.back());
            return false;
        }
        next = std::move(*parsed.campaign);
    } else {
        game::LevelPack pack = game::ReadCheckedLevelPack(now.root);
        if (!pack.ok()) {
            // The pack's reason names its file and line already.
            problems_.push_back(pack.problem.rfind(prefix, 0) == 0 ? pack.problem
                                                                   : prefix + "1: " + pack.problem);
            engine::LogError("{}; the last good version stays in play", problems_.back());
            return false;
        }
        next = std::move(pack.campaign);
    }
    const game::GameManager* gm = game::GameManager::Existing(w);
    const int32_t level = gm ? gm->level : 1;
    // The level in play must still exist: playing level 12, a list cut to 10 levels is refused.
    if (level > next.LevelCount()) {
        problems_.push_back(prefix + "1: level " + std::to_string(level) + " (played) is no longer in it (" +
                            std::to_string(next.LevelCount()) + " levels)");
        engine::LogError("{}; the last good version stays in play", problems_.back());
        return false;
    }
    const bool otherMap = next.MapOf(level) != now.MapOf(level);
    // The map is looked for only when the played level gets a different one, so that the restart
    // does not begin on a map that is not there.
    if (otherMap && !next.MapText(w, level, /*quiet=*/true)) {
        problems_.push_back(prefix + std::to_string(next.Level(level)->line) + ": level " +
                            std::to_string(level) + " (played): no map file " + next.MapOf(level) + ".txt");
        engine::LogError("{}; the last good version stays in play", problems_.back());
        return false;
    }
    // The pack list holds its own copy of the campaign, which is brought in line here. It must be
    // copied before `next` is moved away, and a negative `active` means there is no entry to
    // update.
    if (game::LevelPacks* packs = game::LevelPacks::Of(w); packs && !now.root.empty() && packs->active >= 0)
        packs->packs[static_cast<size_t>(packs->active)].campaign = next;
    game::Campaign::Use(w, std::move(next));
    engine::LogInfo("--watch: {} read again{}", file.string(),
                    otherMap ? "; level " + std::to_string(level) + " now plays another map: it starts again"
                             : "; the level map shows it when it next opens");
    if (otherMap) {
        // Switches the watch and the override text to the new map before the restart. Marking the
        // earlier waves as changed makes that restart begin at wave 1, as the current wave number
        // belongs to the old map.
        WatchLevelMap();
        mapChanged_ = earlierWavesChanged_ = pending_ = true;
    }
    return true;
}

// Applies what Read marked, then restarts. The caller has checked that a loader exists.
void LiveReload::Restart() {
    engine::World& w = world();
    game::LevelLoader& loader = *Loader(w);
    if (bossesChanged_) {
        if (const auto text = ReadAll(game::CampaignBossTablePath(w))) {
            const game::BossTable table = game::ParseBossTable(*text);
            // The file may have changed since Read checked it, so it is checked again, and the
            // bosses in use are cleared only once the new table is known to be good.
            if (table.problems.empty()) {
                loader.arrBoss.clear();
                // A missing entry becomes an empty prefab instead of being skipped, so later
                // bosses keep their index: with the second of three missing, the third is still at
                // 2.
                for (const auto& entry : table.bosses)
                    loader.arrBoss.push_back(entry ? game::BossTemplates::Boss(*entry) : engine::Prefab{});
            }
        }
    }
    if (configChanged_) {
        if (const auto text = ReadAll(game::GameConfigPath())) {
            game::GameManager::Instance(w).config =
                game::ParseGameConfig(*text, game::GameConfigPath().string());
            engine::LogInfo(
                "--watch: {} read again: bullet damage and the upgrade prices apply now, the pre-level "
                "shop's prices when it next opens, the starting hearts, rockets and mana when a level "
                "next starts from the level map, the store links when the home screen next shows",
                game::GameConfigPath().string());
        }
    }
    const int32_t wave = earlierWavesChanged_ ? 1 : game::LevelState::Of(w).currentWave;
    engine::LogInfo("--watch: {} changed; {} restarts at wave {}", mapChanged_ ? "the map" : "the content",
                    earlierWavesChanged_ ? "the level" : "the wave", wave);
    loader.RestartAtWave(wave);
    // Handed over for the next Update to install. The clears below are needed because a moved-from
    // vector has no guaranteed content.
    shotsAfter_ = std::move(shots_);
    pathsAfter_ = std::move(paths_);
    shots_.clear();
    paths_.clear();
    // Reset together, so that the next edit is judged alone; an earlierWavesChanged_ left set
    // would send a later edit of the current wave back to wave 1.
    pending_ = mapChanged_ = earlierWavesChanged_ = bossesChanged_ = configChanged_ = false;
    ++reloads_;
}

// Rebuilds the text from the whole problem list, one per line. The strip is created at the first
// problem and afterwards only hidden or shown.
void LiveReload::Show() {
    std::string all;
    for (const std::string& p : problems_) all += (all.empty() ? "" : "\n") + p;
    engine::Text* t = text_.get();
    if (!t && !all.empty()) {
        engine::GameObject* canvas = world().Find("Canvas");
        // Without a canvas the problems stay in the list, and the next Show tries again.
        if (!canvas) return;
        // A dark strip under the top bar, readable over the play.
        engine::GameObject* strip = game::UiRect(world(), canvas, "LiveReloadPanel", {720, 150}, {0, 405});
        strip->AddComponent<engine::Image>("", kStrip)->raycastTarget = false;
        t = game::UiLabel(world(), strip, "LiveReloadProblems", "", 22, {690, 140}, {0, 0}, kProblem,
                          engine::TextAlign::Left);
        text_ = t;
    }
    // No label yet and nothing to report.
    if (!t) return;
    t->SetText(all);
    engine::GameObject* strip = t->gameObject().parent();
    strip->SetActive(!all.empty());
    // Repeated on each Show, since objects added to the canvas in the meantime come after the
    // strip.
    strip->SetAsLastSibling();
}

}  // namespace app
