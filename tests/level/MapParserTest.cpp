// Map text to waves: sections, keys, grid rows, the level's boss and the
// content errors with their line numbers.

#include "level/MapParser.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::Vec3;

// Feeds small map texts to the parser and checks the waves, the boss of the level and the reported
// errors. A semicolon ends a section, settings belong to the wave of their section, and the boss
// belongs to the whole map. Texts that should parse go through Parse, which records a failure and
// returns an empty map so the caller can go on; One builds on it for tests of a single wave. Tests
// of refused texts call ParseMap directly, since they need the error.
ParsedMap Parse(std::string_view text) {
    const MapParseResult r = ParseMap(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : std::to_string(r.error().line) + ": " + r.error().reason);
    return r.ok() ? r.map() : ParsedMap{};
}

// One wave made of the given lines, followed by a row so it is never empty.
InfoMap One(const std::string& lines) {
    // The added row shows up in the results: Count is one higher than the given cells, Grid has
    // one more row at its end, and that row's only cell has dx 0.
    const ParsedMap m = Parse(lines + "\n[0,1,0,0,0,1,1]");
    EXPECT_EQ(m.waves.size(), 1u);
    return m.waves.empty() ? InfoMap{} : m.waves[0];
}

constexpr std::string_view kWorkedExample =
    "#wave one: two rows flying in along MovePath0\n"
    "tile=Wave 1\n"
    "type=0\n"
    "start=-6,4\n"
    "time=1.5\n"
    "bonus=1,2,0,1\n"
    "[0,2,0,0,0,1,1][0,2,1,0,0.2,1,1][0,2,2,0,0.4,1,1]\n"
    "[1,3,0,1,0,1,-1][1,3,1,1,0.2,1,-1][1,3,2,1,0.4,1,-1]\n"
    ";\n"
    "tile=Rocks\n"
    "thienthach=2\n"
    "speed=3\n"
    "[0,5,1,0,0,1,1][1,5,3,2,1.5,1,1]\n"
    ";\n"
    "tile=Boss\n"
    "boss=0\n";

