/*
 * Runs StartSettingsFile against a settings file and a key-value save, then reads the file back
 * through ReadSetting and CheckSettings. The first start moves the settings out of the save into a
 * new file and leaves progress such as coins behind. Once the file exists, or when it has no path,
 * the call returns false and the save keeps its values. Values that cannot be used are reported
 * with their line and replaced by the default.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include "engine/core/TempDir.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "shell/SavedKeys.h"

namespace game {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

TEST(SettingsTest, TheFirstStartMovesAnOlderSavesSettingsOverAndKeepsTheProgress) {
    TempDir dir;
    engine::MemoryKeyValueStore save;
    for (auto [key, value] : {std::pair{"musicVolume", 30},
                              {"soundVolume", 0},
                              {"reducedFlashing", 1},
                              {"fullscreen", 1},
                              {"windowW", 400},
                              {"windowH", 700},
                              {"coin", 1234},
                              {"max", 9}})
        save.SetInt(key, value);
    engine::SettingsFile file(dir / "settings.ini");
    EXPECT_TRUE(StartSettingsFile(file, save));

    // A second object on the same path shows what reached the disk, not what the first one holds
    // in memory.
    engine::SettingsFile read(dir / "settings.ini");
    EXPECT_TRUE(read.problems().empty());
    EXPECT_TRUE(CheckSettings(read).empty());
    EXPECT_EQ(ReadSetting(read, settings::MusicVolume), 30);
    EXPECT_EQ(ReadSetting(read, settings::SoundVolume), 0);
    EXPECT_EQ(ReadSetting(read, settings::ReducedFlashing), 1);
    EXPECT_EQ(ReadSetting(read, settings::Fullscreen), 1);
    // The window size changes its names on the way: windowW and windowH in the save become
    // windowWidth and windowHeight.
    EXPECT_EQ(read.GetInt("windowWidth"), 400);
    EXPECT_EQ(read.GetInt("windowHeight"), 700);
    // The save had no value for these two, so the file gives their defaults.
    EXPECT_EQ(ReadSetting(read, settings::Vsync), 1);
    EXPECT_EQ(ReadSetting(read, settings::DeadZone), 25);
    for (const char* gone :
         {"musicVolume", "soundVolume", "reducedFlashing", "fullscreen", "windowW", "windowH"})
        EXPECT_FALSE(save.HasKey(gone)) << gone;
    EXPECT_EQ(save.GetInt("coin"), 1234);
    EXPECT_EQ(save.GetInt("max"), 9);
    EXPECT_NE(ReadAll(dir / "settings.ini").find("# musicVolume: music and sound volume in percent"),
              std::string::npos)
        << "a new file explains its keys";

    // Once there, the file is the player's: a later start moves nothing and adds nothing.
    save.SetInt("musicVolume", 77);
    // The save now says 77 and the file 30. The unchanged text shows that the file wins, and the
    // 77 stays in the save unread.
    engine::SettingsFile later(dir / "settings.ini");
    const std::string before = later.Text();
    EXPECT_FALSE(StartSettingsFile(later, save));
    EXPECT_EQ(later.Text(), before);
    EXPECT_EQ(save.GetInt("musicVolume"), 77);
}

TEST(SettingsTest, ANewFileOnACleanMachineHoldsTheDefaultsAndNoWindowSize) {
    TempDir dir;
    engine::MemoryKeyValueStore save;
    engine::SettingsFile file(dir / "settings.ini");
    EXPECT_FALSE(StartSettingsFile(file, save));
    engine::SettingsFile read(dir / "settings.ini");
    for (const Setting& s : settings::All) {
        SCOPED_TRACE(std::string(s.name));
        // A default below the lowest allowed value means "not set": the key is left out of the
        // file, yet ReadSetting still gives that default.
        EXPECT_EQ(read.HasKey(s.name), s.defaultValue >= s.lowest);
        EXPECT_EQ(ReadSetting(read, s), s.defaultValue);
    }
}

TEST(SettingsTest, ASettingsFileHeldInMemoryNeverTakesTheSavesValues) {
    engine::MemoryKeyValueStore save;
    save.SetInt("musicVolume", 30);
    engine::SettingsFile memory;
    EXPECT_FALSE(StartSettingsFile(memory, save));
    EXPECT_EQ(save.GetInt("musicVolume"), 30);
}

TEST(SettingsTest, AValueOutOfRangeOrNotANumberIsReportedWithItsLineAndTheDefaultUsed) {
    engine::SettingsFile file;
    file.Parse("# volumes\nmusicVolume = loud\nsoundVolume = 150\nvsync = 0\n", "settings.ini");
    const std::vector<std::string> problems = CheckSettings(file);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "settings.ini:2: musicVolume = loud: not a whole number from 0 to 100; 100 is used");
    EXPECT_EQ(problems[1],
              "settings.ini:3: soundVolume = 150: not a whole number from 0 to 100; 100 is used");
    EXPECT_EQ(ReadSetting(file, settings::MusicVolume), 100);
    EXPECT_EQ(ReadSetting(file, settings::SoundVolume), 100);
    EXPECT_EQ(ReadSetting(file, settings::Vsync), 0);
}

}  // namespace
}  // namespace game
