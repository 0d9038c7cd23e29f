/*
 * Checks that UpperCase maps UTF-8 text across several scripts, including letters whose capital
 * form is longer, and passes malformed bytes through unchanged.
 */
#include "engine/core/UpperCase.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UpperCaseTest, LettersOfTheGamesLanguagesAndOthersComeOutUpperCase) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"score: 12", "SCORE: 12"},
        {"éclair à côté, œuf, ça", "ÉCLAIR À CÔTÉ, ŒUF, ÇA"},
        {"niño, ¿listo?", "NIÑO, ¿LISTO?"},
        {"straße", "STRASSE"},
        {"żółć łąka", "ŻÓŁĆ ŁĄKA"},
        {"ÿ", "Ÿ"},
        {"ελλάς", "ΕΛΛΆΣ"},
        {"курица", "КУРИЦА"},
        {"already UPPER 100%", "ALREADY UPPER 100%"},
        {"鶏 ✓", "鶏 ✓"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(UpperCase(in), out) << in;
}

TEST(UpperCaseTest, BytesThatAreNotUtf8AreKeptAsTheyAre) {
    // The literal is split because a hex escape takes in as many hex digits as follow, so "\xffb"
    // would be read as one oversized character.
    EXPECT_EQ(UpperCase("a\xff"
                        "b"),
              "A\xff"
              "B");
    EXPECT_EQ(UpperCase("\xc3"), "\xc3") << "a sequence cut short";
    EXPECT_EQ(UpperCase(""), "");
}

}  // namespace
}  // namespace engine
