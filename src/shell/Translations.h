#pragma once
// The player-facing texts in the chosen language, from assets/lang/<code>.json (one object of
// key → text). A key the language lacks falls back to English and is logged once; a key English
// lacks shows as itself, logged once too. One table per world (a world service):
//
//   label->SetText(Tr(w, "settings.title"));
//   t->SetText(TrFormat(w, "map.best", {std::to_string(best)}));   // "BEST {0}"
//
// Texts shown on labels built with a key follow a change of language at once (LocalText.h).

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace game {

struct Language {
    std::string_view code;
    // The language's own name, as its speakers write it.
    std::string_view name;
};

inline constexpr std::array<Language, 3> kLanguages{
    {{"en", "English"}, {"fr", "Français"}, {"es", "Español"}}};
inline constexpr std::string_view kEnglish = "en";

using TextTable = std::map<std::string, std::string, std::less<>>;

class Translations final {
  public:
    // The language files of the asset folder `root` (lang/<code>.json).
    explicit Translations(std::filesystem::path root);

    // The table of world `w`, made on first use from the world's text resources.
    static Translations& Of(engine::World& w);

    // One of kLanguages; "en" until another is set.
    const std::string& language() const { return code_; }
    // Reads `code`'s file. An unknown code, or a file that cannot be read (logged), leaves English.
    // Returns whether `code` is now the language.
    bool SetLanguage(std::string_view code);

    // The text of `key` in the language, else in English, else the key itself.
    const std::string& Get(std::string_view key) const;
    // Whether English has `key`.
    bool Has(std::string_view key) const { return english_.contains(key); }
    // Get(key) with "{0}", "{1}"... replaced by args.
    std::string Format(std::string_view key, std::initializer_list<std::string_view> args) const;

    // A text resource in the language: "Tut" becomes "lang/fr/Tut" (English: "Tut" itself).
    std::string Resource(std::string_view path) const;

    // Goes up at every change of language.
    uint32_t revision() const { return revision_; }

    const TextTable& english() const { return english_; }

    // The path of `code`'s file among the text resources.
    static std::string FileOf(std::string_view code);
    // A language file's table, or nullopt with the reason in `why` (not JSON, not an object, a
    // value that is not a text).
    static std::optional<TextTable> Parse(std::string_view json, std::string& why);
    // "{0}" and "{n}" with args in their places; a placeholder without an argument stays.
    static std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);
    // The language of a locale name ("fr_CA.UTF-8", "es-419", "de"), or "" when it is not one of
    // kLanguages.
    static std::string_view LanguageOfLocale(std::string_view locale);

  private:
    std::optional<TextTable> Read(std::string_view code) const;

    std::filesystem::path root_;
    TextTable english_, chosen_;
    std::string code_{kEnglish};
    uint32_t revision_ = 1;
    mutable std::set<std::string, std::less<>> logged_;
};

// Translations::Of(w).Get(key).
const std::string& Tr(engine::World& w, std::string_view key);
// Translations::Of(w).Format(key, args).
std::string TrFormat(engine::World& w, std::string_view key, std::initializer_list<std::string_view> args);

// The language a game starts in: `forced` (the command line, a replay) when it is one of the
// game's, else the settings file's "language", else the system's when it is one, else English.
std::string StartLanguage(engine::World& w, std::string_view forced = {});

// Makes `code` the language of world `w` and sets every label built with a key (active or not)
// to its new text. Returns whether `code` is now the language.
bool SwitchLanguage(engine::World& w, std::string_view code);

}  // namespace game
