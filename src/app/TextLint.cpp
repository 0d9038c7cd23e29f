/*
 * Checks the game's translations in two ways and prints what it finds. LintLanguageFiles compares
 * each language file with English: its keys, its placeholders and its number of tips.
 * FindOverflows boots the whole game without a window in one language and measures each label's
 * present text, and the texts it may show later, against its box at the smallest font allowed.
 * RunTextLint runs both, and its result serves as an exit code: 0 when nothing was found, 1
 * otherwise.
 */
#include "app/TextLint.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/core/UpperCase.h"
#include "engine/services/AdService.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/headless/HeadlessApp.h"
#include "frontends/sdl/Fonts.h"
#include "level/LoadingManager.h"
#include "menus/AdSettings.h"
#include "scene/GameBoot.h"
#include "scene/SoundBank.h"

namespace app {
namespace {

using game::Translations;

// The placeholders of a text: "{0}", "{1}"...
std::set<std::string> Placeholders(std::string_view text) {
    // A set, so order and repeats do not matter: a translation may move "{1}" before "{0}". Braces
    // around anything but digits are passed over. In "{{0}" the first brace encloses "{0" and is
    // rejected, then the search goes on one character later and finds "{0}".
    std::set<std::string> out;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos)
            out.emplace(text.substr(open, close - open + 1));
    }
    return out;
}

// For messages: the entries with spaces between them, or "none", so that a text without
// placeholders still reads well in a report.
std::string List(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& p : s) out += (out.empty() ? "" : " ") + p;
    return out.empty() ? "none" : out;
}

// The tips a Tut file offers on a touch screen or a desktop: its lines that are not blank, less
// those tagged for the other. The loading screen draws one of them from the game's random numbers,
// so each language must offer as many as English for a run to play the same in every language.
size_t TipCount(std::string_view tut, bool touch) {
    // For "touch:Tap", a blank line, "Aim" and "desktop:Click" the count is 2 either way: Tap and
    // Aim on a touch screen, Aim and Click on a desktop.
    size_t n = 0;
    const std::string_view other = touch ? "desktop:" : "touch:";
    while (!tut.empty()) {
        const size_t end = tut.find('\n');
        std::string_view line = tut.substr(0, end);
        const size_t start = line.find_first_not_of(" \t\r");
        if (start != std::string_view::npos && !line.substr(start).starts_with(other)) ++n;
        // The last line may lack a newline; the view is then made empty, which ends the loop.
        tut = end == std::string_view::npos ? std::string_view() : tut.substr(end + 1);
    }
    return n;
}

