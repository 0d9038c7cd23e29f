// The language files: the lookup with its English fallback, placeholders, locales, broken files.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TempDir.h"
#include "shell/Translations.h"

namespace game {
namespace {

using testing_support::TempDir;

// Writes three small language files for each test: English has all the keys, French lacks "only",
// and Spanish has a list where a text belongs, which makes the whole file unusable.
class TranslationsTest : public ::testing::Test {
  protected:
    TempDir dir;
    void SetUp() override {
        dir.Write("lang/en.json", R"({"title": "SETTINGS", "need": "NEED {0} MORE COINS", "only": "ONLY"})");
        dir.Write("lang/fr.json", R"({"title": "RÉGLAGES", "need": "IL MANQUE {0} PIÈCES"})");
        dir.Write("lang/es.json", R"({"title": ["not", "a", "text"]})");
    }
    // Counts matching lines rather than just finding one, so that a message logged twice for the
    // same key is noticed.
    size_t LinesWith(const engine::LogCapture& log, std::string_view text) const {
        size_t n = 0;
        for (const std::string& l : log.lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(TranslationsTest, TheLanguageFirstThenEnglishThenTheKeyEachMissOnceInTheLog) {
    Translations t(dir.path());
    EXPECT_EQ(t.language(), "en");
    EXPECT_EQ(t.Get("title"), "SETTINGS");
    ASSERT_TRUE(t.SetLanguage("fr"));
    EXPECT_EQ(t.language(), "fr");
    EXPECT_EQ(t.Get("title"), "RÉGLAGES");
    EXPECT_EQ(t.Format("need", {"40"}), "IL MANQUE 40 PIÈCES");

    // Each missing key is looked up twice from here on, and a count of 1 shows that the second
    // miss stays silent.
    engine::LogCapture log;
    EXPECT_EQ(t.Get("only"), "ONLY") << "what French lacks shows in English";
    EXPECT_EQ(t.Get("only"), "ONLY");
    EXPECT_EQ(t.Get("nowhere"), "nowhere") << "a key no file has shows as itself";
    EXPECT_EQ(t.Get("nowhere"), "nowhere");
    EXPECT_EQ(LinesWith(log, "\"only\" is missing from lang/fr.json"), 1u);
    EXPECT_EQ(LinesWith(log, "\"nowhere\" is in no language file"), 1u);
    EXPECT_EQ(LinesWith(log, "\"title\""), 0u) << "a text the language has is not logged";
}

TEST_F(TranslationsTest, AnUnknownOrBrokenLanguageLeavesEnglish) {
    Translations t(dir.path());
    // The revision tells a screen when to show its texts again, so it must stay the same after a
    // failed switch and rise after a real one.
    const uint32_t before = t.revision();
    engine::LogCapture log;
    // There is no file for "de", while the one for "es" exists but fails to parse. Both leave the
    // current language in place.
    EXPECT_FALSE(t.SetLanguage("de"));
    EXPECT_FALSE(t.SetLanguage("es")) << "its file has a value that is not a text";
    EXPECT_EQ(t.language(), "en");
    EXPECT_EQ(t.Get("title"), "SETTINGS");
    EXPECT_EQ(t.revision(), before) << "nothing changed, nothing to show again";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lang/es.json: \"title\" is not a text"));
    ASSERT_TRUE(t.SetLanguage("fr"));
    EXPECT_GT(t.revision(), before);
    EXPECT_EQ(t.Resource("Tut"), "lang/fr/Tut");
}

TEST(TranslationsText, PlaceholdersLocalesAndFiles) {
    EXPECT_EQ(Translations::Fill("{0} IS TAKEN BY {1}", {"D", "MOVE RIGHT"}), "D IS TAKEN BY MOVE RIGHT");
    EXPECT_EQ(Translations::Fill("{1} {0} {1}", {"a", "b"}), "b a b");
    // With one argument only {0} could be filled. {2} is past the end, and {x}, {} and a lone
    // brace are not placeholders, so the text comes back unchanged.
    EXPECT_EQ(Translations::Fill("{2} {x} {} {", {"a"}), "{2} {x} {} {") << "no argument: left as it is";

    // The part before "_" or "-" decides, in either case, so "es-419" gives "es" and "EN" gives
    // "en". A language without support, an empty locale or a single letter gives an empty string.
    const struct {
        const char* locale;
        const char* language;
    } locales[] = {{"fr_CA.UTF-8", "fr"}, {"es-419", "es"}, {"EN", "en"}, {"de_DE", ""}, {"", ""}, {"f", ""}};
    for (const auto& c : locales) EXPECT_EQ(Translations::LanguageOfLocale(c.locale), c.language) << c.locale;

    // The rows fail at successive stages: reading the JSON, finding an object at the top, and
    // finding a text for each key. Parse gives the reason through its second argument.
    const struct {
        const char* json;
        const char* why;
    } broken[] = {
        {"{", "not valid JSON"}, {"[1]", "not a JSON object"}, {R"({"a": 1})", "\"a\" is not a text"}};
    for (const auto& c : broken) {
        std::string why;
        EXPECT_FALSE(Translations::Parse(c.json, why)) << c.json;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace game
