/*
 * Writes down what a run depends on, so that it can be played again, and judges whether the replay
 * matched. MakeReplayHeader stores the seed, options, saved numbers and content hashes;
 * CheckReplayHeader must pass before the header is used, since the later readers rely on its
 * ranges. OptionsFromReplay and StoreFromReplay then rebuild the run's inputs from the header.
 * GameReplayCheck condenses a world's state into one number, and ReplayVerdict compares the
 * finished run with the recorded report.
 */
#include "app/ReplaySetup.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include <cstdio>

#include "app/HeadlessRun.h"
#include "engine/core/ContentHash.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/GameObject.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "level/Campaign.h"
#include "level/GameTexts.h"
#include "player/PlayerController.h"
#include "session/GamePlayManager.h"
#include "shell/SavedKeys.h"

namespace app {

namespace {

// The key names the hash in the header's "content", while the text in what appears in the message
// that refuses a replay.
struct ContentPart {
    const char* key;
    const char* path;  // under the asset folder
    const char* what;
    std::span<const std::string_view> skip = {};  // files of the folder that do not shape play
};
// The sounds and the particle effects are heard and seen only: retuned, they leave replays good.
constexpr std::string_view kLooksAndSounds[] = {"particles.json", "sounds.json"};
// The order here is the order in which differing parts are listed to the player. A new entry makes
// headers without its key count as different, because CheckReplayHeader treats a missing hash as a
// mismatch.
constexpr ContentPart kContent[] = {
    {"maps", "Maps", "the maps"},
    {"campaign", "campaign.json", "the campaign list"},
    {"paths", "paths", "the paths"},
    {"shots", "shots", "the shot patterns"},
    {"tuning", "config", "the tuning", kLooksAndSounds},
    {"tips", "Tut.txt", "the tips"},
};

// The run's options as a header holds them, each checked as the command line checks it.
struct HeaderReader {
    // Both members are references, so the header and the prefix must outlive the reader.
    const nlohmann::json& h;
    const std::string& prefix;

    // Gives messages such as: replay a.rep: corrupt: its header's "options.wave" must be a whole
    // number from 1 to 9999.
    [[noreturn]] void Refuse(const std::string& field, const std::string& must) const {
        throw engine::ReplayError(prefix + "corrupt: its header's \"" + field + "\" " + must);
    }
    // The value at `key` of `j` when present, else null.
    static const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
        // The pointer leads into j itself and holds only while j is neither changed nor destroyed.
        // A j that is not an object finds nothing.
        const auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    void Boolean(const nlohmann::json& j, const char* key, const std::string& field) const {
        // An absent field passes, here and in the checks below; OptionsFromReplay has a default
        // for it.
        if (const auto* v = Find(j, key); v && !v->is_boolean()) Refuse(field, "must be true or false");
    }
    void Whole(const nlohmann::json& j, const char* key, const std::string& field, int64_t min, int64_t max,
               bool nullable = false) const {
        const auto* v = Find(j, key);
        if (!v || (nullable && v->is_null())) return;
        const bool whole = v->is_number_integer();
        // An unsigned value beyond the signed range is held at INT64_MAX instead of wrapping to a
        // negative number, so it compares as too large. A fraction, even 3.0, is not whole and is
        // refused whatever the limits are.
        const int64_t n = !whole ? 0
                          : v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)
                              ? INT64_MAX
                              : v->get<int64_t>();
        if (!whole || n < min || n > max)
            Refuse(field, "must be a whole number from " + std::to_string(min) + " to " +
                              std::to_string(max) + (nullable ? " or null" : ""));
    }
    void OneOf(const nlohmann::json& j, const char* key, const std::string& field,
               std::initializer_list<const char*> allowed) const {
        const auto* v = Find(j, key);
        if (!v) return;
        // A value that is not a string skips the loop and is refused with the same list as an
        // unknown word.
        if (v->is_string())
            for (const char* a : allowed)
                if (v->get_ref<const std::string&>() == a) return;
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
        Refuse(field, "must be one of " + list);
    }
};

}  // namespace

// CheckReplayHeader compares this text as a whole, so replays stop playing whenever it changes at
// all.
std::string GameVersion() {
    return EGGSTORM_VERSION;
}

nlohmann::json ContentFingerprint() {
    nlohmann::json c = nlohmann::json::object();
    const auto assets = engine::AssetDir();
    for (const auto& part : kContent) c[part.key] = engine::HashContent(assets / part.path, part.skip);
    // Retitling a level keeps the replays good: the list is fingerprinted without its titles.
    std::string why;
    // Replaces the hash of the raw list that the loop above stored. If the list cannot be read,
    // that first hash stays and the reason is dropped.
    if (const auto text =
            engine::ReadWholeFile(assets / game::kCampaignResource, engine::kMaxConfigFileBytes, why))
        c["campaign"] = engine::HashFileText(game::kCampaignResource, game::WithoutTitles(*text));
    return c;
}

