/*
 * Reports the mistakes that ParseMap lets through in map files, and the mismatches between the
 * campaign list, the map folder and the level map's path, one located finding per line. A map text
 * goes from ReadText to MapLinter::File, which parses it and walks the waves together with the
 * source lines collected beside them. One MapLinter can serve a whole folder: it keeps the current
 * file name and running counts, which RunCheckMap and RunLintMaps turn into exit codes.
 * LintCampaign judges the list, the files it names and the button positions, not what the maps
 * contain. DefaultMapLintRules fills in the path names and the paths that end off the field, and
 * leaves the other rules at their defaults.
 */
#include "level/MapTools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/JsonDepth.h"
#include "level/Campaign.h"
#include "level/MapJson.h"
#include "level/MapParser.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads a whole map file. A file past the parser's limit reads as its first limit + 1 bytes of
// nothing, so that the parser refuses it as content. Empty optional and `why` on failure.
std::optional<std::string> ReadText(const std::string& file, std::string& why) {
    // Tells the two failures handled below apart from the others, for which the reader's own `why`
    // is passed on.
    engine::FileReadFailure failure = engine::FileReadFailure::None;
    std::optional<std::string> text =
        engine::ReadWholeFile(file, kMaxMapTextBytes, why, engine::FileLinks::Follow, &failure);
    if (failure == engine::FileReadFailure::TooLarge) return std::string(kMaxMapTextBytes + 1, '\0');
    if (failure == engine::FileReadFailure::Missing) why = "no such file";
    return text;
}