// Names from the root down, joined with slashes, so that a problem tells which of several labels
// of the same name it means.
std::string PathOf(const engine::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// Inactive objects are included because closed panels have labels to measure too. The list is
// complete before the first call of `fn`.
void EachText(engine::World& w, const std::function<void(engine::Text&)>& fn) {
    std::vector<engine::Text*> texts;
    for (const auto& root : w.roots())
        root->GetComponentsInChildren<engine::Text>(texts, /*includeInactive=*/true);
    for (engine::Text* t : texts) fn(*t);
}

// The labels the game fills as it plays, each with every text it may show. Found by the
// object's name, and a name above it where the name alone is not enough.
struct Filled {
    // The object's own name, compared whole. Several rows may name the same label, and it is then
    // measured with the texts of each.
    const char* name;
    const char* under;  // "": anywhere
    std::vector<std::string> texts;
};

// Needs a world that is already booted in the language of `tr`, because the ads' words come from
// the provider installed there. Where a text holds a number, a long one such as 9999999 is put in,
// so that shorter values are covered as well.
std::vector<Filled> FilledLabels(engine::World& w, const Translations& tr) {
    const auto f = [&](std::string_view key, std::initializer_list<std::string_view> args = {}) {
        return tr.Format(key, args);
    };
    std::vector<std::string> levelTitles;  // "level." and the English title, which English shows as it is
    for (const auto& [key, text] : tr.english())
        if (key.starts_with("level.") && key.substr(6) == text)
            levelTitles.push_back(engine::UpperCase(tr.Get(key)));
    // "10" stands for both numbers of the wave banner, as two digits take more room than one. The
    // names of the waves follow, since the same label shows them.
    std::vector<std::string> waves, banners{engine::UpperCase(f("hud.wave", {"10", "10"}))};
    for (const auto& [key, text] : tr.english())
        if (key.starts_with("wave.")) waves.push_back(engine::UpperCase(tr.Get(key)));
    banners.insert(banners.end(), waves.begin(), waves.end());
    std::vector<std::string> tips;
    const engine::TextResources texts;
    // The language's own tips, or the default file when it has none, so that there is still
    // something to measure.
    const std::string own = tr.Resource(game::LoadingManager::kTipsResource);
    std::optional<std::string> tut = texts.LoadText(own);
    if (!tut) tut = texts.LoadText(game::LoadingManager::kTipsResource);
    for (bool touch : {false, true}) {
        // The pick function returns i itself instead of a random number, which walks through the
        // tips in order. The loop has no bound of its own: it ends when a tip equals the one
        // before it, so TipText must repeat itself once i is past the last.
        for (int i = 0;; ++i) {
            std::string tip = game::LoadingManager::TipText(
                tut ? *tut : std::string(), [i](int) { return i; }, touch, tr.Get("loading.tips"));
            if (!tips.empty() && tips.back() == tip) break;
            tips.push_back(std::move(tip));
        }
    }
    const std::string many = f("coins.needMany", {"9999"});
    // The shop's info line can also show the message about missing coins, so that text is measured
    // along with the gifts.
    std::vector<std::string> gifts{many};
    for (const char* g :
         {"gift.bullet1", "gift.bullet2", "gift.bullet3", "gift.bulletAll", "gift.upgrade", "gift.rocket"})
        gifts.push_back(f(g));
    std::vector<std::string> keyNames{f("controls.pressKey")};
    for (const auto& [key, text] : tr.english())
        if (key.starts_with("key.")) keyNames.push_back(tr.Get(key));
    // The message about a key already taken names a key and an action. Measuring it with the
    // longest action name spares a row for each.
    std::string widestAction;
    for (const auto& [key, text] : tr.english())
        if (key.starts_with("controls.key") && tr.Get(key).size() > widestAction.size())
            widestAction = tr.Get(key);
    std::vector<std::string> adTitles, adLines;  // as the ads' words show them
    // Null when the ad service is absent or not a LocalAdProvider; the titles and lines are then
    // measured as the settings hold them.
    const auto* local = dynamic_cast<engine::LocalAdProvider*>(engine::AdService::Of(w));
    for (const engine::HouseAd& ad : game::LoadAdSettings(game::AdSettingsPath()).houseAds) {
        adTitles.push_back(local && local->words ? local->words(ad.title) : ad.title);
        adLines.push_back(local && local->words ? local->words(ad.line) : ad.line);
    }
    // "Title" occurs under AdBanner, AdCard and PanelShop with different texts, which is why most
    // rows name an ancestor too. A row that matches no label is reported by FindOverflows, so
    // renaming an object in the game means changing it here.
    return {
        {"Title", "AdBanner", adTitles},
        {"Line", "AdBanner", adLines},
        {"Title", "AdCard", adTitles},
        {"Line", "AdCard", adLines},
        {"Tag", "", {f("ad.AD")}},
        {"Countdown", "AdCard", {f("ad.REWARD IN {0}", {"5"}), f("ad.CLOSES IN {0}", {"5"})}},
        {"LevelTitle", "PanelShop", levelTitles},
        {"TxtLevelTitle", "PanelComplete", levelTitles},
        {"TxtInfo", "Banner", banners},
        {"TxtWave", "Banner", waves},
        {"TxtTips", "", tips},
        {"TxtNeed", "", {many}},
        {"Info", "PanelShop", gifts},
        {"Title", "PanelShop", {f("prelevel.title", {"30"})}},
        {"TxtHighScore", "", {f("score.high", {"9999999"})}},
        {"TxtScore", "Hud", {tr.Get("hud.score") + "9999999"}},
        {"TxtMap", "Hud", {tr.Get("hud.map") + "30"}},
        {"TxtRule", "Hud", {f("hud.relaxed"), f("hud.strict")}},
        {"TxtCoin", "PanelComplete", {f("score.coin", {"99999"})}},
        {"TxtPurse", "", {f("score.coin", {"99999"})}},
        {"TxtMissing", "", {many, f("coins.needOne", {"1"})}},
        {"TxtVideo", "", {f("continue.noVideo")}},
        {"TxtMessage",
         "PanelControls",
         {f("controls.restored"), f("controls.enterConfirms"), f("controls.pickKeyboard"),
          f("controls.escCancels"), f("controls.taken", {tr.Get("key.Backspace"), widestAction})}},
        {"Text", "BtnKey", keyNames},
        {"TxtBest", "", {f("map.best", {"99999"})}},
        {"Text", "Toast", {f("settings.linkCopied")}},
    };
}

// Looks at ancestors at any depth but not at the object itself.
bool Under(const engine::GameObject& o, std::string_view name) {
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        if (p->name() == name) return true;
    return false;
}

}  // namespace

