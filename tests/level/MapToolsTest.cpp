// The map checker and linter, and the shipped campaign against them.

#include "level/MapTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/TempDir.h"
#include "level/MapParser.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

// The macro must be defined by the build and point at the shipped assets. The campaign tests read
// their levels, paths and tips below it.
const fs::path kAssets = EGGSTORM_ASSET_DIR;

// Binary mode keeps carriage returns and control bytes as they are in the file. A file that can't
// be opened gives an empty string and no error, so the caller has to notice it.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one run of a tool leaves behind. In these tests code 0 means accepted, 1 means a problem
// was found in the content and 2 means the file or folder couldn't be read.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Check(const std::string& file, const MapLintRules& rules = {}) {
    std::ostringstream out, err;
    const int code = RunCheckMap(file, rules, out, err);
    return {code, out.str(), err.str()};
}

// The linter writes its findings and its summary to one stream, so err is always empty here.
ToolRun Lint(const fs::path& dir, const MapLintRules& rules) {
    std::ostringstream out;
    const int code = RunLintMaps(dir.string(), rules, out);
    return {code, out.str(), ""};
}

TEST(CheckMap, PrintsWavesOrTheFirstError) {
    TempDir dir;
    // The boss section counts as a wave: one wave of enemies plus "boss=2" gives a countWave of 2.
    const fs::path good = dir.Write("Map1.txt", "tile=a\n[0,1,0,0,0,1,1]\n;\nboss=2\n");
    ToolRun r = Check(good.string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    const json j = json::parse(r.out);
    EXPECT_EQ(j["countWave"], 2);
    EXPECT_EQ(j["idBoss"], 2);
    EXPECT_EQ(j["waves"][0]["Grid"][0][0]["Health"], 1);

    const fs::path bad = dir.Write("Map2.txt", "tile=a\n[0,1,0,0,0,1,1]\n;\ntile=b\n[0,1,0]\n");
    r = Check(bad.string());
    EXPECT_EQ(r.code, 1);
    const json e = json::parse(r.out);
    EXPECT_EQ(e["error"]["line"], 5);
    EXPECT_TRUE(e["error"]["reason"].get<std::string>().find("3 numbers") != std::string::npos);
    // rfind with position 0 can only match at the start, so the message must begin with the path
    // and line.
    EXPECT_EQ(r.err.rfind(bad.string() + ":5: ", 0), 0u) << r.err;

    const fs::path huge = dir.Write("Map3.txt", std::string(kMaxMapTextBytes + 10, '#'));
    r = Check(huge.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(json::parse(r.out)["error"]["line"], 1);
}

TEST(CheckMap, AMapThatParsesButFailsTheLintShowsBoth) {
    TempDir dir;
    const fs::path file = dir.Write("Map1.txt", "tile=a\n[0,1,0,0,0,1,1]\n[13,1,0,1,0,1,1]\n;\nboss=0\n");
    const ToolRun r = Check(file.string());
    EXPECT_EQ(r.code, 1);
    const json j = json::parse(r.out);
    EXPECT_EQ(j["countWave"], 2);
    EXPECT_EQ(j["waves"][0]["Grid"][1][0]["Type"], 13) << "how the parser read the bad cell";
    // Kinds count from 0, so 13 templates allow 0 to 12 and 13 is the first one refused.
    EXPECT_EQ(r.err, file.string() + ":3: cell kind 13 is beyond the 13 templates of a grid wave (0..12)\n");
}

TEST(CheckMap, UnreadableFilesExitWithTwo) {
    TempDir dir;
    // A path that doesn't exist and a folder given in place of a file are treated alike: exit code
    // 2, no JSON, and the path named in the error.
    for (const fs::path& p : {dir / "nope.txt", dir.path()}) {
        const ToolRun r = Check(p.string());
        EXPECT_EQ(r.code, 2) << p;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(p.string()), std::string::npos);
    }
}

// One lint finding: the map text, what the report must hold, and whether the run fails.
struct LintCase {
    const char* name;
    const char* text;
    // An empty string means that the report must not mention Map1.txt at all. Warnings are listed
    // here too, with fails set to false.
    const char* finding;  // "LINE: text" as printed after the file name
    bool fails;
};

class LintMaps : public ::testing::Test {
  protected:
    // PathOff has to be in both sets: it is a known name whose end lies off the field. PathC is in
    // neither, so the cases can use it as the unknown name.
    LintMaps() {
        rules_.pathNames = {"PathA", "PathB", "PathOff"};
        rules_.pathsEndingOffField = {"PathOff"};
    }

    // The folder lives until the function returns, which is long enough because the result holds
    // the output as strings and not the files.
    ToolRun LintOne(std::string_view text) {
        TempDir dir;
        dir.Write("Map1.txt", text);
        return Lint(dir.path(), rules_);
    }
    // The linter's findings on one file, and --check-map on the same file, which must refuse
    // what the linter refuses, report the same findings and still show how the file parsed.
    ToolRun LintAndCheck(std::string_view text) {
        TempDir dir;
        const fs::path file = dir.Write("Map1.txt", text);
        const ToolRun lint = Lint(dir.path(), rules_);
        const ToolRun check = Check(file.string(), rules_);
        // Everything before the summary, which starts with "lint-maps: ", is findings. The checker
        // prints no summary, so its error stream must equal this part exactly.
        const std::string findings = lint.out.substr(0, lint.out.find("lint-maps: "));
        EXPECT_EQ(check.code, lint.code) << check.err;
        EXPECT_EQ(check.err, findings);
        // The text is parsed once more, directly, to know which of the two JSON shapes the checker
        // has to print: the waves or an error.
        const MapParseResult parsed = ParseMap(text);
        if (parsed.ok()) {
            EXPECT_TRUE(json::parse(check.out).contains("waves")) << "the parse, problems or not";
        } else {
            const json e = json::parse(check.out)["error"];
            EXPECT_EQ(e["line"], parsed.error().line);
            // Rebuilds the finding as "path:line: reason" from the JSON fields, so the error
            // printed as JSON and the one printed as text can't drift apart.
            EXPECT_NE(findings.find(file.string() + ":" + std::to_string(e["line"].get<int>()) + ": " +
                                    e["reason"].get<std::string>() + "\n"),
                      std::string::npos)
                << "the JSON holds the content error";
        }
        return lint;
    }

    // gtest builds a new fixture for each test, so a test may change the rules without affecting
    // the others.
    MapLintRules rules_;
};

// Each text is a whole map file whose expected line number can be counted by its newlines. A
// warning is reported like a problem but leaves the exit code at 0.
TEST_F(LintMaps, ReportsEachProblemAtItsLine) {
    const LintCase cases[] = {
        {"clean", "tile=a\n[0,1,0,0,0,1,1]\n;\nboss=1\n", "", false},
        {"parse error", "tile=a\n[0,1,0,0,0,1,1]\n;\ntile=b\nspeed=fast\n", "5: speed=", true},
        {"chicken kind beyond templates", "tile=a\n[0,1,0,0,0,1,1]\n[13,1,0,1,0,1,1]\n",
         "3: cell kind 13 is beyond the 13 templates of a grid wave", true},
        {"meteor kind beyond templates", "thienthach=1\n[2,1,0,0,0,1,1][3,1,1,0,0,1,1]\n",
         "2: cell kind 3 is beyond the 3 templates of a meteor wave", true},
        {"space chicken in a path wave", "path=PathA\n[6,1,0,0,0,1,1]\n", "2: cell kind 6 (space chicken)",
         true},
        {"space chicken in a grid wave is fine", "type=2\n[6,5,0,0,0,1,1][12,9,1,0,0,1,1]\n", "", false},
        {"unknown path", "tile=p\npath=PathA,PathC\n[0,1,0,0,0,1,1]\n", "2: unknown path name \"PathC\"",
         true},
        {"path ending off the field flown once", "path=PathOff\n[0,1,0,0,0,1,1]\n",
         "1: path \"PathOff\" ends outside the field", true},
        {"same path looping is fine", "path=PathOff\nloop=true\n[0,1,0,0,0,1,1]\n", "", false},
        {"loop=false still loops, with a warning", "path=PathOff\nloop=false\n[0,1,0,0,0,1,1]\n",
         "2: warning: loop=false: every loop= line turns looping on", false},
        {"a bare loop= is a warning too", "path=PathA\nloop=\n[0,1,0,0,0,1,1]\n",
         "2: warning: loop=: every loop= line", false},
        {"empty first path name", "path=,PathA\n[0,1,0,0,0,1,1]\n", "1: path=: the first name is empty",
         true},
        {"carriers without a kind", "tile=a\nbonus=0,2\n[0,1,0,0,0,1,1]\n",
         "2: bonus= can draw up to 2 carriers but names no bonus kind", true},
        {"no carriers need no kind", "tile=a\nbonus=0,0\n[0,1,0,0,0,1,1]\n", "", false},
        {"one-entry bonus plan", "tile=a\nbonus=1\n[0,1,0,0,0,1,1]\n", "2: bonus= needs at least", true},
        {"least above greatest", "tile=a\nbonus=3,1,0\n[0,1,0,0,0,1,1]\n", "2: bonus=: least number", true},
        {"bonus kind out of range", "tile=a\nbonus=0,1,9\n[0,1,0,0,0,1,1]\n", "2: bonus kind 9", true},
        {"wave without enemies", "tile=a\n[0,1,0,0,0,1,1]\n;\ntile=empty\n;\ntile=c\n[0,1,0,0,0,1,1]\n",
         "4: wave 2 places nothing", true},
        {"semicolon in a comment", "tile=a\n[0,1,0,0,0,1,1]\n;\n# first; then\ntile=b\n[0,1,0,0,0,1,1]\n",
         "4: wave 2 holds no setting", true},
        {"boss line before the last section", "boss=1\ntile=a\n[0,1,0,0,0,1,1]\n;\ntile=b\n[0,1,0,0,0,1,1]\n",
         "1: boss= only counts in the last section", true},
        {"boss cancelled by trailing text", "tile=a\n[0,1,0,0,0,1,1]\n;\nboss=1\n;\r\n",
         "5: text after the last ';' cancels the boss", true},
        {"boss beyond templates is a warning", "tile=a\n[0,1,0,0,0,1,1]\n;\nboss=9\n",
         "4: warning: boss number 9 is beyond the 6 boss templates", false},
        {"unknown entry type is a warning", "type=5\n[0,1,0,0,0,1,1]\n", "1: warning: type=5", false},
        {"formation too wide is a warning", "[0,1,0,0,0,1,1][0,1,9,0,0,1,1]\n",
         "1: warning: wave 1: the formation spans x", false},
        {"no waves", ";\n;", "1: the map holds no wave", true},
        {"control byte",
         "tile=a\n[0,1,0,0,0,1,1]\n;\ntile=\x01"
         "b\n[0,1,0,0,0,1,1]\n",
         "4: byte 0x01 is no text", true},
        {"tabs and carriage returns are text", "tile=a\r\n\t[0,1,0,0,0,1,1]\r\n", "", false},
    };
    for (const LintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = LintAndCheck(c.text);
        EXPECT_EQ(r.code, c.fails ? 1 : 0) << c.name << "\n" << r.out;
        // Tests whether the string has a first character, that is, whether a finding is expected.
        if (*c.finding) {
            EXPECT_NE(r.out.find("Map1.txt:" + std::string(c.finding)), std::string::npos) << c.name << "\n"
                                                                                           << r.out;
        } else {
            EXPECT_EQ(r.out.find("Map1.txt:"), std::string::npos) << c.name << "\n" << r.out;
        }
    }
}

TEST_F(LintMaps, NoiseParsesButIsRefusedByBothTools) {
    // The fixed seed makes the generator give the same bytes on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::string noise(2000, '\0');
        // The mask keeps the low 8 bits, so all byte values from 0 to 255 can occur, the zero byte
        // included.
        for (char& ch : noise) ch = static_cast<char>(random() & 0xff);
        const ToolRun r = LintAndCheck(noise);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(" is no text: a map file is plain text\n"), std::string::npos) << r.out;
        // The text holds many bad bytes, yet one problem is counted: the linter does not go on to
        // judge the settings or cells of a file that isn't text.
        EXPECT_NE(r.out.find("1 problem,"), std::string::npos) << "only that is reported";
    }
    // Text that is no map at all parses into one empty wave.
    EXPECT_TRUE(ParseMap("hello world\n").ok());
    // The parser is lenient here and the linter is not: a wave that places nothing is accepted by
    // the first and refused by the second.
    EXPECT_EQ(LintAndCheck("hello world\n").code, 1);
}