nlohmann::json MakeReplayHeader(const Options& o, const engine::KeyValueStore& store,
                                const std::string& recordedIn) {
    nlohmann::json saved = nlohmann::json::object();
    // Keys the store does not have are left out rather than written as 0, so the replay's store
    // can leave them unset too.
    for (const game::SavedKey& k : game::keys::All)
        if (store.HasKey(k.name)) saved[std::string(k.name)] = store.GetInt(k.name);
    nlohmann::json options = {
        {"endless", o.endless},   {"invincible", o.invincible}, {"dev", o.dev},
        {"autoplay", o.autoplay}, {"screen", o.screen},         {"ads", o.ads},
        {"wave", o.wave},         {"levels", o.levels},
    };
    // Null records that no level was chosen, which the level 1 written at the top of the header
    // cannot tell apart from a real choice.
    options["level"] = o.level ? nlohmann::json(*o.level) : nlohmann::json(nullptr);
    nlohmann::json content = ContentFingerprint();
    // Stays null for a run without a pack; CheckReplayHeader looks at a pack only when this is an
    // object.
    nlohmann::json pack = nullptr;
    if (!o.levels.empty()) {
        // A pack run names its pack and fingerprints its folder as the assets are.
        const auto dir = std::filesystem::absolute(o.levels).lexically_normal();
        // The absolute path lets the check find the folder again from another working directory.
        pack = {{"id", dir.filename().string()}, {"dir", dir.string()}};
        content["pack"] = engine::HashContent(dir);
    }
    // Endless wins over a chosen level: with both set, the mode is "endless" and the level here is
    // 1, while the options keep the level as given. A replay is rebuilt from the seed, the options
    // and the saved numbers; mode, level and wave at this place are derived from the same options.
    return {
        {"game", "eggstorm"},
        {"pack", pack},
        {"version", GameVersion()},
        {"seed", o.seed},
        {"mode", o.endless ? "endless"
                 : o.level ? "classic"
                           : "home"},
        {"level", o.endless ? 1 : o.level.value_or(1)},
        {"wave", o.wave},
        {"options", options},
        {"saved", saved},
        {"content", content},
        {"recordedIn", recordedIn},
    };
}

