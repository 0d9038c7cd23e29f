#pragma once
// What a player sets on this machine, kept in the settings file (settings.ini) rather than in the
// save: the display, the volumes, reduced flashing, the controller's dead zone. The save keeps the
// progress and the switches of SavedKeys.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SettingsFile.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

struct Setting {
    std::string_view name;
    int32_t defaultValue;
    int32_t lowest, highest;
    // The comment written above the key in a new file.
    std::string_view note;
    // The key an older game kept this value under in the save; empty: none.
    std::string_view savedAs = {};
};

namespace settings {

inline constexpr Setting Fullscreen{"fullscreen", 0, 0, 1, "1 = fill the screen, 0 = a window (F11 switches)",
                                    "fullscreen"};
inline constexpr Setting WindowWidth{
    "windowWidth", 0, 1, 16384, "the window's size in points, kept when the game closes", "windowW"};
inline constexpr Setting WindowHeight{"windowHeight", 0, 1, 16384, {}, "windowH"};
inline constexpr Setting Vsync{"vsync", 1, 0, 1,
                               "1 = show frames in step with the display, 0 = pace to 60 a second"};
inline constexpr Setting MusicVolume{
    "musicVolume", 100, 0, 100, "music and sound volume in percent (0 to 100)", "musicVolume"};
inline constexpr Setting SoundVolume{"soundVolume", 100, 0, 100, {}, "soundVolume"};
inline constexpr Setting ReducedFlashing{
    "reducedFlashing", 0, 0, 1, "1 = no full-screen flash and no screen shake", "reducedFlashing"};
inline constexpr Setting DeadZone{"deadZone", 25, 0, 90,
                                  "how far a controller's stick moves (percent) before the ship does"};
inline constexpr Setting OnlineScores{
    "onlineScores", 0, 0, 1, "1 = send each finished run to the score server below, 0 = keep runs here"};

// The score server's address ("http://host:port"), a text key; empty: no online scores.
inline constexpr std::string_view kServer = "server";

// In the order a new file lists them. The window's size is written there when the game closes.
inline constexpr std::array<Setting, 9> All{{Fullscreen, WindowWidth, WindowHeight, Vsync, MusicVolume,
                                             SoundVolume, ReducedFlashing, DeadZone, OnlineScores}};

}  // namespace settings

// The language of the texts ("en", "fr", "es"); absent: the system's language.
inline constexpr std::string_view kLanguageSetting = "language";

// The settings of world `w`. A world without a settings file gets one held in memory.
engine::SettingsFile& SettingsOf(engine::World& w);

// The value in force: the file's when it is a whole number in range, else the default.
int32_t ReadSetting(const engine::KeyValueStore& file, const Setting& s);
inline int32_t ReadSetting(engine::World& w, const Setting& s) {
    return ReadSetting(SettingsOf(w), s);
}
void WriteSetting(engine::World& w, const Setting& s, int32_t value);

// What is wrong with the game's keys in the file ("settings.ini:4: musicVolume = loud: not a whole
// number from 0 to 100; 100 is used"), after the file's own problems. Each goes to the log too.
std::vector<std::string> CheckSettings(const engine::SettingsFile& file);

// A file that was not there is started with every key, each under its note; the values an older
// game kept in the save move over and leave the save once the file is written, so none is lost.
// Returns whether anything was moved.
bool StartSettingsFile(engine::SettingsFile& file, engine::KeyValueStore& save);

}  // namespace game
