/*
 * Looks up the game's texts by key in JSON tables, one per language, and picks the language.
 * English is loaded once at construction and stays as the fallback; a second table holds the
 * chosen language and is empty while that is English. StartLanguage only names a code;
 * SwitchLanguage applies one through SetLanguage, then refreshes the existing labels if the
 * revision moved. Tr and TrFormat reach the tables through the world's one Translations.
 */
#include "shell/Translations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/core/World.h"
#include "engine/services/SystemServices.h"
#include "shell/LocalText.h"
#include "shell/Settings.h"

namespace game {

Translations::Translations(std::filesystem::path root) : root_(std::move(root)) {
    if (auto table = Read(kEnglish)) english_ = std::move(*table);
}

Translations& Translations::Of(engine::World& w) {
    if (auto* t = w.GetService<Translations>()) return *t;
    // The game's own files, also where a test or a level pack brings texts of its own.
    auto made = std::make_shared<Translations>(engine::AssetDir());
    Translations& ref = *made;
    w.SetService(std::move(made));
    return ref;
}

std::string Translations::FileOf(std::string_view code) {
    return "lang/" + std::string(code) + ".json";
}

std::optional<TextTable> Translations::Parse(std::string_view json, std::string& why) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object of key and text";
        return std::nullopt;
    }
    TextTable table;
    for (const auto& [key, value] : doc.items()) {
        // One value that is not a string rejects the whole file, so a single number or nested
        // object costs the language all its texts.
        if (!value.is_string()) {
            why = "\"" + key + "\" is not a text";
            return std::nullopt;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::optional<TextTable> Translations::Read(std::string_view code) const {
    const engine::TextResources texts(root_);
    const std::string file = FileOf(code);
    const std::optional<std::string> text = texts.LoadText(file);
    if (!text) return std::nullopt;  // the reason is in the log
    std::string why;
    auto table = Parse(*text, why);
    if (!table) engine::LogError("{}: {}; its texts are not used", file, why);
    return table;
}

bool Translations::SetLanguage(std::string_view code) {
    const bool known =
        std::any_of(kLanguages.begin(), kLanguages.end(), [&](const Language& l) { return l.code == code; });
    std::optional<TextTable> table;
    if (known && code != kEnglish) table = Read(code);
    const bool chosen = known && (code == kEnglish || table);
    if (!known) engine::LogWarn("language \"{}\" is not one of the game's; English is used", code);
    const std::string next(chosen ? code : kEnglish);
    // Compares with what will be shown, not with what was asked: if French cannot be read while
    // English is shown, nothing changes, the revision stays and the result is false.
    if (next == code_) return chosen;
    code_ = next;
    chosen_ = table ? std::move(*table) : TextTable{};
    ++revision_;
    return chosen;
}

// The chosen table is tried first, then English, then the key itself. The reference may point into
// the chosen table, which SetLanguage replaces, so it must not be kept across a language change.
const std::string& Translations::Get(std::string_view key) const {
    if (auto it = chosen_.find(key); it != chosen_.end()) return it->second;
    auto en = english_.find(key);
    const bool missing = en == english_.end() || code_ != kEnglish;
    if (missing) {
        // The tag carries the language, so a key missing in both "fr" and "es" is reported once
        // for each, not on every lookup.
        const std::string tag = code_ + ":" + std::string(key);
        if (!logged_.contains(tag)) {
            logged_.insert(tag);
            if (en == english_.end())
                engine::LogWarn("text \"{}\" is in no language file; the key is shown", key);
            else
                engine::LogWarn("text \"{}\" is missing from {}; the English one is shown", key,
                                FileOf(code_));
        }
    }
    if (en != english_.end()) return en->second;
    // The set also stores the bare key, giving the returned reference a text that outlives this
    // call.
    return *logged_.emplace(std::string(key)).first;
}

std::string Translations::Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i);
            const std::string_view inside =
                close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
            // One or two digits only: "{0}/{1}" with "3" and "30" gives "3/30", while "{}",
            // "{name}", "{100}" or an index beyond the arguments is copied as it stands.
            if (!inside.empty() && inside.size() < 3 &&
                std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                const size_t n = std::stoul(std::string(inside));
                if (n < args.size()) {
                    out += *(args.begin() + n);
                    // Resumes after the closing brace, so braces inside an inserted argument are
                    // not filled in turn.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Translations::Format(std::string_view key, std::initializer_list<std::string_view> args) const {
    return Fill(Get(key), args);
}

std::string Translations::Resource(std::string_view path) const {
    if (code_ == kEnglish) return std::string(path);
    return "lang/" + code_ + "/" + std::string(path);
}

std::string_view Translations::LanguageOfLocale(std::string_view locale) {
    // "fr_CA.UTF-8" and "FR-be" are both cut to two letters and lowered to "fr"; without a
    // separator the whole text is compared.
    const size_t end = locale.find_first_of("_-.@");
    std::string lang(locale.substr(0, end));
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Language& l : kLanguages)
        if (l.code == lang) return l.code;
    return {};
}

const std::string& Tr(engine::World& w, std::string_view key) {
    return Translations::Of(w).Get(key);
}

std::string TrFormat(engine::World& w, std::string_view key, std::initializer_list<std::string_view> args) {
    return Translations::Of(w).Format(key, args);
}

std::string StartLanguage(engine::World& w, std::string_view forced) {
    // Comparing with the input demands the exact code: "fr" passes, but "FR" or "fr_CA" is warned
    // about and the saved setting is tried next. Only the system's locale may come in a longer
    // form.
    if (auto code = Translations::LanguageOfLocale(forced); !code.empty() && code == forced)
        return std::string(code);
    if (!forced.empty()) engine::LogWarn("language \"{}\" is not one of the game's", forced);
    const std::string saved(SettingsOf(w).GetString(kLanguageSetting));
    if (auto code = Translations::LanguageOfLocale(saved); !code.empty() && code == saved) return saved;
    if (!saved.empty()) engine::LogWarn("settings: language \"{}\" is not one of the game's", saved);
    const auto system = Translations::LanguageOfLocale(engine::SystemServices::Of(w).preferredLocale());
    return std::string(system.empty() ? kEnglish : system);
}

bool SwitchLanguage(engine::World& w, std::string_view code) {
    Translations& t = Translations::Of(w);
    const uint32_t before = t.revision();
    const bool chosen = t.SetLanguage(code);
    // A failed switch from French falls back to English and moves the revision, so the labels are
    // still refreshed although the result is false.
    if (t.revision() == before) return chosen;
    std::vector<LocalText*> labels;
    // Inactive labels are included, so a panel hidden now shows the new language when opened.
    for (const auto& root : w.roots())
        root->GetComponentsInChildren<LocalText>(labels, /*includeInactive=*/true);
    for (LocalText* l : labels) l->Refresh();
    return chosen;
}

}  // namespace game