// Returns quietly when the replay can be played and throws ReplayError at the first failed check.
// Content differences are the exception: they are gathered and reported together at the end.
void CheckReplayHeader(const nlohmann::json& h, const std::string& file) {
    const std::string prefix = "replay " + file + ": ";
    // Demands that the field is present with exactly this type, unlike the HeaderReader checks,
    // which accept absence.
    auto lacks = [&](const char* key, nlohmann::json::value_t type) {
        const auto it = h.find(key);
        if (it == h.end() || it->type() != type)
            throw engine::ReplayError(prefix + "corrupt: its header lacks \"" + key + "\"");
    };
    using T = nlohmann::json::value_t;
    lacks("game", T::string);
    lacks("version", T::string);
    if (h["game"] != "eggstorm") throw engine::ReplayError(prefix + "not a replay of this game");
    // Comes before the checks of the options, so a replay of another version is refused for its
    // version and not called corrupt over fields that version may have written differently.
    if (h["version"] != GameVersion())
        throw engine::ReplayError(prefix + "made by eggstorm " + h["version"].get<std::string>() +
                                  "; this is eggstorm " + GameVersion() +
                                  ", and a replay plays only in the version that made it");
    lacks("content", T::object);
    lacks("options", T::object);
    lacks("saved", T::object);
    if (!h.contains("seed") || !h["seed"].is_number_integer())
        throw engine::ReplayError(prefix + "corrupt: its header lacks \"seed\"");
    const HeaderReader read{h, prefix};
    // The test above lets negative numbers through; this one limits the seed to what the 32-bit
    // read in OptionsFromReplay can hold.
    read.Whole(h, "seed", "seed", 0, UINT32_MAX);
    read.OneOf(h, "recordedIn", "recordedIn", {"headless", "window"});
    const nlohmann::json& opt = h["options"];
    for (const char* flag : {"endless", "invincible", "dev", "autoplay"})
        read.Boolean(opt, flag, std::string("options.") + flag);
    read.OneOf(opt, "screen", "options.screen", {"", "home", "map", "shop", "settings"});
    read.OneOf(opt, "ads", "options.ads", {"ok", "slow", "fail", "none"});
    read.OneOf(opt, "language", "options.language", {"en", "fr", "es"});
    read.Whole(opt, "level", "options.level", 1, 9999, /*nullable=*/true);
    read.Whole(opt, "wave", "options.wave", 1, 9999);
    if (const auto* levels = HeaderReader::Find(opt, "levels"); levels && !levels->is_string())
        read.Refuse("options.levels", "must be a text");
    const auto* level = HeaderReader::Find(opt, "level");
    // A null level counts as none, as MakeReplayHeader writes it.
    const bool hasLevel = level && !level->is_null();
    if (const auto* screen = HeaderReader::Find(opt, "screen");
        screen && *screen != "" && (hasLevel || (opt.contains("endless") && opt["endless"] == true)))
        read.Refuse("options.screen", "cannot go with a level or the endless mode");
    // Wave 1 is the default and is written for runs without a level too, so only another wave
    // needs one: wave 3 with a null level is refused.
    if (const auto* wave = HeaderReader::Find(opt, "wave"); wave && *wave != 1 && !hasLevel)
        read.Refuse("options.wave", "needs a level");
    const auto* levels = HeaderReader::Find(opt, "levels");
    const bool fromPack = levels && levels->is_string() && !levels->get<std::string>().empty();
    // Levels of a pack are not looked up among the assets. The number already lies between 1 and
    // 9999, so it fits an int.
    if (level && level->is_number_integer() && !fromPack) {
        // With the error code a failed lookup does not throw; it counts as a missing map.
        std::error_code ec;
        const auto map = engine::AssetDir() / (game::MapResource(level->get<int>()) + ".txt");
        if (!std::filesystem::is_regular_file(map, ec))
            read.Refuse("options.level", "names level " + std::to_string(level->get<int>()) +
                                             ", which this game does not have (no " + map.string() + ")");
    }
    // StoreFromReplay reads these as 32-bit numbers, hence the limits. The separate unsigned test
    // is needed because a huge value wraps when read as signed: 18446744073709551615 becomes -1,
    // which would pass the first two comparisons.
    for (const auto& [key, value] : h["saved"].items())
        if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN ||
            value.get<int64_t>() > INT32_MAX ||
            (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT32_MAX)))
            read.Refuse("saved." + key, "must be a whole number from " + std::to_string(INT32_MIN) + " to " +
                                            std::to_string(INT32_MAX));
    // Hashes the present content again, so this follows the cheaper checks of the header's own
    // fields.
    const nlohmann::json now = ContentFingerprint();
    const nlohmann::json& then = h["content"];
    std::vector<std::string> differ;
    for (const auto& part : kContent) {
        const auto it = then.find(part.key);
        if (it == then.end() || *it != now[part.key])
            differ.push_back(std::string(part.what) + " (assets/" + part.path + ")");
    }
    if (const auto pack = h.find("pack"); pack != h.end() && pack->is_object()) {
        const std::string dir = pack->value("dir", "");
        const auto it = then.find("pack");
        // The pack is hashed at the folder the header names, so a pack that was moved or edited
        // since the recording is reported as different. An empty folder name is caught before
        // anything is hashed.
        if (dir.empty() || it == then.end() || *it != engine::HashContent(dir))
            differ.push_back("the level pack " + pack->value("id", std::string()) + " (" + dir + ")");
    }
    if (differ.empty()) return;
    std::string list;
    // Joins the parts as a sentence does: two give "A and B", three give "A, B and C".
    for (size_t i = 0; i < differ.size(); ++i)
        list += (i == 0 ? "" : i + 1 == differ.size() ? " and " : ", ") + differ[i];
    throw engine::ReplayError(prefix + "made with other content: " + list +
                              (differ.size() == 1 ? " differs" : " differ") +
                              " from this game's, so it would not play the same");
}

