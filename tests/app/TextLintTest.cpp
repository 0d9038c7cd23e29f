// --lint-text: the language files against English, and every text measured in its label in each
// language with the game's fonts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TextLint.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/TempDir.h"
#include "frontends/sdl/Fonts.h"

namespace app {
namespace {

using testing_support::TempDir;

// Checks the lint in three layers: language tables compared with English, a whole asset folder
// read from disk, and texts measured with the fonts. Small made-up inputs pin the exact messages
// and limits first; the game's own files and languages must then come out with no problem at all.
TEST(TextLint, EachLanguageAgainstEnglish) {
    const game::TextTable english{
        {"title", "SETTINGS"}, {"need", "NEED {0} MORE"}, {"taken", "{0} IS TAKEN BY {1}"}};
    const struct {
        const char* what;
        game::TextTable table;
        std::vector<std::string> problems;
    } cases[] = {
        {"complete", {{"title", "RÉGLAGES"}, {"need", "IL MANQUE {0}"}, {"taken", "{1} : {0}"}}, {}},
        {"a key missing", {{"title", "RÉGLAGES"}, {"taken", "{0} {1}"}}, {"fr.json: \"need\" is missing"}},
        {"a key English lacks",
         {{"title", "T"}, {"need", "{0}"}, {"taken", "{0}{1}"}, {"titel", "T"}},
         {"fr.json: \"titel\" is not a key of English"}},
        {"a placeholder lost and one made up",
         {{"title", "T {0}"}, {"need", "IL MANQUE"}, {"taken", "{0} {1}"}},
         {"fr.json: \"need\" has placeholders none, English has {0}",
          "fr.json: \"title\" has placeholders {0}, English has none"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareWithEnglish(english, c.table, "fr.json"), c.problems) << c.what;
}

TEST(TextLint, TheFilesOfAnAssetFolder) {
    TempDir assets;
    // A line without a prefix counts for both kinds of device and the blank line for none: One and
    // Two make 2 tips on touch, One and Three make 2 on a desktop.
    assets.Write("Tut.txt", "One.\n\ntouch: Two.\ndesktop: Three.\n");
    assets.Write("lang/en.json", R"({"a": "A"})");
    assets.Write("lang/fr.json", R"({"a": "A", "b": "B"})");
    // Un, Deux and Trois make 3 on touch, but only Un is left for a desktop, so both counts differ
    // from English.
    assets.Write("lang/fr/Tut.txt", "Un.\ntouch: Deux.\ntouch: Trois.\n");
    assets.Write("lang/es.json", "{not json");
    // Each serves as a stem: ".json" gives the table's path, "/Tut.txt" the tips in the folder of
    // the same name.
    const std::string fr = (assets.path() / "lang/fr").string(), es = (assets.path() / "lang/es").string();
    EXPECT_EQ(LintLanguageFiles(assets.path()),
              (std::vector<std::string>{fr + ".json: \"b\" is not a key of English",
                                        fr + "/Tut.txt: 3 tips on a touch screen, English has 2",
                                        fr + "/Tut.txt: 1 tips on a desktop, English has 2",
                                        es + ".json: not valid JSON"}));
    EXPECT_TRUE(LintLanguageFiles(engine::AssetDir()).empty()) << "the game's own files";
}

TEST(TextLint, AWordWiderThanTheBoxOrMoreLinesThanItHoldsDoNotFit) {
    engine::Fonts fonts;
    EXPECT_TRUE(fonts.Fits("OK", 32, true, 100, 40));
    EXPECT_TRUE(fonts.Fits("", 32, true, 1, 1));
    // The height would hold several lines; it fails because a single word may not be split to meet
    // the width.
    EXPECT_FALSE(fonts.Fits("FULLSCREEN", 32, true, 100, 200)) << "one word broken inside";
    EXPECT_TRUE(fonts.Fits("ONE TWO", 32, true, 110, 90)) << "two lines in room for two";
    EXPECT_FALSE(fonts.Fits("ONE TWO", 32, true, 110, 45)) << "two lines in room for one";
    // An explicit line break counts as a line, so even two short letters need more than 45 in
    // height.
    EXPECT_FALSE(fonts.Fits("A\nB", 32, true, 100, 45));
    EXPECT_EQ(fonts.FitSize("OK", 32, 24, true, 100, 40), 32);
    EXPECT_LT(fonts.FitSize("RÉGLAGES", 32, 24, true, 150, 40), 32) << "drawn smaller to fit";
    // The smallest size comes back even when the text still does not fit, so a result of 24 alone
    // does not prove a fit.
    EXPECT_EQ(fonts.FitSize("FULLSCREEN MODE", 32, 24, true, 40, 40), 24) << "no size fits: the smallest";
}

// The parameter is the language code handed to FindOverflows.
class TextsFitTheirLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(TextsFitTheirLabels, OnEveryScreen) {
    engine::Fonts fonts;
    const std::vector<std::string> over = FindOverflows(GetParam(), fonts);
    // Joined into one message so that a failing language shows all its overflowing texts at once.
    std::string all;
    for (const std::string& o : over) all += o + "\n";
    EXPECT_TRUE(over.empty()) << all;
}

// Makes one test per code; a new language is measured only once it is added here.
INSTANTIATE_TEST_SUITE_P(Languages, TextsFitTheirLabels, ::testing::Values("en", "fr", "es"));

}  // namespace
}  // namespace app
