/*
 * Turns the JSON boss table into one optional entry per array position and collects problems as
 * data. Reading leads from the file to its text, to the parsed JSON, to one EntryReader per
 * element; the game's table and the lint share that path, so they accept the same entries. The
 * game logs the problems, while the lint prints them and also checks that the named sprites and
 * patterns exist on disk.
 */
#include "scene/BossTable.h"

#include <algorithm>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>

#include "enemies/VolleyBoss.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The message in Read spells out the range 1-5, so the two must change together.
constexpr int32_t kLastMember = 5;
// Health beyond this is a typing slip, not a fight.
constexpr double kMaxHealth = 1e6;

// One entry's checks; the first problem found is its reason.
class EntryReader {
  public:
    // Keeps a reference to the element, so the reader must not outlive the parsed JSON;
    // ParseBossTable uses it as a temporary within one statement.
    EntryReader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

    // Checks run in order and stop at the first failure, so an entry yields at most one problem.
    // Text, Number and Gun only store field and reason and return false; the short Fail then
    // records them.
    std::optional<BossEntry> Read(std::vector<BossTable::Problem>& problems) {
        if (!j_.is_object()) return Fail(problems, "", "must be an object");
        // Unknown keys are refused before any field is read, so a misspelt "helth" is reported by
        // that name and not as a missing health.
        static const std::set<std::string> kKeys{
            "name", "sprite", "member", "health", "healthPerWeaponLevel", "travel", "rest"};
        for (const auto& [key, value] : j_.items())
            if (!kKeys.count(key)) return Fail(problems, key, "is not a boss field");
        BossEntry e;
        if (!Text("name", e.name) || !Text("sprite", e.sprite)) return Fail(problems);
        // The range is tested on 64 bits before narrowing: 4294967297 would become 1 as an
        // int32_t, but is refused here. A number written as 2.0 is not an integer and fails too.
        const auto member = j_.find("member");
        if (member == j_.end() || !member->is_number_integer() || member->get<int64_t>() < 0 ||
            member->get<int64_t>() > kLastMember)
            return Fail(problems, "member", "must be 0 (the volley boss) or 1-5 (the shot family)");
        e.member = static_cast<int32_t>(member->get<int64_t>());
        if (!Number("health", true, e.health)) return Fail(problems);
        // Number treats an absent field as an error, so it is called only when the key is there;
        // otherwise the growth stays 0.
        e.healthPerWeaponLevelGiven = j_.contains("healthPerWeaponLevel");
        if (e.healthPerWeaponLevelGiven && !Number("healthPerWeaponLevel", false, e.healthPerWeaponLevel))
            return Fail(problems);
        const bool shots = e.member > 0;
        // One comparison catches both mistakes: member 3 without "rest" (true != false) and member
        // 0 with "rest" (false != true). It also guarantees that Gun finds its key.
        for (const char* gun : {"travel", "rest"}) {
            if (shots != j_.contains(gun))
                return Fail(problems, gun,
                            shots ? "is missing: a shot boss has a travel and a rest gun"
                                  : "is not for the volley boss, which has no guns");
        }
        if (shots && (!Gun("travel", e.travel) || !Gun("rest", e.rest))) return Fail(problems);
        return e;
    }

  private:
    std::optional<BossEntry> Fail(std::vector<BossTable::Problem>& problems) {
        return Fail(problems, field_, reason_);
    }
    std::optional<BossEntry> Fail(std::vector<BossTable::Problem>& problems, const std::string& field,
                                  const std::string& reason) {
        // With where_ "bosses[2]" and field "travel.at" this gives "bosses[2].travel.at"; an empty
        // field names the entry itself.
        problems.push_back({field.empty() ? where_ : where_ + "." + field, reason});
        return std::nullopt;
    }
    bool Problem(std::string field, std::string reason) {
        field_ = std::move(field);
        reason_ = std::move(reason);
        return false;
    }
    // The type is tested before get, which throws on a mismatch; Read runs outside the try block
    // of ParseBossTable, so nothing there would catch it.
    bool Text(const char* field, std::string& out) {
        const auto it = j_.find(field);
        if (it == j_.end() || !it->is_string() || it->get<std::string>().empty())
            return Problem(field, "must be a non-empty text");
        out = it->get<std::string>();
        return true;
    }
    bool Number(const char* field, bool positive, float& out) {
        const auto it = j_.find(field);
        // A missing or non-numeric value becomes -1, which fails both forms of the test. Zero is
        // refused for health (positive) but accepted for the growth per level.
        const double d = it != j_.end() && it->is_number() ? it->get<double>() : -1;
        if (!std::isfinite(d) || d > kMaxHealth || (positive ? d <= 0 : d < 0))
            return Problem(field, positive ? "must be a number above 0, at most 1000000"
                                           : "must be a number of 0 or more, at most 1000000");
        out = static_cast<float>(d);
        return true;
    }
    bool Gun(const char* field, BossGun& out) {
        // The key must exist: operator[] on a const Json may not be given a missing one. Read has
        // checked that.
        const Json& g = j_[field];
        const std::string where = std::string(field);
        if (!g.is_object()) return Problem(where, "must be an object with \"pattern\" and \"at\"");
        for (const auto& [key, value] : g.items())
            if (key != "pattern" && key != "at") return Problem(where + "." + key, "is not a gun field");
        const auto pattern = g.find("pattern");
        if (pattern == g.end() || !pattern->is_string() || pattern->get<std::string>().empty())
            return Problem(where + ".pattern", "must name a pattern of assets/shots");
        // The size is tested before the elements are indexed. The limits are inclusive: [5, -5]
        // passes, [5.1, 0] does not.
        const auto at = g.find("at");
        if (at == g.end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() ||
            !(*at)[1].is_number() || std::fabs((*at)[0].get<double>()) > 5 ||
            std::fabs((*at)[1].get<double>()) > 5)
            return Problem(where + ".at", "must be [x, y] on the boss, each within -5..5");
        out.pattern = pattern->get<std::string>();
        out.at = {(*at)[0].get<float>(), (*at)[1].get<float>()};
        return true;
    }

