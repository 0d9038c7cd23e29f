// The controls page through the real scene: rebinding, a refused clash, Esc, restore defaults.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "menus/PanelControls.h"
#include "scene/BootedGame.h"
#include "shell/KeyBindings.h"
#include "shell/Settings.h"

namespace game {
namespace {

// Drives the page by taps and keys in the booted home screen, and reads results from the labels on
// show, the settings and the input state.
class PanelControlsTest : public testing::BootedGame {
  protected:
    // The page is reached through the settings panel, which stays open beneath it; the tests rely
    // on that when they close the page. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void OpenControls() {
        Tap(On("HomeManager", "BtnSettings"));
        Tap(On("HomeManager", "BtnControls"));
        ASSERT_TRUE(On("HomeManager", "PanelControls")->activeInHierarchy());
    }
    // Gives the button inside the row, which is both what a tap must hit and the parent of the
    // label that Shown reads.
    engine::GameObject* Row(const char* name) { return On("HomeManager", name)->FindChild("BtnKey"); }
    std::string Shown(const char* row) {
        return std::string(Row(row)->FindChild("Text")->GetComponent<engine::Text>()->text());
    }
    std::string Message() {
        return std::string(On("HomeManager", "TxtMessage")->GetComponent<engine::Text>()->text());
    }
    engine::Input& input() { return *engine::Input::Get(w); }
};

TEST_F(PanelControlsTest, ARowTakesTheNextKeyWhichThenMovesTheShipAsItsOwnKeyWould) {
    OpenControls();
    EXPECT_EQ(Shown("KeyLeft"), "LEFT");
    Tap(Row("KeyLeft"));
    EXPECT_EQ(Shown("KeyLeft"), "PRESS A KEY");
    Key(engine::Key::J);
    EXPECT_EQ(Shown("KeyLeft"), "J");
    // The binding is stored as the key's name, the same form that KeyMapOf reads back from a
    // settings file.
    EXPECT_EQ(SettingsOf(w).GetString("keyLeft"), "J");
    EXPECT_EQ(Message(), "");

    // FeedBoundKey passes the key through the player's bindings, so J arrives as Left and the game
    // code goes on asking for Left alone.
    input().FeedBoundKey(engine::Key::J, true);
    app.RunFrames(1);
    EXPECT_TRUE(input().GetKey(engine::Key::Left)) << "J is fed, and recorded, as the game's Left";
    // J goes up before the arrow goes down, so that the next check rests on the arrow.
    input().FeedBoundKey(engine::Key::J, false);
    input().FeedBoundKey(engine::Key::Left, true);
    app.RunFrames(1);
    EXPECT_TRUE(input().GetKey(engine::Key::Left)) << "the arrow keeps working";
    input().FeedBoundKey(engine::Key::Left, false);
    app.RunFrames(1);
}

TEST_F(PanelControlsTest, AKeyAnotherActionUsesIsRefusedEscCancelsAndDefaultsComeBack) {
    OpenControls();
    Tap(Row("KeyRocket"));
    Key(engine::Key::D);  // the second key of MOVE RIGHT
    EXPECT_EQ(Message(), "D IS TAKEN BY MOVE RIGHT");
    EXPECT_EQ(Shown("KeyRocket"), "SPACE");
    // A refusal writes nothing: the row falls back to its old label and the setting stays absent,
    // not filled with the default.
    EXPECT_FALSE(SettingsOf(w).HasKey("keyRocket"));

    Tap(Row("KeyUp"));
    Key(engine::Key::Escape);
    EXPECT_EQ(Shown("KeyUp"), "UP");
    EXPECT_TRUE(On("HomeManager", "PanelControls")->activeInHierarchy()) << "Esc cancels the row only";
    EXPECT_TRUE(On("HomeManager", "PanelSetting")->activeInHierarchy());

    // Pause sits on Escape at first. Moving it to P sets up a clash with a key that is taken only
    // by the player's own choice, so the check must look at current bindings and not just the
    // defaults.
    Tap(Row("KeyPause"));
    Key(engine::Key::P);
    EXPECT_EQ(Shown("KeyPause"), "P");
    Tap(Row("KeyUp"));
    Key(engine::Key::P);
    EXPECT_EQ(Message(), "P IS TAKEN BY PAUSE / BACK");
    Tap(On("HomeManager", "BtnRestore"));
    EXPECT_EQ(Shown("KeyPause"), "ESCAPE");
    // Restoring writes the default name over the stored P. The stored name is "Escape", while the
    // label shows it in capitals.
    EXPECT_EQ(SettingsOf(w).GetString("keyPause"), "Escape");
    // The live key map must follow the restore too: P now arrives as plain P and no longer as
    // Escape.
    input().FeedBoundKey(engine::Key::P, true);
    app.RunFrames(1);
    EXPECT_FALSE(input().GetKey(engine::Key::Escape));
    EXPECT_TRUE(input().GetKey(engine::Key::P));
    input().FeedBoundKey(engine::Key::P, false);

    Key(engine::Key::Escape);  // no row waits: the page closes, the settings stay
    app.RunFor(0.25f);
    EXPECT_FALSE(On("HomeManager", "PanelControls")->activeInHierarchy());
    EXPECT_TRUE(On("HomeManager", "PanelSetting")->activeInHierarchy());
}

// A pad or the keyboard alone: Tab down to a row, Enter, the new key; the key that answers does
// not also move the focus; pad B closes the page.
TEST_F(PanelControlsTest, KeysAloneReachARowRebindItAndClose) {
    OpenControls();
    auto* keys = On("HomeManager", "PanelControls")->GetComponent<engine::FocusNavigator>();
    ASSERT_NE(keys, nullptr);
    app.RunFrames(2);
    // The first Tab only brings up the focus ring; the second one moves it on to the MOVE RIGHT
    // row.
    Key(engine::Key::Tab);  // the ring shows on the first row
    const engine::GameObject* first = keys->focusedObject();
    ASSERT_NE(first, nullptr);
    Key(engine::Key::Tab);
    const engine::GameObject* second = keys->focusedObject();
    ASSERT_NE(second, first);
    Key(engine::Key::Enter);
    EXPECT_EQ(Shown("KeyRight"), "PRESS A KEY");
    Key(engine::Key::Down);  // an arrow is a key like any other here
    EXPECT_EQ(Message(), "DOWN IS TAKEN BY MOVE DOWN");
    EXPECT_EQ(keys->focusedObject(), second) << "the answer is not a move of the focus";
    // The refusal ended the row's wait, so Enter has to arm it again before L is taken as an
    // answer.
    Key(engine::Key::Enter);
    Key(engine::Key::L);
    EXPECT_EQ(Shown("KeyRight"), "L");
    Key(engine::Key::PadB);
    app.RunFor(0.25f);
    EXPECT_FALSE(On("HomeManager", "PanelControls")->activeInHierarchy());
    EXPECT_TRUE(On("HomeManager", "PanelSetting")->activeInHierarchy());
}

TEST(KeyBindingsTest, TheFilesNamesMakeTheKeyMapAndUnknownNamesKeepTheOwnKey) {
    engine::SettingsFile file;
    file.Parse("keyLeft = j\nkeyRight = Nope\nkeyRocket = Pad A\n", "settings.ini");
    // The map is indexed by the pressed key and gives the key the game sees. "j" matches J despite
    // its case, and the Left entry still leads to Left, so a binding adds a key without taking
    // away the original.
    const auto map = KeyMapOf(file);
    EXPECT_EQ(map[static_cast<size_t>(engine::Key::J)], engine::Key::Left);
    EXPECT_EQ(map[static_cast<size_t>(engine::Key::Left)], engine::Key::Left);
    // The indexes follow the order of bindings::All, with MOVE RIGHT at 1 and the rocket at 4;
    // reordering that table means changing them here.
    EXPECT_EQ(BoundKey(file, bindings::All[1]), engine::Key::Right) << "a name no key has";
    EXPECT_EQ(BoundKey(file, bindings::All[4]), engine::Key::Space) << "a controller button is not a key";
}

}  // namespace
}  // namespace game