// Works in both directions: keys of English that the table lacks, then keys of the table that
// English lacks. For a shared key "Level {0}" translated without its number, the report says that
// it has placeholders none where English has {0}.
std::vector<std::string> CompareWithEnglish(const game::TextTable& english, const game::TextTable& table,
                                            std::string_view file) {
    std::vector<std::string> out;
    const std::string at(file);
    for (const auto& [key, text] : english) {
        const auto it = table.find(key);
        if (it == table.end()) {
            out.push_back(at + ": \"" + key + "\" is missing");
            continue;
        }
        const auto want = Placeholders(text), got = Placeholders(it->second);
        if (want != got)
            out.push_back(at + ": \"" + key + "\" has placeholders " + List(got) + ", English has " +
                          List(want));
    }
    for (const auto& [key, text] : table)
        if (!english.contains(key)) out.push_back(at + ": \"" + key + "\" is not a key of English");
    return out;
}

// Goes on after a problem so that one run reports them all; a file that cannot be read or parsed
// skips just its own further checks. Comparison needs the English table in hand, so English has to
// come before the other languages in kLanguages.
std::vector<std::string> LintLanguageFiles(const std::filesystem::path& assets) {
    std::vector<std::string> out;
    const engine::TextResources texts(assets);
    std::optional<game::TextTable> english;
    const std::optional<std::string> tutEnglish = texts.LoadText(game::LoadingManager::kTipsResource);
    for (const game::Language& l : game::kLanguages) {
        const std::string file = Translations::FileOf(l.code);
        const std::string shown = (assets / file).string();
        const std::optional<std::string> json = texts.LoadText(file);
        if (!json) {
            out.push_back(shown + ": cannot be read");
            continue;
        }
        std::string why;
        std::optional<game::TextTable> table = Translations::Parse(*json, why);
        if (!table) {
            out.push_back(shown + ": " + why);
            continue;
        }
        // English is the measure for the others, so it is checked against the Credits page instead
        // and then kept.
        if (l.code == game::kEnglish) {
            // A line of the Credits page that the generated file no longer has would never show.
            std::error_code ec;
            const std::string credits = std::filesystem::is_regular_file(assets / "Credits.txt", ec)
                                            ? texts.LoadText("Credits").value_or(std::string())
                                            : std::string();
            // The prefix "credits." is 8 characters long, and the rest of the key must be a whole
            // line: "credits.Art" is not satisfied by a line "Artwork", because of the newline on
            // each side. If Credits.txt is missing the text is empty, and each such key but the
            // title is reported.
            for (const auto& [key, text] : *table)
                if (key.starts_with("credits.") && key != "credits.title" &&
                    credits.find("\n" + key.substr(8) + "\n") == std::string::npos)
                    out.push_back(shown + ": \"" + key + "\" is no line of Credits.txt");
            english = std::move(table);
            continue;
        }
        if (english) {
            const auto problems = CompareWithEnglish(*english, *table, shown);
            out.insert(out.end(), problems.begin(), problems.end());
        }
        const std::string tutFile = "lang/" + std::string(l.code) + "/Tut";
        const std::optional<std::string> tut = texts.LoadText(tutFile);
        if (!tut) {
            out.push_back((assets / tutFile).string() + ".txt: cannot be read");
        } else if (tutEnglish) {
            // Counted for both kinds of device, because tagged lines can make the totals agree on
            // one and differ on the other.
            for (bool touch : {true, false})
                if (TipCount(*tut, touch) != TipCount(*tutEnglish, touch))
                    out.push_back((assets / tutFile).string() +
                                  ".txt: " + std::to_string(TipCount(*tut, touch)) +
                                  (touch ? " tips on a touch screen" : " tips on a desktop") +
                                  ", English has " + std::to_string(TipCount(*tutEnglish, touch)));
        }
    }
    return out;
}