TEST(MapParser, WorkedExample) {
    const ParsedMap m = Parse(kWorkedExample);
    ASSERT_EQ(m.waves.size(), 3u);
    EXPECT_EQ(m.idBoss, 0);

    const InfoMap& w1 = m.waves[0];
    EXPECT_EQ(w1.TextWave, "Wave 1");
    EXPECT_EQ(w1.TypeSort, 0);
    // The cells use dx 0, 1 and 2; Width is the largest dx, not the three columns.
    EXPECT_EQ(w1.Width, 2);
    EXPECT_EQ(w1.Count, 6);
    EXPECT_FLOAT_EQ(w1.Distance, 0.8f);
    EXPECT_FLOAT_EQ(w1.Time, 1.5f);
    EXPECT_EQ(w1.posStart, Vec3(-6, 4, 0));
    EXPECT_EQ(w1.Bonus, (std::vector<int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(w1.idThienThach, -1);
    // Without a path key the list still holds two names, both empty.
    EXPECT_EQ(w1.namePath, (std::vector<std::string>{"", ""}));
    ASSERT_EQ(w1.Grid.size(), 2u);
    ASSERT_EQ(w1.Grid[0].size(), 3u);
    // The fields follow the order of the numbers in a cell: type, health, dx, dy, delay, speed,
    // arrow.
    const InfoEnemy first{TypeEnemy::Enemy1, 2, 0, 0, 0.0f, 1.0f, 1};
    EXPECT_EQ(w1.Grid[0][0], first);
    EXPECT_FLOAT_EQ(w1.Grid[0][2].Delay, 0.4f);
    for (const InfoEnemy& e : w1.Grid[1]) {
        EXPECT_EQ(e.Type, TypeEnemy::Enemy2);
        EXPECT_EQ(e.Health, 3);
        EXPECT_EQ(e.dy, 1);
        EXPECT_EQ(e.Arrow, -1);
    }

    const InfoMap& w2 = m.waves[1];
    EXPECT_EQ(w2.TextWave, "Rocks");
    EXPECT_EQ(w2.idThienThach, 2);
    EXPECT_FLOAT_EQ(w2.Speed, 3);
    EXPECT_EQ(w2.Count, 2);
    EXPECT_EQ(w2.Width, 3);
    // Settings of wave 1 do not carry over.
    EXPECT_FLOAT_EQ(w2.Time, 1);
    // The default bonus list, back in place because each section starts from fresh settings.
    EXPECT_EQ(w2.Bonus, (std::vector<int32_t>{0, 4, 0, 1, 2, 3}));
    EXPECT_EQ(w2.posStart, Vec3());

    const InfoMap& w3 = m.waves[2];
    EXPECT_EQ(w3.TextWave, "Boss");
    EXPECT_EQ(w3.Count, 0);
    EXPECT_TRUE(w3.Grid.empty());
}

TEST(MapParser, TrailingTextAfterTheLastSemicolonDecidesTheBoss) {
    const std::string body(kWorkedExample);
    struct Case {
        std::string tail;
        int32_t boss;
        size_t waves;
    };
    // Two lengths matter in a trailing section. Its raw length decides the boss: two or more
    // characters reset it to -1 unless the section names a boss itself, while none or one leave it
    // alone. Its trimmed length decides whether there is a wave. So a line feed keeps boss 0, but
    // a carriage return plus line feed loses it, and neither adds a wave.
    const Case cases[] = {
        {"", 0, 3},         // no final ';'
        {";", 0, 3},        // empty trailing section
        {";\n", 0, 3},      // one character: boss kept
        {";\r\n", -1, 3},   // two characters: boss reset, no wave
        {";  \n ", -1, 3},  // blanks only
        {";\n;\n", 0, 3},   // two one-character sections
        {";boss=3", 3, 4},  // a boss-only last section is a boss wave
    };
    for (const Case& c : cases) {
        const ParsedMap m = Parse(body + c.tail);
        EXPECT_EQ(m.idBoss, c.boss) << "tail " << testing::PrintToString(c.tail);
        EXPECT_EQ(m.waves.size(), c.waves) << "tail " << testing::PrintToString(c.tail);
    }
}

TEST(MapParser, BossOnlyCountsInTheLastLongSection) {
    const ParsedMap last = Parse("tile=a\n[0,1,0,0,0,1,1]\n;boss=3");
    ASSERT_EQ(last.waves.size(), 2u);
    EXPECT_EQ(last.idBoss, 3);
    EXPECT_EQ(last.waves[1].Count, 0);

    const ParsedMap earlier = Parse("boss=3\n[0,1,0,0,0,1,1]\n;tile=a\n[0,1,0,0,0,1,1]");
    // The second section is long enough to reset the boss to -1 and names none, so the 3 is lost.
    EXPECT_EQ(earlier.idBoss, -1);

    // A short section (fewer than four characters trimmed) still resets the boss.
    EXPECT_EQ(Parse("boss=3;ab").idBoss, -1);
    // One character is too short to reset anything, unlike the two above.
    EXPECT_EQ(Parse("boss=3;a").idBoss, 3);
    // Within one section the later boss line wins.
    EXPECT_EQ(Parse("boss=2\nboss=4").idBoss, 4);
}

TEST(MapParser, SectionsShorterThanFourCharactersYieldNoWave) {
    EXPECT_EQ(Parse("").waves.size(), 0u);
    EXPECT_EQ(Parse(";;;").waves.size(), 0u);
    // The first section trims to three characters and is dropped; the second becomes a wave
    // although it holds nothing but a comment.
    EXPECT_EQ(Parse(" abc \n;#abc").waves.size(), 1u);  // "#abc" is four characters
    EXPECT_EQ(Parse("abcd;abc").waves.size(), 1u);
}

TEST(MapParser, KeysAndValues) {
    EXPECT_TRUE(One("loop=false").Loop);  // any value turns looping on
    EXPECT_FALSE(One("").Loop);
    EXPECT_TRUE(One("rotation=true").rotation);
    // Unlike loop, rotation compares its value: only the exact lower-case word, after trimming,
    // turns it on.
    EXPECT_FALSE(One("rotation=True").rotation);
    EXPECT_FALSE(One("rotation=1").rotation);
    EXPECT_TRUE(One("rotation=  true ").rotation);

    // A single name is padded with an empty one to make two; longer lists keep their length.
    EXPECT_EQ(One("path=PathS").namePath, (std::vector<std::string>{"PathS", ""}));
    EXPECT_EQ(One("path=A,B,C").namePath, (std::vector<std::string>{"A", "B", "C"}));
    // Names are not trimmed one by one, so a space after the comma becomes part of the name.
    EXPECT_EQ(One("path=A, B").namePath, (std::vector<std::string>{"A", " B"}));
    EXPECT_EQ(One("path=,B").namePath, (std::vector<std::string>{"", "B"}));

    // A key must start in the first column; a row may be indented.
    EXPECT_EQ(One("tile=x\n tile=y").TextWave, "x");
    const InfoMap indented = One("tile=x\n   [3,1,4,0,0,1,1]");
    // One cell from the indented row and one from the row that One adds.
    EXPECT_EQ(indented.Count, 2);
    EXPECT_EQ(indented.Width, 4);

    // Every occurrence of the key leaves the value, then it is trimmed.
    EXPECT_EQ(One("tile=  Wave tile=One  ").TextWave, "Wave One");
    // Removing both keys from "tiltile=e=" and its front leaves "til" and "e=", which join into a
    // new "tile="; it stays because the result is not scanned again.
    EXPECT_EQ(One("tile=tiltile=e=").TextWave, "tile=");  // removal is one left-to-right pass

    EXPECT_FLOAT_EQ(One("distance=0.65").Distance, 0.65f);
    EXPECT_FLOAT_EQ(One("time=2").Time, 2);
    EXPECT_FLOAT_EQ(One("speed=-.5").Speed, -0.5f);
    // The parser passes the number on without checking it against a set of known types.
    EXPECT_EQ(One("type=7").TypeSort, 7);
    // Zero is a real index here; a wave without meteors has -1.
    EXPECT_EQ(One("thienthach=0").idThienThach, 0);
    EXPECT_EQ(One("start= 1.5 , -2 ").posStart, Vec3(1.5f, -2, 0));
    EXPECT_EQ(One("bonus=0,0").Bonus, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(One("bonus=1, 2, 3").Bonus, (std::vector<int32_t>{1, 2, 3}));

    // Later lines overwrite; lists are replaced, not extended.
    const InfoMap later = One("tile=a\ntile=b\nbonus=1,1,0\nbonus=2,2,1\nsafe=[1,1][2,2]\nsafe=[3,3]");
    EXPECT_EQ(later.TextWave, "b");
    EXPECT_EQ(later.Bonus, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(later.posSafe, (std::vector<Vec3>{{3, 3, 0}}));

    // Comments and unknown lines are ignored, even when they look like a key.
    EXPECT_EQ(One("#tile=x\nTILE=y\nhello").TextWave, "");
}

TEST(MapParser, PointLists) {
    const InfoMap w = One("safe=[1.5,-2][0,0]\nunsafe=[-3,6.25]");
    // Points in the text have two numbers, and z is set to 0.
    EXPECT_EQ(w.posSafe, (std::vector<Vec3>{{1.5f, -2, 0}, {0, 0, 0}}));
    EXPECT_EQ(w.posUnSafe, (std::vector<Vec3>{{-3, 6.25f, 0}}));
    // "unsafe=" is not read as "safe=".
    EXPECT_TRUE(One("unsafe=[1,1]").posSafe.empty());
}

TEST(MapParser, GridRows) {
    const InfoMap col0 = One("[2,1,0,0,0,1,1]\n[2,1,0,1,0,1,1][2,1,0,2,0,1,1]");
    EXPECT_EQ(col0.Width, 1);
    // All cells have dx 0, yet Width is 1: it does not go below that.
    EXPECT_EQ(col0.Count, 4);
    ASSERT_EQ(col0.Grid.size(), 3u);
    EXPECT_EQ(col0.Grid[1].size(), 2u);

    const InfoMap arrows = One("[0,1,1,0,0,1,0][0,1,2,0,0,1,2][0,1,3,0,0,1,-7]");
    ASSERT_EQ(arrows.Grid.size(), 2u);
    EXPECT_EQ(arrows.Grid[0][0].Arrow, -1);  // the row from One() comes second
    // An arrow of 1 stays 1, while the 0, 2 and -7 given here all become -1.
    for (const InfoEnemy& e : arrows.Grid[0]) EXPECT_EQ(e.Arrow, -1);
    EXPECT_EQ(arrows.Grid[1][0].Arrow, 1);
    EXPECT_EQ(arrows.Width, 3);

    const InfoEnemy big = One("[12,40,5,3,2.25,0.5,1]").Grid[0][0];
    EXPECT_EQ(big.Type, TypeEnemy::BarrierChicken);
    EXPECT_EQ(big.Health, 40);
    EXPECT_EQ(big.dx, 5);
    EXPECT_EQ(big.dy, 3);
    EXPECT_FLOAT_EQ(big.Delay, 2.25f);
    EXPECT_FLOAT_EQ(big.Speed, 0.5f);

    // Seven numbers make a cell and the first two a start point: what follows is not read.
    const InfoMap extra = One("start=1.5,-2,9\n[3,2,1,0,0,1,1,x][3,2,2,0,0,1,-1,8]");
    EXPECT_EQ(extra.posStart, (engine::Vec3{1.5f, -2, 0}));
    ASSERT_EQ(extra.Grid[0].size(), 2u);
    // The eighth field is not a number and still causes no error, whereas a cell with fewer than
    // seven numbers is refused.
    EXPECT_EQ(extra.Grid[0][0].Arrow, 1);
    EXPECT_EQ(extra.Grid[0][1].Arrow, -1);
    EXPECT_EQ(extra.Count, 3);
}

TEST(MapParser, LinesEndAtLineFeedCarriageReturnOrBoth) {
    for (std::string_view eol : {"\n", "\r", "\r\n"}) {
        std::string text = "tile=A";
        text += eol;
        text += "type=2";
        text += eol;
        text += "[0,1,0,0,0,1,1]";
        text += eol;
        text += ";";
        // This key shares a line with the semicolon and is still read: the start of a section
        // counts as the first column.
        text += "tile=B";
        text += eol;
        text += "[0,1,0,0,0,1,1]";
        const ParsedMap m = Parse(text);
        ASSERT_EQ(m.waves.size(), 2u);
        // A carriage return left over from a split at the line feed alone would be caught by these
        // checks on the settings.
        EXPECT_EQ(m.waves[0].TextWave, "A");
        EXPECT_EQ(m.waves[0].TypeSort, 2);
        EXPECT_EQ(m.waves[1].TextWave, "B");
    }
}

TEST(MapParser, ContentErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        // Only a part of the message is matched, usually the key or field name, so the rest of the
        // wording can change freely.
        const char* reasonPart;
    };
    const Case cases[] = {
        {"tile=a\ndistance=abc", 2, "distance="},
        {"tile=a\ndistance=", 2, "distance="},
        {"tile=a\ntype=+1", 2, "type="},
        {"tile=a\ntype=1.5", 2, "whole number"},
        {"tile=a\nspeed=1e3", 2, "speed="},
        {"tile=a\ntime=1,000", 2, "time="},
        {"tile=a\nspeed=nan", 2, "speed="},
        {"tile=a\nthienthach=99999999999", 2, "out of range"},
        {"tile=a\nboss=x", 2, "boss="},
        {"tile=a\nbonus=1,,2", 2, "bonus="},
        {"tile=a\nbonus=", 2, "bonus="},
        {"tile=a\nstart=1", 2, "start="},
        {"tile=a\nsafe=1,2", 2, "safe="},
        {"tile=a\nsafe=", 2, "safe="},
        {"tile=a\nsafe=[1,2,3]", 2, "safe="},
        {"tile=a\nunsafe=[1,2][3]", 2, "unsafe="},
        {"tile=a\nsafe=[1,2]\nunsafe=[x,2]", 3, "unsafe="},
        {"tile=a\n[0,1,0,0,0,1]", 2, "6 numbers"},
        {"tile=a\n[]", 2, "1 number"},
        {"tile=a\n[0,1,0,0,0,1,1][", 2, "grid cell"},
        {"tile=a\n[0,1,0,0,0,1,1]x", 2, "Arrow"},
        {"tile=a\n[0,1,0,0,zero,1,1]", 2, "Delay"},
        {"tile=a\n[0,1.5,0,0,0,1,1]", 2, "Health"},
        // Line numbers count across sections and every kind of line end.
        {"tile=a\n[0,1,0,0,0,1,1]\n;\ntile=b\r\n\r\n[0,1,0,0,0,1]", 6, "grid cell"},
        {"tile=a\r\rtype=q", 3, "type="},
        {"tile=a;type=q", 1, "type="},
        {"#x\n\n\n   \n;\n\ntile=z\ndistance=?", 8, "distance="},
    };
    for (const Case& c : cases) {
        const MapParseResult r = ParseMap(c.text);
        // Stops the test here on a text that parsed, since the checks below read the error.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().line, c.line) << c.text;
        EXPECT_NE(r.error().reason.find(c.reasonPart), std::string::npos)
            << c.text << " -> " << r.error().reason;
    }
}

TEST(MapParser, RefusesTextsOverOneMebibyte) {
    std::string text = "tile=a\n[0,1,0,0,0,1,1]\n#";
    // The text ends in an open comment, so the padding adds bytes but no content, and the size
    // lands exactly on the limit.
    text.resize(kMaxMapTextBytes, 'x');
    EXPECT_TRUE(ParseMap(text).ok());
    text.push_back('x');
    const MapParseResult r = ParseMap(text);
    ASSERT_FALSE(r.ok());
    // The size is a fault of the whole text, so it is reported on the first line.
    EXPECT_EQ(r.error().line, 1);
    EXPECT_NE(r.error().reason.find("1 MiB"), std::string::npos);
}

TEST(MapParser, LargeInputsParse) {
    // One long value full of its key, and one row with many cells.
    std::string title = "tile=";
    // The text comes to about 480,000 bytes, below the size limit. Each repeat loses its key and
    // leaves one x, so 80,000 remain; removal that restarted from the front each time would be
    // very slow here.
    for (int i = 0; i < 80000; ++i) title += "tile=x";
    EXPECT_EQ(One(title).TextWave, std::string(80000, 'x'));
}

// A wave past the limit is refused on the row that crosses it, however the cells are spread.
TEST(MapParser, AWaveHoldsAtMostFiveHundredEnemies) {
    auto cells = [](int n) {
        std::string row;
        // The column cycles through 0 to 7, so the wave stays narrow and only the number of
        // enemies grows.
        for (int i = 0; i < n; ++i) row += "[0,1," + std::to_string(i % 8) + ",0,0,1,1]";
        return row + "\n";
    };
    struct Case {
        std::string text;
        int line;  // 0: parses
    };
    const Case cases[] = {
        {"tile=a\n" + cells(kMaxEnemiesPerWave), 0},
        {"tile=a\n" + cells(kMaxEnemiesPerWave + 1), 2},
        {"tile=a\n" + cells(499) + cells(2), 3},
        {"tile=a\n" + cells(65000), 2},
        {"tile=a\n" + cells(400) + ";tile=b\n" + cells(400), 0},  // the limit is per wave
    };
    for (const Case& c : cases) {
        // Traces the size because the texts are far too long to print.
        SCOPED_TRACE(c.text.size());
        const MapParseResult r = ParseMap(c.text);
        if (c.line == 0) {
            EXPECT_TRUE(r.ok()) << r.error().reason;
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().line, c.line);
        // The number is written out here and the 499 above depends on it, so a change of
        // kMaxEnemiesPerWave needs both updated.
        EXPECT_NE(r.error().reason.find("at most 500"), std::string::npos) << r.error().reason;
    }
}

TEST(MapParser, ReportsSourceLines) {
    MapLines lines;
    const MapParseResult r = ParseMap(
        "tile=a\n"             // 1
        "type=2\n"             // 2
        "[0,1,0,0,0,1,1]\n"    // 3
        "bonus=0,1,2\n"        // 4
        "  [0,1,1,0,0,1,1]\n"  // 5
        ";\n"                  // 6
        "\n"                   // 7
        "path=PathS\n"         // 8
        "[0,1,0,0,0,1,1]\n"    // 9
        "boss=1\n"             // 10
        ";\r\n",               // 11
        &lines);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(lines.waves.size(), 2u);
    // Lines count from 1 over the whole text, not from the start of each section.
    EXPECT_EQ(lines.waves[0].section, 1);
    EXPECT_EQ(lines.waves[0].type, 2);
    EXPECT_EQ(lines.waves[0].bonus, 4);
    // The setting between the two rows does not split the list, and the indented row is listed
    // too.
    EXPECT_EQ(lines.waves[0].rows, (std::vector<int>{3, 5}));
    EXPECT_EQ(lines.waves[1].section, 8);
    EXPECT_EQ(lines.waves[1].path, 8);
    // The boss line stays listed even though its value does not survive to the end of the map.
    EXPECT_EQ(lines.waves[1].bossLines, (std::vector<int>{10}));
    EXPECT_EQ(lines.lastSection, 11);
    EXPECT_FALSE(lines.lastSectionIsWave);
    // The carriage return and line feed after the last semicolon are two characters: enough to
    // reset boss 1 to -1, too few to make a wave.
    EXPECT_EQ(r.map().idBoss, -1);
}

}  // namespace
}  // namespace game