// Takes the caller's options by value and overwrites what the header governs; fields not set below
// keep the caller's values. Missing or mistyped fields fall back to defaults instead of throwing.
Options OptionsFromReplay(const nlohmann::json& h, Options o) {
    // Must stay a named object, because opt may refer to it until the function returns.
    const nlohmann::json none = nlohmann::json::object();
    const auto options = h.is_object() ? h.find("options") : h.end();
    const nlohmann::json& opt = options != h.end() && options->is_object() ? *options : none;
    const auto seed = h.is_object() ? h.find("seed") : h.end();
    // The JSON parser stores whole numbers without a minus sign as unsigned, so a valid seed read
    // from a file passes this test.
    o.seed = seed != h.end() && seed->is_number_unsigned() ? seed->get<uint32_t>() : 0;
    o.seedGiven = true;
    // Clears the caller's own level first, so that a header with a null level really gives none.
    o.level.reset();
    if (const auto it = opt.find("level"); it != opt.end() && it->is_number_integer())
        o.level = it->get<int>();
    // CheckReplayHeader refused what has the wrong type; read safely all the same.
    const auto flag = [&](const char* key) {
        const auto it = opt.find(key);
        return it != opt.end() && it->is_boolean() && it->get<bool>();
    };
    const auto text = [](const nlohmann::json& j, const char* key, const char* otherwise) {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(otherwise);
    };
    o.endless = flag("endless");
    o.invincible = flag("invincible");
    o.dev = flag("dev");
    o.screen = text(opt, "screen", "");
    o.ads = text(opt, "ads", "ok");
    o.levels = text(opt, "levels", "");
    o.language = text(opt, "language", "en");
    const auto wave = opt.find("wave");
    o.wave = wave != opt.end() && wave->is_number_integer() ? wave->get<int>() : 1;
    o.recordedIn = text(h, "recordedIn", "headless");
    // Set the same for every replay: autoplay is off even if the recorded run used it, and the
    // caller's record option is emptied.
    o.autoplay = false;
    o.record.clear();
    return o;
}

std::shared_ptr<engine::KeyValueStore> StoreFromReplay(const nlohmann::json& h) {
    auto store = std::make_shared<engine::MemoryKeyValueStore>();
    const auto saved = h.is_object() ? h.find("saved") : h.end();
    if (saved == h.end() || !saved->is_object()) return store;
    // The narrowing to 32 bits loses nothing once CheckReplayHeader has accepted the range;
    // entries that are not whole numbers are skipped.
    for (const auto& [key, value] : saved->items())
        if (value.is_number_integer()) store->SetInt(key, value.get<int32_t>());
    return store;
}

// Starts from the engine's own check value and mixes in the score and the ship's position. Without
// a manager or a ship that part is left out, so its absence also shapes the result.
uint32_t GameReplayCheck(const engine::World& w) {
    uint32_t h = engine::ReplayCheck(w);
    // Multiplying after each xor makes the order count, so the calls below must keep theirs or the
    // values of existing recordings no longer match. Unsigned overflow simply wraps.
    auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
    if (const game::GamePlayManager* s = game::GamePlayManager::In(w)) mix(static_cast<uint32_t>(s->score));
    if (const game::PlayerController* ship = game::PlayerController::In(w)) {
        const engine::Vec3 p = ship->gameObject().position();
        // The exact bits are mixed, not a rounded value, so even the smallest drift in position
        // shows.
        mix(std::bit_cast<uint32_t>(p.x));
        mix(std::bit_cast<uint32_t>(p.y));
    }
    return h;
}

nlohmann::json ComparableReport(const std::string& reportJson) {
    nlohmann::json j = nlohmann::json::parse(reportJson, nullptr, false);
    // Elapsed real time differs between two identical runs and would make each comparison fail.
    // Text that does not parse is returned as a discarded value, without an exception.
    if (j.is_object()) j.erase("wallSeconds");
    return j;
}

std::string ReplayDifference(const engine::ReplayPlayer& player, const RunReport& report) {
    // Tested first, as it names the frame where play parted, which says more than differing end
    // results. Frame 0 counts; a negative number means the run stayed on its recording.
    if (player.offFrame() >= 0)
        return "the run went off its recording at frame " + std::to_string(player.offFrame()) +
               ": this game plays differently from the one that recorded it";
    const auto it = player.file().trailer.find("report");
    // A recording without a report has nothing to compare and counts as matching.
    if (it == player.file().trailer.end()) return {};
    const nlohmann::json now = ComparableReport(ToJson(report));
    std::string diff;
    // Walks the recorded fields only, so a field found just in the new report is no difference. A
    // changed one reads like: score 1200 recorded, 900 now.
    for (const auto& [key, value] : it->items()) {
        const auto n = now.find(key);
        if (n != now.end() && *n == value) continue;
        diff += (diff.empty() ? "" : ", ") + key + " " + value.dump() + " recorded, " +
                (n == now.end() ? std::string("none") : n->dump()) + " now";
    }
    return diff.empty() ? diff : "the run ended otherwise than recorded: " + diff;
}

// True means no difference was found; otherwise the reason goes to the error stream and the caller
// gets false.
bool ReplayVerdict(const engine::ReplayPlayer& player, const std::string& file, const RunReport& report) {
    const std::string diff = ReplayDifference(player, report);
    if (diff.empty()) return true;
    std::fprintf(stderr, "eggstorm: replay %s: %s\n", file.c_str(), diff.c_str());
    return false;
}

}  // namespace app
