/*
 * Checks how JSON text becomes a GameConfig and what takes the place of values that cannot be
 * used. Two entry points are tested: ParseGameConfig, which takes the text and a source name for
 * its messages, and LoadGameConfig, which takes a path. Failure has two sizes: text that is not a
 * valid JSON object gives the whole fallback record, while a bad field falls back and leaves the
 * good ones alone. Tests of bad input open a LogCapture before the call, as the messages are part
 * of the result.
 */
#include "shell/GameConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "shell/GameTypes.h"

using namespace game;

namespace {

TEST(GameConfigTest, TheShippedAssetLoadsWithoutComplaintAndFitsThePowerTrack) {
    engine::LogCapture log;
    const GameConfig c = LoadGameConfig(GameConfigPath());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_GE(c.Health, 1);
    // Levels index the list from 0, so reaching level 5 takes six entries.
    EXPECT_GE(c.valuePower.size(), 6u) << "power starts at 1 and must reach at least level 5";
    // There may be more prices than values but not fewer, or a level could be reached that has no
    // price.
    EXPECT_GE(c.pricePower.size(), c.valuePower.size());
    EXPECT_GE(c.priceMax.size(), c.valueMax.size());
    EXPECT_EQ(c.urlRateGame, "") << "no placeholder address: the button stays hidden until a real page";
    EXPECT_EQ(c.urlMoreGame, "");
}

TEST(GameConfigTest, ANewRecordHoldsFiveLivesAndNothingElse) {
    // This is the plain constructor's record, a different thing from GameConfig::Fallback(), which
    // the parser uses for bad input.
    const GameConfig c;
    EXPECT_EQ(c.Health, 5);
    EXPECT_EQ(c.Rocket, 0);
    EXPECT_TRUE(c.valuePower.empty());
    EXPECT_TRUE(c.urlMoreGame.empty());
}

TEST(GameConfigTest, ReadsEveryField) {
    // The bonus prices run from 1 to 6 in the order of the names, so the array compared at the end
    // also proves that each name lands in its own slot.
    const GameConfig c = ParseGameConfig(R"({"Health": 7, "Rocket": 2, "Mana": 4,
        "urlMoreGame": "https://example.com/m", "urlRateGame": "https://example.com/r",
        "pricePower": [0, 10, 20], "valuePower": [1, 1.5, 2],
        "priceMax": [5, 6], "valueMax": [0, 1],
        "priceBonus": {"Bullet1": 1, "Bullet2": 2, "Bullet3": 3, "BulletAll": 4, "Upgrade": 5, "Rocket": 6}})",
                                         "t.json");
    EXPECT_EQ(c.Health, 7);
    EXPECT_EQ(c.Rocket, 2);
    EXPECT_EQ(c.Mana, 4);
    EXPECT_EQ(c.urlMoreGame, "https://example.com/m");
    EXPECT_EQ(c.urlRateGame, "https://example.com/r");
    EXPECT_EQ(c.pricePower, (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(c.valuePower, (std::vector<float>{1.f, 1.5f, 2.f}));
    EXPECT_EQ(c.priceMax, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(c.valueMax, (std::vector<float>{0.f, 1.f}));
    EXPECT_EQ(c.priceBonus, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(GameConfigTest, ABadOrMissingBonusPriceKeepsItsFallbackAndIsReported) {
    engine::LogCapture log;
    // One good price among several faults: Rocket is zero, Bullet2 is a text, Laser is an unknown
    // name and Bullet1 is not given. Each fault is handled by itself, so Upgrade still takes its
    // 300.
    const GameConfig c = ParseGameConfig(
        R"({"priceBonus": {"Rocket": 0, "Bullet2": "cheap", "Upgrade": 300, "Laser": 5}})", "shop.json");
    const GameConfig f = GameConfig::Fallback();
    // The array is indexed by the enum's value, so the order of TypeBonus and that of the prices
    // must agree.
    auto price = [&](const GameConfig& g, TypeBonus k) { return g.priceBonus[static_cast<size_t>(k)]; };
    EXPECT_EQ(price(c, TypeBonus::Upgrade), 300);
    EXPECT_EQ(price(c, TypeBonus::Rocket), price(f, TypeBonus::Rocket)) << "a free bonus is refused";
    EXPECT_EQ(price(c, TypeBonus::Bullet2), price(f, TypeBonus::Bullet2));
    EXPECT_EQ(price(c, TypeBonus::Bullet1), price(f, TypeBonus::Bullet1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "priceBonus.Rocket"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "priceBonus.Bullet2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Laser"));
    EXPECT_TRUE(log.Contains("no price for Bullet1"));
    EXPECT_TRUE(log.Contains("shop.json"));
}

// One faulty config for the table below. Rows with whole set to false must carry "Mana": 9,
// because the test uses that value to show that good fields survive.
struct BadCase {
    const char* name;
    const char* json;
    const char* logged;  // part of the log line
    bool whole;          // the whole record falls back (else only the named field)
};

class GameConfigBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(GameConfigBadInput, LogsTheSourceAndFallsBack) {
    const BadCase& bad = GetParam();
    engine::LogCapture log;
    const GameConfig c = ParseGameConfig(bad.json, "conf/bad.json");
    const GameConfig f = GameConfig::Fallback();
    EXPECT_TRUE(log.Contains("conf/bad.json")) << bad.name;
    EXPECT_TRUE(log.Contains(bad.logged)) << bad.name;
    // Both lists are compared in every case, even if one of them was good: they belong together
    // level by level, so a fault in either replaces the pair.
    EXPECT_EQ(c.valuePower, f.valuePower) << bad.name;
    EXPECT_EQ(c.pricePower, f.pricePower) << bad.name;
    if (!bad.whole) {
        EXPECT_EQ(c.Mana, 9) << bad.name << ": the good fields are kept";
    }
}

// The rows cover the different stages of reading. 1e400 is more than a double can hold, so the
// parser refuses the whole text; -1e300 fits a double but not a float, so only its list is
// refused. Likewise [0, 1] against [1, 1, 2] is sound JSON, but it has two prices for three
// levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameConfigBadInput,
    ::testing::Values(
        BadCase{"truncated", R"({"Health": 5, "valuePower": [1, )", "not valid JSON", true},
        BadCase{"not an object", "[1, 2, 3]", "must be a JSON object", true},
        BadCase{"price missing for a level", R"({"Mana": 9, "pricePower": [0, 1], "valuePower": [1, 1, 2]})",
                "every level needs a price", false},
        BadCase{"too few power levels", R"({"Mana": 9, "pricePower": [0], "valuePower": [1]})",
                "needs at least 2 entries", false},
        BadCase{"value is a text", R"({"Mana": 9, "pricePower": [0, 1], "valuePower": [1, "x"]})",
                "valuePower[1]", false},
        BadCase{"negative price", R"({"Mana": 9, "pricePower": [0, -5], "valuePower": [1, 2]})",
                "pricePower[1]", false},
        BadCase{"lists missing", R"({"Mana": 9})", "pricePower", false},
        BadCase{"number beyond a double", R"({"Mana": 9, "valuePower": [1e400, 1, 1]})", "not valid JSON",
                true},
        BadCase{"value beyond a float", R"({"Mana": 9, "pricePower": [0, 1], "valuePower": [1, -1e300]})",
                "valuePower[1]", false},
        BadCase{"price beyond 64 bits",
                R"({"Mana": 9, "pricePower": [0, 18446744073709551615], "valuePower": [1, 2]})",
                "pricePower[1]", false}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in the names of parameterised tests, so "not an
        // object" becomes "not_an_object". Names in the table must stay distinct after this
        // change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(GameConfigTest, BadCountersKeepTheirFallbackValues) {
    engine::LogCapture log;
    // Each field breaks a different rule: Health must be at least 1, Rocket may not be negative,
    // Mana must be a whole number and the address must be a text.
    const GameConfig c =
        ParseGameConfig(R"({"Health": 0, "Rocket": -1, "Mana": 1.5, "urlRateGame": 3})", "c.json");
    const GameConfig f = GameConfig::Fallback();
    EXPECT_EQ(c.Health, f.Health);
    EXPECT_EQ(c.Rocket, f.Rocket);
    EXPECT_EQ(c.Mana, f.Mana);
    EXPECT_EQ(c.urlRateGame, f.urlRateGame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Health'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'urlRateGame'"));
}

TEST(GameConfigTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "eggstorm-big-game.json";
    {
        // Valid JSON, so only its size can make it fail.
        std::ofstream out(file, std::ios::binary);
        // The padding alone is as long as the limit, and the JSON around it adds 22 bytes, so the
        // file is just over. The enclosing block closes the stream, which writes out the last
        // bytes before the file is loaded.
        out << R"({"Mana": 9, "pad": ")" << std::string(kMaxGameConfigBytes, ' ') << "\"}";
    }
    engine::LogCapture log;
    const GameConfig c = LoadGameConfig(file);
    // The record and the log already hold the outcome, so the file can go before the checks.
    std::filesystem::remove(file);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
    // 1048576 is 1024 * 1024, written out here, so a change of kMaxGameConfigBytes must be made in
    // this text too.
    EXPECT_TRUE(log.Contains("more than the 1048576 allowed"));
    EXPECT_EQ(c.Mana, GameConfig::Fallback().Mana);
}

TEST(GameConfigTest, AMissingFileIsLoggedAndGivesTheFallback) {
    engine::LogCapture log;
    const GameConfig c = LoadGameConfig("/nonexistent/dir/game.json");
    // The path must appear in the message, so that a reader of the log can tell which file was
    // looked for.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/dir/game.json"));
    EXPECT_EQ(c.valuePower, GameConfig::Fallback().valuePower);
}

}  // namespace
