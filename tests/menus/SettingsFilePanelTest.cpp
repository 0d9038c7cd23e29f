// The settings file through the real settings panel: read, changed there, written, read back.

#include <gtest/gtest.h>

#include "engine/core/TempDir.h"
#include "engine/services/SystemServices.h"
#include "engine/storage/SettingsFile.h"
#include "engine/ui/Image.h"
#include "scene/BootedGame.h"
#include "shell/Settings.h"

namespace game {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

// The inherited game is already running, so Tap and Key drive the real scenes, while w and store
// are its world and its save.
class SettingsFilePanelTest : public testing::BootedGame {};

TEST_F(SettingsFilePanelTest, ChangesInThePanelReachTheFileAndTheCommentsStay) {
    TempDir dir;
    const auto path = dir.Write("settings.ini",
                                "# kept by hand\n"
                                "reducedFlashing = 0\n"
                                "; quieter at night\n"
                                "soundVolume = 50\n");
    // The service is in place before the panel opens, so the panel works on this file. The check
    // on store below shows that the change did not go to the save.
    w.SetService(std::make_shared<engine::SettingsFile>(path));

    Tap(On("HomeManager", "BtnSettings"));
    engine::GameObject* panel = On("HomeManager", "PanelSetting");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    Key(engine::Key::F);  // reduced flashing on
    // The whole text is compared, so the comments, the order of lines and the untouched
    // soundVolume are covered as well. The settings object is still alive here, so the change must
    // be written when it is made, not at shutdown.
    EXPECT_EQ(ReadAll(path),
              "# kept by hand\n"
              "reducedFlashing = 1\n"
              "; quieter at night\n"
              "soundVolume = 50\n");
    EXPECT_FALSE(store->HasKey("reducedFlashing")) << "nothing of it in the save";

    // A second object reads the path anew, so these values come from the disk and not from the
    // registered service's memory.
    engine::SettingsFile back(path);
    EXPECT_EQ(ReadSetting(back, settings::ReducedFlashing), 1);
    EXPECT_EQ(ReadSetting(back, settings::SoundVolume), 50);
}

// A front end with a window to set, as the desktop's.
class WindowServices final : public engine::SystemServices {
  public:
    bool hasDisplayOptions() const override { return true; }
};

TEST_F(SettingsFilePanelTest, FullscreenAndVsyncShowWhereThereIsAWindowAndAreKept) {
    Tap(On("HomeManager", "BtnSettings"));
    EXPECT_FALSE(On("HomeManager", "Vsync")->activeSelf()) << "nothing to set headless";
    EXPECT_FALSE(On("HomeManager", "Fullscreen")->activeSelf());
    // The panel is closed so that the next opening has to decide again, now with the other
    // service, which rows to show.
    Tap(On("HomeManager", "BtnExit"));

    auto window = std::make_shared<WindowServices>();
    // Registered under the interface type, while window keeps the concrete object so that its
    // state can be asked for below.
    w.SetService<engine::SystemServices>(window);
    Tap(On("HomeManager", "BtnSettings"));
    engine::GameObject* vsync = On("HomeManager", "Vsync");
    engine::GameObject* full = On("HomeManager", "Fullscreen");
    ASSERT_TRUE(vsync->activeInHierarchy() && full->activeInHierarchy());
    // Vsync starts on, so one tap turns it off, whereas the same single tap leaves fullscreen on.
    EXPECT_EQ(vsync->FindChild("Check")->GetComponent<engine::Image>()->sprite(), "check_on");
    Tap(vsync->FindChild("Check"));
    Tap(full->FindChild("Check"));
    EXPECT_FALSE(window->vsync());
    EXPECT_TRUE(window->fullscreen());
    // The service's state and the saved setting are both checked, since a switch could change one
    // and miss the other.
    EXPECT_EQ(ReadSetting(w, settings::Vsync), 0);
    EXPECT_EQ(ReadSetting(w, settings::Fullscreen), 1);
    EXPECT_EQ(vsync->FindChild("Check")->GetComponent<engine::Image>()->sprite(), "check_off");
}

}  // namespace
}  // namespace game
