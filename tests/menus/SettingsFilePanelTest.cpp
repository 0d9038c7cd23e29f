// The settings file through the real settings panel: read, changed there, written, read back.

#include <gtest/gtest.h>

#include "engine/core/TempDir.h"
#include "engine/storage/SettingsFile.h"
#include "scene/BootedGame.h"
#include "shell/Settings.h"

namespace game {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

class SettingsFilePanelTest : public testing::BootedGame {};

TEST_F(SettingsFilePanelTest, ChangesInThePanelReachTheFileAndTheCommentsStay) {
    TempDir dir;
    const auto path = dir.Write("settings.ini",
                                "# kept by hand\n"
                                "reducedFlashing = 0\n"
                                "; quieter at night\n"
                                "soundVolume = 50\n");
    w.SetService(std::make_shared<engine::SettingsFile>(path));

    Tap(On("HomeManager", "BtnSettings"));
    engine::GameObject* panel = On("HomeManager", "PanelSetting");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    Key(engine::Key::F);  // reduced flashing on
    EXPECT_EQ(ReadAll(path),
              "# kept by hand\n"
              "reducedFlashing = 1\n"
              "; quieter at night\n"
              "soundVolume = 50\n");
    EXPECT_FALSE(store->HasKey("reducedFlashing")) << "nothing of it in the save";

    engine::SettingsFile back(path);
    EXPECT_EQ(ReadSetting(back, settings::ReducedFlashing), 1);
    EXPECT_EQ(ReadSetting(back, settings::SoundVolume), 50);
}

}  // namespace
}  // namespace game
