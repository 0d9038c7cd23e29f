// The boss table of assets/config/bosses.json: the shipped file, a bad entry
// named with its boss number and reason while the others load, and the
// linter's lines for patterns and sprites that do not exist.

#include "scene/BossTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "enemies/VolleyBoss.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/World.h"
#include "scene/BossTemplates.h"

namespace game {
namespace {

// Member 0 loads with these four fields alone, whereas the member 3 entry below is refused because
// it has no travel. The health is the 1500 that the linter insists on for member 0.
constexpr const char* kVolley = R"({"name": "V", "sprite": "boss1", "member": 0, "health": 1500})";
// Each of the two points has one component that is not 0, y for travel and x for rest, so swapping
// the components or mixing up the two stages shows in the checks.
constexpr const char* kShot =
    R"({"name": "S", "sprite": "boss2", "member": 2, "health": 500, "healthPerWeaponLevel": 80,
        "travel": {"pattern": "Boss2Travel", "at": [0, -0.8]}, "rest": {"pattern": "Boss2Rest", "at": [0.5, 0]}})";

// Puts the entry under test at bosses[1], behind a good one at bosses[0], so the places expected
// below start with bosses[1]. The text goes in raw, so it may be something other than an object,
// such as 7.
std::string Table(const std::string& second) {
    return std::string(R"({"bosses": [)") + kVolley + ", " + second + "]}";
}

TEST(BossTableTest, TheShippedTableHasSixBossesAndPassesTheLinter) {
    const BossTable t = ReadBossTable(BossTablePath());
    ASSERT_TRUE(t.problems.empty()) << t.problems.front().where << ": " << t.problems.front().reason;
    // Fatal on a mismatch, because the lines below index the list up to 5.
    ASSERT_EQ(t.bosses.size(), 6u);
    // An entry's position must equal its member number, so reordering the shipped file fails here
    // even when each entry is valid by itself.
    EXPECT_EQ(t.bosses[0]->member, 0);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(t.bosses[static_cast<size_t>(i)]->member, i);
    std::ostringstream out;
    // The linter returns the number of lines it wrote to out, so 0 means it found nothing.
    EXPECT_EQ(
        LintBossTable(BossTablePath(), engine::AssetDir() / "shots", engine::AssetDir() / "sprites", out), 0)
        << out.str();
}

TEST(BossTableTest, ReadsEveryFieldOfAShotBoss) {
    const BossTable t = ParseBossTable(Table(kShot));
    ASSERT_TRUE(t.problems.empty()) << t.problems.front().reason;
    const BossEntry& e = *t.bosses[1];
    EXPECT_EQ(e.name, "S");
    EXPECT_EQ(e.sprite, "boss2");
    EXPECT_EQ(e.member, 2);
    EXPECT_FLOAT_EQ(e.health, 500);
    EXPECT_FLOAT_EQ(e.healthPerWeaponLevel, 80);
    EXPECT_EQ(e.travel.pattern, "Boss2Travel");
    EXPECT_FLOAT_EQ(e.travel.at.y, -0.8f);
    EXPECT_EQ(e.rest.pattern, "Boss2Rest");
    EXPECT_FLOAT_EQ(e.rest.at.x, 0.5f);
    EXPECT_FLOAT_EQ(t.bosses[0]->healthPerWeaponLevel, 0);  // left out: no growth
}

TEST(BossTableTest, ABadEntryIsNamedWithItsReasonAndTheOthersStillLoad) {
    struct Case {
        std::string entry;
        std::string where;
        std::string reason;  // part of it
    };
    // An entry yields one problem at most: the member 3 case lacks both travel and rest, yet only
    // travel is named. A new case should therefore expect the first fault found, not a list of
    // them.
    const Case cases[] = {
        {"7", "bosses[1]", "must be an object"},
        {R"({"name": "S", "sprite": "boss2", "member": 6, "health": 5})", "bosses[1].member",
         "0 (the volley"},
        {R"({"name": "S", "sprite": "boss2", "member": 0, "health": 0})", "bosses[1].health", "above 0"},
        {R"({"name": "S", "sprite": "boss2", "member": 0, "health": "lots"})", "bosses[1].health", "above 0"},
        {R"({"name": "S", "sprite": "boss2", "member": 0, "health": 9, "healthPerWeaponLevel": -1})",
         "bosses[1].healthPerWeaponLevel", "0 or more"},
        {R"({"name": "", "sprite": "boss2", "member": 0, "health": 9})", "bosses[1].name", "non-empty text"},
        {R"({"name": "S", "sprite": "boss2", "member": 0, "health": 9, "hp": 3})", "bosses[1].hp",
         "not a boss field"},
        {R"({"name": "S", "sprite": "boss2", "member": 3, "health": 9})", "bosses[1].travel", "is missing"},
        {R"({"name": "S", "sprite": "boss2", "member": 0, "health": 9, "travel": {}})", "bosses[1].travel",
         "no guns"},
        {R"({"name": "S", "sprite": "b", "member": 1, "health": 9, "travel": {"pattern": "P", "at": [0]},
             "rest": {"pattern": "P", "at": [0, 0]}})",
         "bosses[1].travel.at", "[x, y]"},
        {R"({"name": "S", "sprite": "b", "member": 1, "health": 9, "travel": {"pattern": "P", "at": [0, 0]},
             "rest": {"at": [0, 0]}})",
         "bosses[1].rest.pattern", "must name a pattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const BossTable t = ParseBossTable(Table(c.entry));
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_EQ(t.problems[0].where, c.where);
        EXPECT_NE(t.problems[0].reason.find(c.reason), std::string::npos) << t.problems[0].reason;
        // The refused entry keeps its slot as an empty optional, so the index of a boss in the
        // list stays the number used in the messages.
        ASSERT_EQ(t.bosses.size(), 2u);
        EXPECT_TRUE(t.bosses[0].has_value());
        EXPECT_FALSE(t.bosses[1].has_value());
    }
}