    const Json& j_;
    std::string where_;
    std::string field_, reason_;
};

}  // namespace

std::filesystem::path BossTablePath() {
    return engine::AssetDir() / "config" / "bosses.json";
}

BossTable ParseBossTable(std::string_view text) {
    BossTable t;
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        t.problems.push_back({"file", std::string("not valid JSON (") + e.what() + ")"});
        return t;
    }
    const auto bosses = j.is_object() ? j.find("bosses") : j.end();
    // An empty list is a problem as well. On this path no boss number has a slot in the result.
    if (!j.is_object() || bosses == j.end() || !bosses->is_array() || bosses->empty()) {
        t.problems.push_back({"file", "must be an object whose \"bosses\" lists the bosses by number"});
        return t;
    }
    // A bad entry still takes its slot, as an empty optional, so later bosses keep their numbers:
    // if entry 1 of 3 is bad, entry 2 is still boss 2.
    for (size_t i = 0; i < bosses->size(); ++i)
        t.bosses.push_back(EntryReader((*bosses)[i], "bosses[" + std::to_string(i) + "]").Read(t.problems));
    return t;
}

BossTable ReadBossTable(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text = engine::ReadWholeFile(file, kMaxBossTableBytes, why);
    if (!text) {
        BossTable t;
        t.problems.push_back({"file", "cannot be read: " + why});
        return t;
    }
    return ParseBossTable(*text);
}

const BossTable& GameBossTable() {
    // Built on the first call and then kept, so problems are logged once and later edits to the
    // file are not seen during the run.
    static const BossTable table = [] {
        const auto file = BossTablePath();
        BossTable t = ReadBossTable(file);
        for (const auto& p : t.problems)
            engine::LogError("{}: {}: {}; that boss has no template", file.string(), p.where, p.reason);
        return t;
    }();
    return table;
}

int LintBossTable(const std::filesystem::path& file, const std::filesystem::path& shotsDir,
                  const std::filesystem::path& spritesDir, std::ostream& out) {
    // The vector type is spelt out so that the call goes to the overload below.
    return LintBossTable(file, std::vector<std::filesystem::path>{shotsDir}, spritesDir, out);
}

int LintBossTable(const std::filesystem::path& file, const std::vector<std::filesystem::path>& shotsDirs,
                  const std::filesystem::path& spritesDir, std::ostream& out) {
    const BossTable t = ReadBossTable(file);
    int lines = 0;
    const auto report = [&](const std::string& where, const std::string& reason) {
        out << file.string() << ": " << where << ": " << reason << '\n';
        ++lines;
    };
    for (const auto& p : t.problems) report(p.where, p.reason);
    // Passing an error code keeps is_regular_file from throwing; a path that cannot be examined
    // counts as not found.
    std::error_code ec;
    for (size_t i = 0; i < t.bosses.size(); ++i) {
        const auto& e = t.bosses[i];
        // Bad entries were already reported from t.problems.
        if (!e) continue;
        const std::string where = "bosses[" + std::to_string(i) + "]";
        if (!std::filesystem::is_regular_file(spritesDir / (e->sprite + ".svg"), ec))
            report(where + ".sprite", "no sprite " + e->sprite + ".svg in " + spritesDir.string());
        if (e->member == 0) {
            // The game holds it at 1500 whatever the table says; a table that says otherwise misleads.
            if (e->health != VolleyBoss::kFullHealth)
                report(where + ".health", "must be " +
                                              std::to_string(static_cast<int>(VolleyBoss::kFullHealth)) +
                                              ": the volley boss's health is fixed");
            // The flag matters for an explicit 0, which the value alone could not tell from an
            // absent field.
            if (e->healthPerWeaponLevel != 0 || e->healthPerWeaponLevelGiven)
                report(where + ".healthPerWeaponLevel",
                       "is not for the volley boss, whose health does not grow with the weapon");
            // Read allows the volley boss no guns, so there are no patterns to look up.
            continue;
        }
        std::string folders;
        for (const auto& dir : shotsDirs) folders += (folders.empty() ? "" : " or ") + dir.string();
        for (const auto& [field, gun] : {std::pair{"travel", &e->travel}, std::pair{"rest", &e->rest}}) {
            const std::string file = gun->pattern + ".json";
            // One folder holding the pattern is enough; the message names all the folders
            // searched, joined by " or ".
            const bool found = std::any_of(shotsDirs.begin(), shotsDirs.end(), [&](const auto& dir) {
                return std::filesystem::is_regular_file(dir / file, ec);
            });
            if (!found)
                report(where + "." + field + ".pattern",
                       "no pattern " + gun->pattern + ".json in " + folders);
        }
    }
    return lines;
}

}  // namespace game