// Strips the same six blanks the map format trims. A string of blanks alone ends with b == e and
// gives an empty result.
std::string Trimmed(const std::string& s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t b = 0;
    size_t e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Largest |x| of a grid cell, before the loader's sideways slide, that keeps
// the chicken inside the hittable field (|x| < 3.6) at both ends of the slide.
constexpr float kGridHalfWidth = 3.1f;

// Holds references to the rules and the stream, so both must outlive it. The counts are never
// reset: after several calls of File they are totals over all those files.
class MapLinter final {
  public:
    MapLinter(const MapLintRules& rules, std::ostream& out) : rules_(rules), out_(out) {}

    // Checks run from coarse to fine, and the first three each end the file with one finding. The
    // rest relies on that order: waves.back() and the per-wave lines need a text that parsed and
    // holds a wave.
    void File(const std::string& name, const std::string& text) {
        file_ = name;
        if (NotText(text)) return;
        MapLines lines;
        const MapParseResult result = ParseMap(text, &lines);
        if (!result.ok()) {
            Problem(result.error().line, result.error().reason);
            return;
        }
        const ParsedMap& map = result.map();
        if (map.waves.empty()) {
            Problem(1, "the map holds no wave");
            return;
        }
        const size_t count = map.waves.size();
        // True when the last wave names a boss but the map has none, because a later section of
        // two or more characters is no wave. A file ending in ";\r\n" does this: the two
        // characters after the ';' make a section, yet trimmed they are too short for a wave.
        const bool bossCancelled =
            map.idBoss == -1 && !lines.waves.back().bossLines.empty() && !lines.lastSectionIsWave;
        for (size_t i = 0; i < count; ++i) {
            Wave(map, lines, i, i + 1 == count, bossCancelled);
        }
        if (bossCancelled) {
            Problem(lines.lastSection,
                    "text after the last ';' cancels the boss of the last section; leave at most one "
                    "character (a single line feed) after the last ';'");
        }
    }

    // Problems decide the exit code of the tools; warnings are printed and counted but leave it at
    // 0. Both print under the name last given to File.
    void Problem(int line, const std::string& what) {
        out_ << file_ << ':' << line << ": " << what << '\n';
        ++problems_;
    }

    void Warning(int line, const std::string& what) {
        out_ << file_ << ':' << line << ": warning: " << what << '\n';
        ++warnings_;
    }

    int problems() const { return problems_; }
    int warnings() const { return warnings_; }

  private:
    enum class Kind { Boss, Meteor, Grid, Path };

    // A control byte other than white space: the file is no text (a wrong file, or a damaged
    // one), so its waves mean nothing and only this is reported.
    bool NotText(const std::string& text) {
        int line = 1;
        for (const char ch : text) {
            // Without the cast a signed char would make bytes from 0x80 up negative, and so below
            // 0x20; UTF-8 titles would then be refused as control bytes.
            const auto b = static_cast<unsigned char>(ch);
            if (b == '\n') ++line;
            if ((b < 0x20 && b != '\n' && b != '\r' && b != '\t' && b != '\v' && b != '\f') || b == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", b);
                Problem(line, std::string("byte ") + hex + " is no text: a map file is plain text");
                return true;
            }
        }
        return false;
    }

    static const char* KindName(Kind k) {
        switch (k) {
            case Kind::Boss:
                return "boss wave";
            case Kind::Meteor:
                return "meteor wave";
            case Kind::Grid:
                return "grid wave";
            case Kind::Path:
                return "path wave";
        }
        return "";
    }

    // Checks one wave. `index` serves both the parsed waves and their source lines, which run in
    // parallel. `last` matters because the level's boss belongs to the last wave alone, which is
    // then judged as a boss wave whatever else it sets.
    void Wave(const ParsedMap& map, const MapLines& lines, size_t index, bool last, bool bossCancelled) {
        const bool bossWave = last && map.idBoss != -1;
        const InfoMap& w = map.waves[index];
        const WaveLines& at = lines.waves[index];
        const std::string wave = "wave " + std::to_string(index + 1);
        // The order sets the precedence: boss over meteor, meteor over path, and grid when the
        // first path name is empty. That name is tested untrimmed, so one made of blanks still
        // makes a path wave. namePath must hold at least one entry.
        const Kind kind = bossWave                ? Kind::Boss
                          : w.idThienThach != -1  ? Kind::Meteor
                          : w.namePath[0].empty() ? Kind::Grid
                                                  : Kind::Path;

        if (!last) {
            for (int line : at.bossLines) {
                Problem(line, "boss= only counts in the last section of the file; here it has no effect");
            }
        }
        // Runs before the boss branch returns, so the carriers and loop= lines of a boss wave are
        // checked too.
        Bonus(w, at);
        for (const auto& [line, value] : at.loopOddValues) {
            Warning(line, "loop=" + value +
                              ": every loop= line turns looping on, whatever its value; write loop=true, "
                              "or leave the line out for one flight along the path");
        }

        if (kind == Kind::Boss) {
            // -1 was ruled out by bossWave, so the lower test catches -2 and below. With 5
            // templates, 0 to 4 pass and 5 is reported.
            if (map.idBoss < 0 || map.idBoss >= rules_.bossTemplates) {
                const std::string what = "boss number " + std::to_string(map.idBoss) + " is beyond the " +
                                         std::to_string(rules_.bossTemplates) + " boss templates (0.." +
                                         std::to_string(rules_.bossTemplates - 1) + ")";
                // When the rules mark the template count as not known, the same finding is a
                // warning and does not fail the run.
                if (rules_.bossTemplatesKnown) {
                    Problem(lines.boss, what);
                } else {
                    Warning(lines.boss, what);
                }
            }
            if (w.Count > 0) {
                Warning(at.section, wave + " is the boss wave: its " + std::to_string(w.Count) +
                                        " grid cells are never spawned");
            }
            // The checks below concern cells, paths and speeds of waves that spawn their grid, so
            // they are skipped for a boss wave.
            return;
        }

        // Two ways to be empty: nothing but comments or stray text, often the tail of a title cut
        // by its own ';', or settings without a grid row. The second is not reported for the last
        // wave when its boss was cancelled, as File reports that cause itself.
        if (w.Count == 0 && at.settings == 0) {
            Problem(at.section, wave +
                                    " holds no setting and no grid row; note that every ';' ends a section, "
                                    "also one inside a comment or a title");
        } else if (w.Count == 0 && !(last && bossCancelled)) {
            Problem(at.section, wave + " places nothing (no grid row); the level would wait on it");
        }

        // A later name was written but the empty first one decides the kind, so the path would go
        // unused. The break keeps this to one finding per wave.
        if (kind == Kind::Grid && at.path != 0) {
            for (size_t j = 1; j < w.namePath.size(); ++j) {
                if (!Trimmed(w.namePath[j]).empty()) {
                    Problem(at.path, "path=: the first name is empty, so this is a grid wave");
                    break;
                }
            }
        }
        if (kind == Kind::Grid && !rules_.knownTypeSorts.count(w.TypeSort)) {
            // A line of 0 means type= was not written, so the finding falls back to the start of
            // the section.
            Warning(at.type ? at.type : at.section, "type=" + std::to_string(w.TypeSort) +
                                                        " has no entry pattern of its own and flies in "
                                                        "like type=3 (MoveDontSort)");
        }
        if (kind == Kind::Path) PathNames(w, at);

        // Grid and path waves draw on the chicken templates, meteor waves on their own set, so the
        // same cell number can be valid in one and out of range in the other.
        const int32_t templates = kind == Kind::Meteor ? rules_.meteorTemplates : rules_.chickenTemplates;
        float minX = 0, maxX = 0;
        bool anyCell = false;
        for (size_t r = 0; r < w.Grid.size(); ++r) {
            // A row without a recorded line is reported at the start of its section.
            const int line = r < at.rows.size() ? at.rows[r] : at.section;
            for (const InfoEnemy& cell : w.Grid[r]) {
                const auto type = static_cast<int32_t>(cell.Type);
                if (type < 0 || type >= templates) {
                    // As an else branch, the space chicken test is left out for a kind already
                    // reported as beyond the templates, so such a cell gets one finding for its
                    // kind.
                    Problem(line, "cell kind " + std::to_string(type) + " is beyond the " +
                                      std::to_string(templates) + " templates of a " + KindName(kind) +
                                      " (0.." + std::to_string(templates - 1) + ")");
                } else if (kind == Kind::Path && ChickenOf(cell.Type) == TypeChicken::SpaceChicken) {
                    Problem(line, "cell kind 6 (space chicken) only works in grid waves");
                }
                if (cell.Health <= 0) {
                    Warning(line, "cell with " + std::to_string(cell.Health) + " hit points");
                }
                if (cell.Delay < 0) Warning(line, "cell with a negative delay");
                if (kind == Kind::Grid && ChickenOf(cell.Type) != TypeChicken::SpaceChicken &&
                    cell.Speed <= 0) {
                    Warning(line, "cell with speed factor 0 or less never finishes its entry flight");
                }
                // The column's place with the formation shifted left by half its width. With Width
                // 8 and Distance 0.8, column 0 lies at (0 - 4) * 0.8 = -3.2, past the limit of
                // 3.1, and column 7 at 2.4. The factor 0.5f keeps the half of an odd width.
                const float x =
                    (static_cast<float>(cell.dx) - static_cast<float>(w.Width) * 0.5f) * w.Distance;
                // The first cell sets both ends; starting from the initial 0 would stretch a
                // formation that lies wholly on one side to the centre.
                minX = anyCell ? std::min(minX, x) : x;
                maxX = anyCell ? std::max(maxX, x) : x;
                anyCell = true;
            }
        }
        // Tested once over the whole wave, so a wide formation gives one warning and not one per
        // cell.
        if (kind == Kind::Grid && anyCell && (minX < -kGridHalfWidth || maxX > kGridHalfWidth)) {
            std::ostringstream what;
            what << wave << ": the formation spans x " << minX << ".." << maxX
                 << "; with the sideways slide cells beyond +-" << kGridHalfWidth
                 << " leave the field (use fewer columns or a smaller distance=)";
            Warning(at.section, what.str());
        }
        // Grid waves are judged by their time= and the speed of their cells, meteor and path waves
        // by the speed= of the wave.
        if (kind == Kind::Grid && w.Time <= 0) Warning(at.section, wave + ": time= of 0 or less");
        if (kind != Kind::Grid && w.Speed <= 0) Warning(at.section, wave + ": speed= of 0 or less");
    }

    // The list is read by position: least carriers, greatest carriers, then the bonus kinds. Both
    // counts are indexed below, so a shorter list ends the check at once.
    void Bonus(const InfoMap& w, const WaveLines& at) {
        const int line = at.bonus ? at.bonus : at.section;
        const auto& b = w.Bonus;
        if (b.size() < 2) {
            Problem(line, "bonus= needs at least the least and the greatest number of carriers");
            return;
        }
        // A negative greatest is caught as well: the least is then either negative itself or
        // larger than it.
        if (b[0] < 0 || b[0] > b[1]) {
            Problem(line, "bonus=: least number of carriers " + std::to_string(b[0]) +
                              " must lie between 0 and the greatest, " + std::to_string(b[1]));
        }
        // The values 0 and 3 alone would draw up to three carriers with no kind to give them; 0
        // and 0 need no kind.
        if (b[1] > 0 && b.size() < 3) {
            Problem(line, "bonus= can draw up to " + std::to_string(b[1]) +
                              " carriers but names no bonus kind for them");
        }
        for (size_t j = 2; j < b.size(); ++j) {
            // None is the upper edge of the range: beyond it a kind is a problem, and None itself
            // is just a warning because it is valid but drops nothing.
            if (b[j] < 0 || b[j] > static_cast<int32_t>(TypeBullet::None)) {
                Problem(line,
                        "bonus kind " + std::to_string(b[j]) +
                            " is no weapon bonus (0 Bullet1, 1 Bullet2, 2 Bullet3, 3 BulletAll, 4 Power)");
            } else if (b[j] == static_cast<int32_t>(TypeBullet::None)) {
                Warning(line, "bonus kind 5 (None): a carrier of it drops nothing");
            }
        }
    }

    void PathNames(const InfoMap& w, const WaveLines& at) {
        const int line = at.path ? at.path : at.section;
        // The checks stop at the second name, which matches the warning below that further names
        // are ignored.
        const size_t used = std::min<size_t>(w.namePath.size(), 2);
        for (size_t j = 0; j < used; ++j) {
            const std::string name = Trimmed(w.namePath[j]);
            // Just a truly empty second name counts as left out. One of blanks alone goes on, is
            // trimmed to nothing and is reported as unknown.
            if (j == 1 && name.empty() && w.namePath[j].empty()) continue;
            // The name must equal the stem of a path file, upper and lower case included. The
            // off-field test applies to known names and to waves that do not loop, since a looping
            // flight does not stop at the path's end.
            if (!rules_.pathNames.count(name)) {
                Problem(line, "unknown path name \"" + name + "\"" +
                                  (rules_.pathNames.empty() ? std::string(" (no paths are known)") : ""));
            } else if (!w.Loop && rules_.pathsEndingOffField.count(name)) {
                Problem(line, "path \"" + name +
                                  "\" ends outside the field: chickens that fly it once stay "
                                  "out of reach and the wave never ends (add loop= or pick another path)");
            }
        }
        if (w.namePath.size() > 2) {
            Warning(line, "only the first two path names are used; the others are ignored");
        }
    }

    const MapLintRules& rules_;
    std::ostream& out_;
    std::string file_;
    int problems_ = 0;
    int warnings_ = 0;
};

// The number N of "MapN.txt" (N without leading zeros), if the name is one.
std::optional<int> MapNumber(const std::string& name) {
    constexpr std::string_view kPrefix = "Map";
    constexpr std::string_view kSuffix = ".txt";
    // Demands at least one character between prefix and suffix, so the two cannot overlap and the
    // length given to substr cannot wrap around. "Map12.txt" has 9 characters and leaves 9 - 3 - 4
    // = 2 digits.
    if (name.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return std::nullopt;
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Six digits at most keep std::stoi below from overflowing. Refusing a leading zero gives each
    // number a single spelling, so "Map7.txt" and "Map07.txt" cannot compete for level 7.
    if (digits.empty() || digits.size() > 6 || digits[0] == '0') return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoi(digits);
}

// Wider than MapNumber: any case, and anything between "map" and ".txt", so "map01.TXT" matches.
// RunLintMaps uses it to find misnamed levels, LintCampaign to pick the files that a level should
// list.
bool LooksLikeMapFile(const std::string& name) {
    std::string lower = name;
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("map", 0) == 0 && lower.size() > 4 && lower.substr(lower.size() - 4) == ".txt";
}

// Where a chicken that flies the path once stops: the last control point,
// or the first of a closed path. None when the file is not a path file.
std::optional<std::pair<float, float>> PathEnd(const std::string& file) {
    std::string why;
    const std::optional<std::string> text = engine::ReadWholeFile(file, engine::kMaxPathFileBytes, why);
    // The depth is measured on the raw text, so nesting that is too deep is turned down before the
    // JSON parser builds anything from it.
    if (!text || engine::JsonDepth(*text) > engine::kMaxJsonDepth) return std::nullopt;
    // With exceptions off, a syntax error gives a discarded value, which the next line turns into
    // an empty result.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto points = doc.find("points");
    if (points == doc.end() || !points->is_array() || points->empty()) return std::nullopt;
    const bool closed = doc.value("closed", false);
    const auto& p = closed ? points->front() : points->back();
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return std::nullopt;
    return std::pair{p[0].get<float>(), p[1].get<float>()};
}

// Distance from (x, y) to the segment a-b.
float SegmentDistance(float x, float y, std::pair<float, float> a, std::pair<float, float> b) {
    const float dx = b.first - a.first, dy = b.second - a.second;
    const float len2 = dx * dx + dy * dy;
    // Projects the point onto the line as a fraction of the segment, then clamps it to the ends.
    // For (6, 0) against (0, 0)-(4, 0), t = 24 / 16 = 1.5 becomes 1 and the distance is 2,
    // measured to b. A segment of zero length takes t = 0, which avoids dividing by zero and gives
    // the distance to a.
    float t = len2 > 0 ? ((x - a.first) * dx + (y - a.second) * dy) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    return std::hypot(x - (a.first + t * dx), y - (a.second + t * dy));
}

// A button this close to the level map's path stands on it (the dashes light up to it).
constexpr float kOnPathUnits = 0.5f;

// Strictly inside the field where enemies can be hit.
bool InField(std::pair<float, float> p) {
    return p.first > -3.6f && p.first < 3.6f && p.second > -6.4f && p.second < 6.4f;
}

}  // namespace

int RunCheckMap(const std::string& file, const MapLintRules& rules, std::ostream& out, std::ostream& err) {
    std::string why;
    const auto text = ReadText(file, why);
    if (!text) {
        err << file << ": cannot read map file: " << why << '\n';
        return 2;
    }
    // The parse is shown whatever the linter finds, so that an author sees how the file was read.
    MapLinter linter(rules, err);
    // Findings go to `err` and the JSON below to `out`, so the output stays plain JSON for
    // whatever reads it.
    linter.File(file, *text);
    // File keeps its parse result to itself, so the text is parsed again. ParseMap is pure, so
    // both passes agree, and a parse error has already been printed by the linter.
    const MapParseResult parsed = ParseMap(*text);
    if (!parsed.ok()) {
        out << MapErrorToJson(parsed.error()) << '\n';
        return 1;
    }
    out << MapToJson(parsed.map()) << '\n';
    // The waves can be printed and the result still be 1: the map parsed, but the linter found a
    // problem in it.
    return linter.problems() > 0 ? 1 : 0;
}

int RunLintMaps(const std::string& dir, const MapLintRules& rules, std::ostream& out, bool numbered) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        out << dir << ": no maps folder\n";
        return 2;
    }
    MapLinter linter(rules, out);
    // Ordered by number, not by name, so Map2 is linted and reported before Map10.
    std::map<int, fs::path> maps;
    int extra = 0;  // problems found outside the map texts
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (const auto n = MapNumber(name)) {
            maps.emplace(*n, it->path());
        } else if (LooksLikeMapFile(name)) {
            out << it->path().string()
                << ":1: not a level file name; the game reads MapN.txt, N without "
                   "leading zeros\n";
            ++extra;
        }
    }
    // A listing that broke off gives 2 even if misnamed files were already reported, since the set
    // of maps may be incomplete.
    if (ec) {
        out << dir << ": cannot list the folder: " << ec.message() << '\n';
        return 2;
    }
    if (maps.empty()) {
        out << dir << ": no MapN.txt files\n";
        return 1;
    }
    // With Map1 and Map3 present, last is 3 and the loop reports Map2. When numbering is not
    // required, last is 0 and the loop does not run.
    const int last = numbered ? maps.rbegin()->first : 0;
    for (int n = 1; n <= last; ++n) {
        if (!maps.count(n)) {
            out << (fs::path(dir) / ("Map" + std::to_string(n) + ".txt")).string()
                << ":1: missing; levels are numbered 1, 2, 3... without gaps\n";
            ++extra;
        }
    }
    for (const auto& [n, path] : maps) {
        std::string why;
        const auto text = ReadText(path.string(), why);
        if (!text) {
            // An unreadable map counts as a problem, but the remaining maps are still linted.
            out << path.string() << ":1: cannot read: " << why << '\n';
            ++extra;
            continue;
        }
        linter.File(path.string(), *text);
    }
    const int problems = linter.problems() + extra;
    out << "lint-maps: " << maps.size() << " map files, " << problems
        << (problems == 1 ? " problem, " : " problems, ") << linter.warnings()
        << (linter.warnings() == 1 ? " warning\n" : " warnings\n");
    return problems > 0 ? 1 : 0;
}

