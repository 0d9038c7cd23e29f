#pragma once
// The game's command line: one binary serves play, tools and tests.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<int> level;
    // With --level: the wave the level opens on (testers, level authors).
    int wave = 1;
    bool endless = false;
    // A level pack folder to play (its campaign.json and maps) instead of the shipped campaign.
    std::string levels;
    // With --level: reload the level's files when they change on disk (level authors).
    bool watch = false;
    uint32_t seed = 0;  // 0: from the clock
    bool seedGiven = false;
    std::string screenshot;
    int frames = 0;
    std::string checkMap;
    bool lintMaps = false;
    std::string lintDir;
    bool lintText = false;
    // The language of the texts: "en", "fr" or "es"; empty: the settings' or the system's.
    std::string language;
    bool autoplay = false;
    bool invincible = false;
    float maxGameSeconds = 600;
    bool report = false;
    std::string save;
    bool mute = false;
    bool windowed = false;
    bool fullscreen = false;
    bool gallery = false;
    bool dev = false;
    // Screen to open on: "home", "map" or "shop"; empty: home.
    std::string screen;
    // Advertising: "ok", "slow" (slow loads), "fail" (every load fails), "none" (no provider).
    std::string ads = "ok";
    // Write the run's replay to this file.
    std::string record;
    // The score server's address (empty: the settings file's).
    std::string server;
    // Play this replay instead of the live input.
    std::string replay;
    // Set from a replay: the front end it was recorded in ("headless" or "window"), whose
    // timings the run keeps; empty: this program's own.
    std::string recordedIn;
};

// "eggstorm <release> (<commit>)": the release of VERSION and `git describe` of the build.
std::string VersionLine();

// Where the log goes: beside the file of --save; empty (the data folder's) without one.
std::filesystem::path LogFileFor(const Options& o);
// Where a window session keeps its last classic run: "last.replay" in the data folder beside the
// player's own save; beside the file of --save, named after it ("play.db": "play.last.replay"),
// so that two saves in one folder keep a replay each.
std::filesystem::path LastReplayFor(const Options& o);

// The settings file: beside the file of --save; else settings.ini in the config folder.
std::filesystem::path SettingsFileFor(const Options& o);

// Parses argv. Returns an exit status when the program should stop now (help, version,
// bad arguments), nothing when it should go on.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
