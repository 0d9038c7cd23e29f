/*
 * Reads, checks and first creates the settings file, driven by the table of settings. Reading
 * never repairs the file: a bad value stays in it and the default stands in, while CheckSettings
 * reports it. StartSettingsFile acts only on a file that did not exist, and carries old values
 * over from the save, deleting them there after the new file has been written.
 */
#include "shell/Settings.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/KeyNames.h"
#include "shell/KeyBindings.h"

namespace game {
namespace {

// The window's size has no default of its own: the front end picks one for the display.
bool WrittenOnlyWhenKnown(const Setting& s) {
    // A default below the lowest value marks a setting without one: windowWidth has default 0 and
    // range 1 to 16384.
    return s.defaultValue < s.lowest;
}

}  // namespace

engine::SettingsFile& SettingsOf(engine::World& w) {
    if (auto* s = w.GetService<engine::SettingsFile>()) return *s;
    auto file = std::make_shared<engine::SettingsFile>();
    engine::SettingsFile& ref = *file;
    w.SetService(std::move(file));
    return ref;
}

int32_t ReadSetting(const engine::KeyValueStore& file, const Setting& s) {
    const int32_t v = file.GetInt(s.name, s.defaultValue);
    // Out of range gives the default, not the nearest bound: deadZone = 95 reads as 25, not 90.
    return v >= s.lowest && v <= s.highest ? v : s.defaultValue;
}

void WriteSetting(engine::World& w, const Setting& s, int32_t value) {
    SettingsOf(w).SetInt(s.name, value);
}

std::vector<std::string> CheckSettings(const engine::SettingsFile& file) {
    std::vector<std::string> problems = file.problems();
    const std::string& name = file.name();
    for (const Setting& s : settings::All) {
        if (!file.HasKey(s.name)) continue;
        // The fallback lies just outside the range, so a text that is no number fails the test
        // below as an out-of-range number does.
        const int32_t v = file.GetInt(s.name, s.lowest - 1);
        if (v >= s.lowest && v <= s.highest) continue;
        std::string p = name + ":" + std::to_string(file.LineOf(s.name)) + ": " + std::string(s.name) +
                        " = " + std::string(file.GetString(s.name)) + ": not a whole number from " +
                        std::to_string(s.lowest) + " to " + std::to_string(s.highest);
        p += WrittenOnlyWhenKnown(s) ? "; ignored" : "; " + std::to_string(s.defaultValue) + " is used";
        engine::LogWarn("{}", p);
        problems.push_back(std::move(p));
    }
    return problems;
}

bool StartSettingsFile(engine::SettingsFile& file, engine::KeyValueStore& save) {
    if (file.existed()) return false;
    bool moved = false;
    {
        // This block ends the write group before the file is asked below whether it can save.
        const engine::KeyValueWriteGroup once(file);
        file.AddComment("Eggstorm's settings on this machine: one \"key = value\" a line. Lines that start");
        file.AddComment("with # or ; are comments and stay when the game rewrites the file. A key that is");
        file.AddComment("missing or wrong takes its default. Progress is kept in the save, not here.");
        for (const Setting& s : settings::All) {
            const bool saved = !s.savedAs.empty() && save.HasKey(s.savedAs);
            if (!s.note.empty()) file.AddComment(std::string(s.name) + ": " + std::string(s.note));
            if (!saved && WrittenOnlyWhenKnown(s)) continue;
            // The old value is copied unchecked; ReadSetting applies the range when it is read.
            file.SetInt(s.name, saved ? save.GetInt(s.savedAs, s.defaultValue) : s.defaultValue);
            moved = moved || saved;
        }
        file.AddComment("language: en, fr or es; without it the game follows the system's language");
        file.AddComment("language = fr");
        file.AddComment(std::string(settings::kServer) +
                        ": the score server's address, e.g. http://127.0.0.1:8090; empty = none");
        file.SetString(settings::kServer, "");
        file.AddComment("The keys of the game, by name (Left, A, Space, F1...): each also does what its");
        file.AddComment("own key does. The arrows, W A S D, Space and Escape keep working.");
        for (const KeyAction& a : bindings::All) file.SetString(a.setting, engine::KeyName(a.key));
    }
    // Only a file on disk takes the values over from the save.
    if (!moved || file.file().empty() || !file.NotSavingReason().empty()) return false;
    // Reached only when the file holds the moved values on disk; otherwise the save keeps its
    // copies, since deleting them would lose the values when the game closes.
    const engine::KeyValueWriteGroup once(save);
    for (const Setting& s : settings::All)
        if (!s.savedAs.empty()) save.DeleteKey(s.savedAs);
    engine::LogInfo("settings moved from the save to {}", file.file().string());
    return true;
}

}  // namespace game