// Problems with the place "file" leave the list empty, unlike a bad entry, which leaves an empty
// slot. A list without bosses and a misspelled top-level key count as a broken file too.
TEST(BossTableTest, ABrokenFileIsOneProblemAndNoBoss) {
    for (const char* text : {"{", "[]", R"({"bosses": []})", R"({"boss": [{}]})"}) {
        SCOPED_TRACE(text);
        const BossTable t = ParseBossTable(text);
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_EQ(t.problems[0].where, "file");
        EXPECT_TRUE(t.bosses.empty());
    }
    const BossTable missing = ReadBossTable("/nonexistent/dir/bosses.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0].reason, "cannot be read: No such file or directory");
}

TEST(BossTableTest, TheLinterNamesTheFileAndWhatIsMissing) {
    // The name differs from the one in the volley test, so the two tests do not overwrite each
    // other's file when they run at the same time.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "eggstorm-bosses-lint.json";
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // linter opens it.
        std::ofstream out(file, std::ios::binary);
        // One fault per entry: art that does not exist, a pattern that does not exist, and no
        // health. The last entry also lacks travel and rest, but reading it stops at the health,
        // so the total is 3 lines. The first has health 1500 to keep the volley rule from adding a
        // fourth.
        out << R"({"bosses": [{"name": "V", "sprite": "no_such_art", "member": 0, "health": 1500},
                   {"name": "S", "sprite": "boss2", "member": 1, "health": 9,
                    "travel": {"pattern": "NoSuchPattern", "at": [0, 0]},
                    "rest": {"pattern": "Boss1Rest", "at": [0, 0]}},
                   {"name": "S", "sprite": "boss2", "member": 1}]})";
    }
    std::ostringstream out;
    const int lines = LintBossTable(file, engine::AssetDir() / "shots", engine::AssetDir() / "sprites", out);
    std::filesystem::remove(file);
    EXPECT_EQ(lines, 3) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find(file.string() + ": bosses[0].sprite: no sprite no_such_art.svg"), std::string::npos)
        << text;
    EXPECT_NE(text.find(file.string() + ": bosses[1].travel.pattern: no pattern NoSuchPattern.json"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(file.string() + ": bosses[2].health: "), std::string::npos) << text;
}

// The volley boss's health is fixed at 1500: the linter refuses a table that says otherwise, and
// the boss built from such a table has 1500 all the same, at every weapon level.
TEST(BossTableTest, TheVolleyBossHasFifteenHundredWhateverTheTableSays) {
    // The last case shows that the mere presence of healthPerWeaponLevel is refused for member 0,
    // even with the value 0 that leaving it out would give.
    const struct {
        const char* entry;
        const char* finding;  // empty: none
    } cases[] = {
        {R"({"name": "V", "sprite": "boss1", "member": 0, "health": 1500})", ""},
        {R"({"name": "V", "sprite": "boss1", "member": 0, "health": 99})",
         "bosses[0].health: must be 1500: the volley boss's health is fixed"},
        {R"({"name": "V", "sprite": "boss1", "member": 0, "health": 1500, "healthPerWeaponLevel": 50})",
         "bosses[0].healthPerWeaponLevel: is not for the volley boss"},
        {R"({"name": "V", "sprite": "boss1", "member": 0, "health": 1500, "healthPerWeaponLevel": 0})",
         "bosses[0].healthPerWeaponLevel: is not for the volley boss"},
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "eggstorm-bosses-volley.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The temporary stream closes at the end of this statement, so the linter sees the whole
        // text. Opening it truncates the file, so nothing of the previous case remains.
        std::ofstream(file, std::ios::binary) << R"({"bosses": [)" << c.entry << "]}";
        std::ostringstream out;
        const int lines =
            LintBossTable(file, engine::AssetDir() / "shots", engine::AssetDir() / "sprites", out);
        EXPECT_EQ(lines, *c.finding ? 1 : 0) << out.str();
        if (*c.finding) {
            EXPECT_NE(out.str().find(c.finding), std::string::npos) << out.str();
        }

        // Parsing accepts all four tables, 99 health included: the fixed 1500 is enforced by the
        // linter and, separately, by the template that builds the boss.
        const BossTable t = ParseBossTable(std::string(R"({"bosses": [)") + c.entry + "]}");
        ASSERT_TRUE(t.bosses.at(0).has_value());
        engine::World w(1);
        engine::GameObject* o = w.Instantiate(BossTemplates::Boss(*t.bosses[0]));
        ASSERT_NE(o, nullptr);
        const Boss* boss = o->GetComponent<VolleyBoss>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->baseHealth, 1500.f);
        EXPECT_EQ(boss->healthPerWeaponLevel, 0.f);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace game