int LintCampaign(const std::string& root, const std::string& mapsDir, const std::string& levelMapPath,
                 std::ostream& out) {
    const std::string file = (fs::path(root) / kCampaignResource).string();
    int problems = 0;
    // Findings here are placed in the campaign list. The scan for unlisted maps at the end names
    // the map file instead, so it prints and counts by itself.
    auto problem = [&](int line, const std::string& what) {
        out << file << ':' << line << ": " << what << '\n';
        ++problems;
    };
    std::string why;
    const auto text = ReadText(file, why);
    if (!text) {
        problem(1, "cannot read the campaign list: " + why);
        return problems;
    }
    const CampaignParse parsed = ParseCampaign(*text);
    if (!parsed.campaign) {
        problem(parsed.error.line, parsed.error.reason);
        return problems;
    }
    const Campaign& campaign = *parsed.campaign;
    // An empty list does not stop the check: the scan at the end then reports the map files in the
    // folder as unlisted.
    if (campaign.levels.empty()) problem(1, "the campaign lists no level");

    std::vector<std::pair<float, float>> path;
    // Malformed points are skipped, and a path file that cannot be read or parsed leaves `path`
    // empty. That is reported once below, and the distance test is then skipped for all levels.
    if (const auto text = engine::ReadWholeFile(levelMapPath, engine::kMaxPathFileBytes, why)) {
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        const auto points = doc.is_object() ? doc.find("points") : doc.end();
        if (points != doc.end() && points->is_array()) {
            for (const auto& p : *points)
                if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
                    path.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    if (path.empty()) problem(1, "the level map's path " + levelMapPath + " gives no points to stand on");

    // Holds canonical paths, because the list and the directory scan can spell the same file
    // differently, for example with ".." or through a link.
    std::set<fs::path> listed;
    for (size_t i = 0; i < campaign.levels.size(); ++i) {
        const CampaignLevel& level = campaign.levels[i];
        const std::string which = "level " + std::to_string(i + 1);
        std::error_code ec;
        // The name with ".txt" added is tried first, then the name as written, so a level may give
        // its map with or without the ending.
        fs::path map = fs::path(root) / (level.map + ".txt");
        if (!fs::is_regular_file(map, ec)) map = fs::path(root) / level.map;
        if (!fs::is_regular_file(map, ec)) {
            problem(level.line, which + ": no map file " + level.map + ".txt under " + root);
        } else {
            listed.insert(fs::weakly_canonical(map, ec));
        }
        if (!level.point) {
            problem(level.line, which + ": no \"point\" [x, y] on the level map for its button");
        } else if (!path.empty()) {
            float nearest = std::numeric_limits<float>::max();
            for (size_t k = 0; k < path.size(); ++k) {
                const auto a = path[k];
                // The last point is paired with itself, so a path of a single point still yields a
                // distance. Three points give the segments 0-1, 1-2 and 2-2.
                const auto b = path[std::min(k + 1, path.size() - 1)];
                nearest = std::min(nearest, SegmentDistance(level.point->x, level.point->y, a, b));
            }
            // A button exactly 0.5 units away is already reported.
            if (nearest >= kOnPathUnits) {
                std::ostringstream what;
                what << which << ": its point [" << level.point->x << ", " << level.point->y << "] lies "
                     << nearest << " units off the level map's path (within " << kOnPathUnits
                     << " counts as on it)";
                problem(level.line, what.str());
            }
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(mapsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !LooksLikeMapFile(it->path().filename().string())) continue;
        if (listed.count(fs::weakly_canonical(it->path(), ec))) continue;
        out << it->path().string() << ":1: not in " << file << ": no level plays this map\n";
        ++problems;
    }
    return problems;
}

// A folder that cannot be listed gives an empty set and no error. The linter then reports the path
// names in use as unknown and adds that no paths are known.
std::set<std::string> ListPathNames(const std::string& pathsDir) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(pathsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
            names.insert(it->path().stem().string());
        }
    }
    return names;
}

MapLintRules DefaultMapLintRules(const std::string& pathsDir) {
    MapLintRules rules;
    rules.pathNames = ListPathNames(pathsDir);
    for (const std::string& name : rules.pathNames) {
        // A file PathEnd cannot read as a path has no end to judge. Its name still counts as
        // known, and it is not marked as ending off the field.
        if (const auto end = PathEnd((fs::path(pathsDir) / (name + ".json")).string());
            end && !InField(*end)) {
            rules.pathsEndingOffField.insert(name);
        }
    }
    return rules;
}

}  // namespace game