TEST_F(LintMaps, BossBeyondKnownTemplatesFails) {
    // Once the number of boss templates is known, a boss beyond it is an error. In the table
    // above, where it isn't, boss=9 gives only a warning.
    rules_.bossTemplatesKnown = true;
    rules_.bossTemplates = 4;
    // Boss numbers count from 0, so 4 templates allow 0 to 3 and boss=4 is the first one out of
    // range.
    const ToolRun r = LintOne("tile=a\n[0,1,0,0,0,1,1]\n;\nboss=4\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Map1.txt:4: boss number 4 is beyond the 4 boss templates"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos);
}

// Level files must be numbered without gaps and without leading zeros. With Map1 and Map3 present,
// Map2 is reported as missing although there is no such file to name.
TEST_F(LintMaps, FolderLayout) {
    TempDir dir;
    dir.Write("Map1.txt", "tile=a\n[0,1,0,0,0,1,1]\n");
    dir.Write("Map3.txt", "tile=a\n[0,1,0,0,0,1,1]\n");
    dir.Write("Map04.txt", "tile=a\n[0,1,0,0,0,1,1]\n");
    dir.Write("notes.md", "not a map");
    ToolRun r = Lint(dir.path(), rules_);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Map2.txt:1: missing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Map04.txt:1: not a level file name"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("notes.md"), std::string::npos);
    // Map04.txt is a problem but not counted as a map file, so the totals are 2 files (1 and 3)
    // and 2 problems (the gap and the bad name).
    EXPECT_NE(r.out.find("lint-maps: 2 map files, 2 problems"), std::string::npos) << r.out;

    TempDir empty;
    // A folder without maps is a failed lint, code 1; a folder that isn't there can't be read,
    // code 2.
    EXPECT_EQ(Lint(empty.path(), rules_).code, 1);
    EXPECT_EQ(Lint(empty / "absent", rules_).code, 2);
}

