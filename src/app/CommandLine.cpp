/*
 * Turns argv into Options with CLI11, and derives from --save where the log, the settings and the
 * last replay live. The options are bound straight to the fields of the caller's Options, so a
 * field keeps its default when its option is absent. The validators see the raw text before it is
 * converted, and answer with an empty string to accept it or with the reason to refuse it. What a
 * field's value alone can't tell, such as a seed given as 0, is read from the option counts after
 * the parse. The path functions read o.save, so they give their final answer only once
 * ParseCommandLine has filled it.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>

#include "Commit.h"
#include "app/ExitStatus.h"
#include "engine/core/FileSystemPaths.h"

namespace app {
namespace {

// A finite number above 0: NaN, infinities, 0 and negatives give no usable bound.
const CLI::Validator kPositiveSeconds(
    [](std::string& text) -> std::string {
        double v = 0;
        // The cast reads words such as "inf" and "nan" as numbers, hence the isfinite test beside
        // the sign test.
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v <= 0)
            return "must be a number of seconds above 0, not " + text;
        return {};
    },
    "SECONDS>0");

// A whole number from 0 to one billion, stated plainly in the error.
const CLI::Validator kFrameCount(
    [](std::string& text) -> std::string {
        long long v = 0;
        // The cast itself refuses text that is no whole number or overflows long long. The upper
        // bound keeps an accepted value within the int of Options::frames.
        if (!CLI::detail::lexical_cast(text, v) || v < 0 || v > 1'000'000'000)
            return "must be a whole number from 0 to 1000000000, not " + text;
        return {};
    },
    "0..1000000000");

// A whole number that fits the random generator's seed; an empty text is no number.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        unsigned long long v = 0;
        // Digits are tested first, so "-1", "+5" and "0x10" are refused whatever the cast would
        // make of them. The value is read into a type wider than uint32_t: 4294967296 is seen as
        // too large instead of wrapping to 0.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
            !CLI::detail::lexical_cast(text, v) || v > 4294967295ull)
            return "must be a whole number from 0 to 4294967295, not '" + text + "'";
        return {};
    },
    "0..4294967295");

}  // namespace

std::string VersionLine() {
    return std::string("eggstorm ") + EGGSTORM_VERSION + " (" + EGGSTORM_COMMIT + ")";
}

std::filesystem::path LogFileFor(const Options& o) {
    if (o.save.empty()) return {};
    // absolute() resolves a bare name such as "play.db" against the current folder, so the result
    // stays the same file if that folder changes later.
    return std::filesystem::absolute(o.save).parent_path() / "eggstorm.log";
}

std::filesystem::path SettingsFileFor(const Options& o) {
    if (o.save.empty()) return engine::ConfigDir() / "settings.ini";
    return std::filesystem::absolute(o.save).parent_path() / "settings.ini";
}

std::filesystem::path LastReplayFor(const Options& o) {
    if (o.save.empty()) return engine::DataDir() / "last.replay";
    const std::filesystem::path save = std::filesystem::absolute(o.save);
    // stem() drops only the last extension: "run.1.db" gives "run.1.last.replay".
    return save.parent_path() / (save.stem().string() + ".last.replay");
}

std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    CLI::App cli{"Eggstorm: a vertical arcade shooter", "eggstorm"};
    cli.set_version_flag("--version", VersionLine());
    cli.add_flag("--headless", o.headless, "Run without a window or sound");
    // The returned pointers are kept for the options that depend on this one through needs() and
    // excludes(). CLI11 checks these relations during the parse, so --wave without --level is
    // refused there.
    auto* level =
        cli.add_option("--level", o.level, "Start this classic level directly")->check(CLI::Range(1, 9999));
    auto* endless = cli.add_flag("--endless", o.endless, "Start the endless mode directly");
    cli.add_option("--wave", o.wave, "With --level: open the level at this wave (the last one at most)")
        ->check(CLI::Range(1, 9999))
        ->needs(level);
    auto* watch =
        cli.add_flag("--watch", o.watch,
                     "With --level: reload the map, shot patterns, bosses, tuning and paths when they change")
            ->needs(level);
    cli.add_option("--levels", o.levels,
                   "Play the level pack in DIR (its campaign.json and maps) instead of the campaign");
    // This excludes --level and --endless because each of the three picks where the game opens,
    // and BuildGame makes a single starter for that.
    cli.add_option("--screen", o.screen,
                   "Open the game on this screen: home, map, shop or settings (the panel over home)")
        ->check(CLI::IsMember({"home", "map", "shop", "settings"}))
        ->excludes(level)
        ->excludes(endless);
    auto* seed =
        cli.add_option("--seed", o.seed, "Seed of the random generator (repeatable runs)")->check(kSeed);
    cli.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the canvas after --frames frames, then exit");
    cli.add_option("--frames", o.frames, "Frames to render before the screenshot")->check(kFrameCount);
    cli.add_option("--check-map", o.checkMap, "Print a map file parsed, as JSON, and its problems on stderr");
    // expected(0, 1) lets --lint-maps stand without a folder. lintDir then stays empty, which
    // RunContentLint takes as the maps of the assets.
    auto* lint =
        cli.add_option("--lint-maps", o.lintDir,
                       "Check every level file of DIR and the campaign list beside it (default: the game's)")
            ->expected(0, 1);
    cli.add_flag("--lint-text", o.lintText,
                 "Check the language files: every key of en in each, no unknown key, the same placeholders");
    cli.add_option("--language", o.language,
                   "Play in this language: en, fr or es (default: as set, else the system's)")
        ->check(CLI::IsMember({"en", "fr", "es"}));
    cli.add_flag("--autoplay", o.autoplay, "A bot steers the ship");
    cli.add_flag("--invincible", o.invincible, "Tests and soak runs only: hits on the ship are ignored");
    cli.add_option("--max-game-seconds", o.maxGameSeconds, "Bound of a headless run in game seconds")
        ->check(kPositiveSeconds);
    cli.add_flag("--report", o.report, "Print a JSON summary on stdout when the run ends");
    cli.add_option("--save", o.save, "Use this save file");
    cli.add_flag("--mute", o.mute, "No sound");
    auto* windowed =
        cli.add_flag("--windowed", o.windowed, "Start in a window (default: as the game was left)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)")->excludes(windowed);
    cli.add_flag("--gallery", o.gallery, "Show every sprite with its name");
    cli.add_flag("--dev", o.dev, "Development shortcuts (C adds coins, 7/8/9 weapons, 1/2 boss patterns)");
    cli.add_option("--ads", o.ads, "Advertising: ok, slow (slow loads), fail (every load fails), none")
        ->check(CLI::IsMember({"ok", "slow", "fail", "none"}));
    cli.add_option("--server", o.server,
                   "The score server's address for online scores (e.g. http://127.0.0.1:8090; default: the "
                   "settings file's \"server\")");
    auto* record = cli.add_option("--record", o.record, "Write the run's replay to FILE");
    auto* replay = cli.add_option("--replay", o.replay, "Play the replay FILE (with --headless: to its end)")
                       ->excludes(record);
    // A run whose files change as it goes would not play back.
    watch->excludes(record)->excludes(replay);
    cli.footer(kExitStatusText);
    try {
        // CLI11 reports --help and --version as exceptions too, with the Success code, so all the
        // early exits pass through the catch below.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version print and succeed; every other refusal is a usage error.
        const int status = cli.exit(e);
        // CLI11 has its own codes for the kinds of refusal. They are folded into kExitUsage so
        // that the program returns only the statuses listed in ExitStatus.h.
        return status == static_cast<int>(CLI::ExitCodes::Success) ? kExitOk : kExitUsage;
    }
    // A count is needed because seed 0 is also the default: --seed 0 gives seedGiven true with
    // seed 0, no --seed gives false with the same 0.
    o.seedGiven = seed->count() > 0;
    o.lintMaps = lint->count() > 0;
    return std::nullopt;
}

}  // namespace app
