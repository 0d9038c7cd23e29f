#pragma once
// eggstorm --lint-text: the language files checked against English (every key there, no unknown
// key, the same placeholders, as many tips), and every text of every screen measured in each
// language with the game's own fonts, as the renderer lays it out: a text that does not fit its
// label even at its smallest size is reported. One line per problem, then a summary.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Translations.h"

namespace engine {
class Fonts;
}

namespace app {

// What is wrong with `table` (the file `file`) against English: keys missing or unknown, and
// placeholders ({0}, {1}...) that differ. One "FILE: ..." line each.
std::vector<std::string> CompareWithEnglish(const game::TextTable& english, const game::TextTable& table,
                                            std::string_view file);

// Every language file of `assets` against English, and each language's tips against English's.
std::vector<std::string> LintLanguageFiles(const std::filesystem::path& assets);

// The texts that do not fit their labels in language `code`: the game built headless in it, every
// label of every screen (shown or not) with what it shows, and the labels filled at play with
// each text they may show. "code: PATH: "TEXT" does not fit W x H even at N px" each.
std::vector<std::string> FindOverflows(std::string_view code, engine::Fonts& fonts);

// Both checks, every language. Returns 1 on any problem, else 0.
int RunTextLint(const std::filesystem::path& assets, std::ostream& out);

}  // namespace app