// Only where a path ends matters. Ring passes through (9, 9), farther out than Out's last point at
// (4.5, 2), but ends at (1, 1) and is closed, so Out alone is listed.
TEST(DefaultLintRules, ReadPathNamesAndEnds) {
    TempDir dir;
    dir.Write("In.json", R"({"name": "In", "closed": false, "points": [[0, 7.5], [1, 2]]})");
    dir.Write("Out.json", R"({"name": "Out", "closed": false, "points": [[0, 2], [4.5, 2]]})");
    dir.Write("Ring.json", R"({"name": "Ring", "closed": true, "points": [[0, 3], [9, 9], [1, 1]]})");
    // A file that isn't JSON must be passed over and not turned into a path name.
    dir.Write("readme.txt", "x");
    const MapLintRules rules = DefaultMapLintRules(dir.path().string());
    EXPECT_EQ(rules.pathNames, (std::set<std::string>{"In", "Out", "Ring"}));
    EXPECT_EQ(rules.pathsEndingOffField, (std::set<std::string>{"Out"}));
    EXPECT_EQ(rules.chickenTemplates, 13);
    EXPECT_EQ(rules.meteorTemplates, 3);
    EXPECT_FALSE(rules.bossTemplatesKnown);
}

// The shipped levels: every file parses, lints clean, and together they use
// every kind of wave and setting.
class Campaign : public ::testing::Test {
  protected:
    // Reports a level that doesn't parse and goes on with a default map, so that the caller can
    // still look at the other levels. ASSERT_TRUE can't be used here because it returns without a
    // value.
    static ParsedMap Load(int n) {
        const MapParseResult r = ParseMap(ReadFile(kAssets / "Maps" / ("Map" + std::to_string(n) + ".txt")));
        EXPECT_TRUE(r.ok()) << "Map" << n << ": " << (r.ok() ? "" : r.error().reason);
        return r.ok() ? r.map() : ParsedMap{};
    }
};

