// The game opening a save of an older version: its settings move to settings.ini beside the
// save, once, and the progress stays.

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/TempDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SettingsFile.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace app {
namespace {

// Writes settings and progress into one save, starts the game's services on it, then checks both
// places twice: through the installed services, and again from the files on disk. The blocks
// matter, because each ends the life of one holder of the save before the next opens it.
TEST(SettingsFileStart, AnOlderSavesSettingsMoveBesideItOnceAndTheProgressStays) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "save.db";
    {
        engine::SqliteKeyValueStore old(file);
        old.SetInt("coin", 549);
        old.SetInt("musicVolume", 35);
        old.SetInt("windowW", 500);
        old.SetInt("windowH", 880);
    }
    Options o;
    o.headless = true;
    o.save = file.string();
    // The settings path comes from the save's folder and is absolute.
    EXPECT_EQ(SettingsFileFor(o), std::filesystem::absolute(dir / "settings.ini"));
    {
        engine::World w(1);
        std::string refusal;
        ASSERT_TRUE(InstallServices(w, o, refusal)) << refusal;
        const auto* settings = w.GetService<engine::SettingsFile>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetInt("musicVolume"), 35);
        // The move also renames: windowW, 500 in the save, is read back as windowWidth.
        EXPECT_EQ(settings->GetInt("windowWidth"), 500);
        const auto* save = w.GetService<engine::KeyValueStore>();
        EXPECT_FALSE(save->HasKey("musicVolume"));
        EXPECT_FALSE(save->HasKey("windowW"));
        EXPECT_EQ(save->GetInt("coin"), 549);
    }
    // Opened anew from disk, so the values must have been written and not just kept in the
    // service's memory.
    engine::SettingsFile written(dir / "settings.ini");
    EXPECT_EQ(written.GetInt("musicVolume"), 35);
    EXPECT_EQ(written.GetInt("windowHeight"), 880);
    EXPECT_EQ(engine::SqliteKeyValueStore(file).GetInt("coin"), 549);
}

}  // namespace
}  // namespace app