// Each call builds a game of its own, so a language does not inherit labels or saved values from
// the one before. `fonts` is the caller's and can be shared between calls.
std::vector<std::string> FindOverflows(std::string_view code, engine::Fonts& fonts) {
    engine::HeadlessApp app;
    engine::World& w = app.world();
    // A store in memory, so the check neither depends on a player's save nor changes it.
    w.SetService<engine::KeyValueStore>(std::make_shared<engine::MemoryKeyValueStore>());
    w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
    w.SetService(std::make_shared<game::SoundBank>(game::BuildSoundBank(/*deferred=*/true)));
    // The ads' banner and card, as a window shows them.
    engine::LocalAdProvider::Install(w, game::LoadAdSettings(game::AdSettingsPath())
                                            .ProviderOptions(engine::AdFaults::Ok, /*headless=*/false));
    game::BootOptions options;
    options.language = std::string(code);
    game::BootGame(w, options);
    app.RunFrames(4);
    // The banner comes once loaded; the card is built when an interstitial shows.
    if (engine::AdService* ads = engine::AdService::Of(w)) {
        ads->CreateInterstitial("lint");
        ads->LoadInterstitial();
        app.RunFor(2);
        // If the ad did not load, no card is shown, and its rows in the table end up as labels not
        // found.
        if (ads->IsInterstitialLoaded()) ads->ShowInterstitial();
        app.RunFrames(2);
    }

    std::vector<std::string> out;
    // Compares against the smallest size the label may shrink to, not its normal one. With a font
    // of 20 px and a scale of 0.6, for example, the text has to fit at 12 px. The lower bound of 1
    // keeps a tiny label from being measured at size 0.
    const auto check = [&](const engine::Text& t, const std::string& text) {
        if (text.empty()) return;
        const engine::Vec2 box = t.rect().size();
        const int width = static_cast<int>(std::lround(box.x)), height = static_cast<int>(std::lround(box.y));
        const int smallest = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(t.fontSize()) * engine::Text::kMinFontScale)));
        if (fonts.Fits(text, smallest, t.bold(), width, height)) return;
        out.push_back(std::string(code) + ": " + PathOf(t.gameObject()) + ": \"" + text + "\" does not fit " +
                      std::to_string(width) + " x " + std::to_string(height) + " even at " +
                      std::to_string(smallest) + " px");
    };
    // Made after the frames above, since it reads the translations and the ad provider from the
    // running world.
    const std::vector<Filled> filled = FilledLabels(w, Translations::Of(w));
    std::vector<bool> found(filled.size(), false);
    EachText(w, [&](engine::Text& t) {
        // The text on show now is checked for every label, listed in the table or not.
        check(t, t.text());
        const engine::GameObject& o = t.gameObject();
        for (size_t i = 0; i < filled.size(); ++i) {
            const Filled& f = filled[i];
            // There is no break after a match, so one label can serve several rows and several
            // labels can serve one row. An empty `under` skips the search for an ancestor.
            if (o.name() != f.name || (*f.under != '\0' && !Under(o, f.under))) continue;
            found[i] = true;
            for (const std::string& text : f.texts) check(t, text);
        }
    });
    // A label renamed or gone would leave its texts unchecked.
    for (size_t i = 0; i < filled.size(); ++i)
        if (!found[i])
            out.push_back(std::string(code) + ": no label " + filled[i].name +
                          (*filled[i].under ? std::string(" under ") + filled[i].under : std::string()) +
                          " to measure its texts in");
    return out;
}

int RunTextLint(const std::filesystem::path& assets, std::ostream& out) {
    std::vector<std::string> problems = LintLanguageFiles(assets);
    // Taken before the overflows are added, so that the total can be split again below: 2 here and
    // 5 at the end are reported as 2 problems and 3 texts too long. Labels that were not found
    // count among the latter.
    const size_t keyProblems = problems.size();
    engine::Fonts fonts;
    for (const game::Language& l : game::kLanguages) {
        const auto over = FindOverflows(l.code, fonts);
        problems.insert(problems.end(), over.begin(), over.end());
    }
    for (const std::string& p : problems) out << p << '\n';
    out << "language files: " << keyProblems << " problem" << (keyProblems == 1 ? "" : "s")
        << "; texts too long: " << problems.size() - keyProblems << " in " << game::kLanguages.size()
        << " languages\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace app