TEST_F(Campaign, LintsClean) {
    // The path names come from the shipped path files, so a level that names a path without a file
    // fails here.
    const ToolRun r = Lint(kAssets / "Maps", DefaultMapLintRules((kAssets / "paths").string()));
    EXPECT_EQ(r.code, 0) << r.out;
    // The summary is compared as well as the code because warnings alone would still exit with 0.
    // It also fixes the number of levels at 30.
    EXPECT_NE(r.out.find("lint-maps: 30 map files, 0 problems, 0 warnings"), std::string::npos) << r.out;
}

TEST_F(Campaign, RampsFromGentleToBossLevels) {
    const ParsedMap first = Load(1);
    EXPECT_GE(first.waves.size(), 3u);
    EXPECT_LE(first.waves.size(), 4u);
    for (const InfoMap& w : first.waves) {
        for (const auto& row : w.Grid) {
            for (const InfoEnemy& e : row) EXPECT_LE(e.Health, 2);
        }
    }
    for (int n = 1; n <= 30; ++n) {
        const ParsedMap m = Load(n);
        EXPECT_LE(m.waves.size(), 8u) << "Map" << n;
        // Every fifth level ends with a boss, each with the next number: level 5 gives 5 / 5 - 1 =
        // 0, level 10 gives 1 and level 30 gives 5. The others hold -1, meaning no boss.
        EXPECT_EQ(m.idBoss, n % 5 == 0 ? n / 5 - 1 : -1) << "Map" << n;
    }
}

TEST_F(Campaign, UsesEveryWaveKindAndSetting) {
    // Collects a label for each feature met in any level. The list at the end must spell the
    // labels just as they are built here.
    std::set<std::string> seen;
    for (int n = 1; n <= 30; ++n) {
        const ParsedMap m = Load(n);
        for (size_t i = 0; i < m.waves.size(); ++i) {
            const InfoMap& w = m.waves[i];
            // In a map with a boss the last wave is the boss section, so it is counted as that and
            // not also as an ordinary grid wave.
            if (m.idBoss != -1 && i + 1 == m.waves.size()) {
                seen.insert("boss");
                continue;
            }
            if (!w.TextWave.empty()) seen.insert("title");
            if (!w.posSafe.empty()) seen.insert("safe");
            if (!w.posUnSafe.empty()) seen.insert("unsafe");
            // A setting counts as used only when it differs from the default of a fresh InfoMap; a
            // level that writes out the default value adds nothing.
            if (w.Bonus != InfoMap{}.Bonus) seen.insert("bonus");
            if (w.Distance != InfoMap{}.Distance) seen.insert("distance");
            if (w.Time != InfoMap{}.Time) seen.insert("time");
            // The order decides the kind: a meteor side other than -1 comes first, then an empty
            // first path name means a grid, and what remains flies along paths.
            if (w.idThienThach != -1) {
                seen.insert("meteor side " + std::to_string(w.idThienThach));
            } else if (w.namePath[0].empty()) {
                // Types of 3 and above share one label, so a type of 5 is noted as "grid type 3".
                seen.insert("grid type " + std::to_string(std::min(w.TypeSort, 3)));
                for (const auto& row : w.Grid) {
                    for (const InfoEnemy& e : row) {
                        if (e.Type == TypeEnemy::Enemy7) seen.insert("space chicken");
                        if (e.Type == TypeEnemy::BarrierChicken) seen.insert("barrier chicken");
                    }
                }
            } else {
                // A second entry may be present but empty, and then the wave still flies one path.
                seen.insert(w.namePath.size() > 1 && !w.namePath[1].empty() ? "two paths" : "one path");
                seen.insert(w.Loop ? "looping path" : "path once");
                if (w.rotation) seen.insert("facing");
            }
        }
    }
    for (const char* want :
         {"boss",         "title",         "safe",          "unsafe",          "bonus",       "distance",
          "time",         "meteor side 0", "meteor side 1", "meteor side 2",   "grid type 0", "grid type 1",
          "grid type 2",  "grid type 3",   "space chicken", "barrier chicken", "one path",    "two paths",
          "looping path", "path once",     "facing"}) {
        EXPECT_TRUE(seen.count(want)) << want;
    }
}

TEST(CampaignAssets, PathFilesAndTips) {
    int paths = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "paths")) {
        if (entry.path().extension() != ".json") continue;
        ++paths;
        const json j = json::parse(ReadFile(entry.path()));
        // The name inside the file must equal the file name without its extension, so PathA would
        // have to stand in PathA.json.
        EXPECT_EQ(j["name"], entry.path().stem().string());
        EXPECT_TRUE(j["closed"].is_boolean());
        ASSERT_GE(j["points"].size(), 2u) << entry.path();
        // The level map's path stands in the map's own frame (checked with the map).
        if (j["name"] == "LevelMap") continue;
        for (const json& p : j["points"]) {
            // ASSERT ends the test before p[0] and p[1] are read from a point that lacks one of
            // them.
            ASSERT_EQ(p.size(), 2u);
            // These limits are wider than the field, since the linter already takes x = 4.5 as off
            // it. Paths can therefore enter and leave the screen but not stray far from it.
            EXPECT_LE(std::abs(p[0].get<double>()), 5.0) << entry.path();
            EXPECT_LE(std::abs(p[1].get<double>()), 8.0) << entry.path();
        }
    }
    // Without this, a folder with no JSON files would pass because the loop had checked nothing.
    EXPECT_GT(paths, 0);

    std::istringstream tips(ReadFile(kAssets / "Tut.txt"));
    // A newline at the very end of the file is fine, as getline returns no further line after it;
    // an empty line between tips is not.
    std::string line;
    while (std::getline(tips, line)) EXPECT_FALSE(line.empty()) << "blank line in Tut.txt";
}

}  // namespace
}  // namespace game
