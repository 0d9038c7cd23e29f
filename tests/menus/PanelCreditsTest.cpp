// The Credits page of the settings panel: its text, and the page in the real home screen worked
// by keys, the pad and presses.

#include "menus/PanelCredits.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileSystemPaths.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/PanelSetting.h"
#include "scene/BootedGame.h"

namespace game::testing {
namespace {

using engine::GameObject;

TEST(PanelCreditsText, SplitsBlocksOnBlankLinesAndSkipsComments) {
    struct Case {
        const char* text;
        std::vector<CreditBlock> blocks;
    };
    // A block's first line is its title and the remaining lines, joined by line breaks, its body,
    // which may be empty as for D. The last case mixes leading blanks, a line of spaces, Windows
    // line ends and doubled blank lines; its comment between C and d is skipped without ending the
    // block, so d is still C's body.
    const std::vector<Case> cases = {
        {"", {}},
        {"# only a comment\n", {}},
        {"A\nb\nc\n\nD\n", {{"A", "b\nc"}, {"D", ""}}},
        {"\n\n  \nA\r\nb\r\n\r\n\r\nC\r\n# note\nd", {{"A", "b"}, {"C", "d"}}},
    };
    for (const Case& c : cases) {
        const std::vector<CreditBlock> got = PanelCredits::Parse(c.text);
        // The sizes must agree before the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.blocks.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].title, c.blocks[i].title) << c.text;
            EXPECT_EQ(got[i].body, c.blocks[i].body) << c.text;
        }
    }
}

// Every library and font of THIRD-PARTY.md has its block on the page, so the two stay in step.
TEST(PanelCreditsText, NamesEveryLibraryOfTheThirdPartyNotice) {
    std::ifstream notice(engine::AssetDir().parent_path() / "THIRD-PARTY.md");
    ASSERT_TRUE(notice) << "THIRD-PARTY.md beside the assets";
    std::ifstream credits(engine::AssetDir() / "Credits.txt");
    ASSERT_TRUE(credits);
    std::stringstream text;
    text << credits.rdbuf();
    std::set<std::string> titles;
    // The text goes through the page's own parser, so the names compared are the titles the page
    // would get.
    for (const CreditBlock& b : PanelCredits::Parse(text.str())) titles.insert(b.title);
    EXPECT_TRUE(titles.count("Eggstorm"));
    int libraries = 0;
    for (std::string line; std::getline(notice, line);) {
        // Only second-level headings count. "### Notes" is passed over because its third character
        // is not a space.
        if (line.rfind("## ", 0) != 0) continue;
        ++libraries;
        // The heading without its "## " must equal a block title exactly, version number included.
        // The check runs one way: extra blocks on the page are allowed.
        EXPECT_TRUE(titles.count(line.substr(3))) << line.substr(3) << " is not on the Credits page";
    }
    // Guards against an empty pass: if the notice changed its heading style, the loop would find
    // nothing to compare and report no error.
    EXPECT_GE(libraries, 10);
}

class PanelCreditsTest : public BootedGame {
  protected:
    GameObject* Settings() { return On("HomeManager", "PanelSetting"); }
    GameObject* Credits() { return On("HomeManager", "PanelCredits"); }
    // Looked up afresh on each call; the page object must exist, as nothing here checks for null.
    engine::ScrollView& Scroll() { return *Credits()->FindDeep("View")->GetComponent<engine::ScrollView>(); }
    void OpenSettings() {
        Tap(On("HomeManager", "BtnSettings"));
        ASSERT_TRUE(Settings()->activeInHierarchy());
    }
    // Keeps a key down for a stretch of time, which scrolling needs, since the distance depends on
    // how long it is held. The last frame lets the release take effect before the next key.
    void Hold(engine::Key k, float seconds) {
        engine::Input::Get(w)->FeedKey(k, true);
        app.RunFor(seconds);
        engine::Input::Get(w)->FeedKey(k, false);
        app.RunFrames(1);
    }
};

TEST_F(PanelCreditsTest, TheButtonOpensThePageWithTheLibrariesAndBackReturnsToTheSettings) {
    OpenSettings();
    ASSERT_FALSE(Credits()->activeInHierarchy());
    Tap(On("HomeManager", "BtnCredits"));
    ASSERT_TRUE(Credits()->activeInHierarchy());
    std::vector<engine::Text*> texts;
    Credits()->GetComponentsInChildren(texts);
    // The lookup is by whole text, so a title is found only when it stands in a Text of its own
    // and not inside a longer one.
    std::set<std::string> shown;
    for (engine::Text* t : texts) shown.insert(t->text());
    for (const char* title : {"Eggstorm", "Box2D 2.4.1", "SQLite 3.40.1"})
        EXPECT_TRUE(shown.count(title)) << title;
    Tap(On("HomeManager", "BtnBack"));
    EXPECT_FALSE(Credits()->activeInHierarchy());
    EXPECT_TRUE(Settings()->activeInHierarchy());
}

TEST_F(PanelCreditsTest, KeysAndThePadOpenScrollAndCloseIt) {
    OpenSettings();
    Key(engine::Key::C);
    app.RunFor(0.25f);
    ASSERT_TRUE(Credits()->activeInHierarchy());
    // The resting position on opening serves as the reference for the rest of the test; y grows as
    // the page scrolls towards its end.
    const float top = Scroll().contentPosition().y;
    Hold(engine::Key::Down, 0.5f);
    const float down = Scroll().contentPosition().y;
    EXPECT_GT(down, top + 200) << "Down scrolls towards the end";
    Hold(engine::Key::Up, 0.2f);
    EXPECT_LT(Scroll().contentPosition().y, down);
    // Two seconds up outlast the half second down, so the content reaches its limit with Up still
    // held and must not run past the starting position.
    Hold(engine::Key::Up, 2);
    EXPECT_NEAR(Scroll().contentPosition().y, top, 0.5f) << "and stops at the top";
    Key(engine::Key::Escape);  // back to the settings, which stay open
    app.RunFor(0.25f);
    EXPECT_FALSE(Credits()->activeInHierarchy());
    ASSERT_TRUE(Settings()->activeInHierarchy());

    // The pad: Y opens it, B (Escape) goes back; reopened it starts at the top.
    engine::Input::Get(w)->FeedPad(engine::Key::PadY, true);
    app.RunFrames(1);
    engine::Input::Get(w)->FeedPad(engine::Key::PadY, false);
    app.RunFor(0.25f);
    ASSERT_TRUE(Credits()->activeInHierarchy());
    EXPECT_NEAR(Scroll().contentPosition().y, top, 0.5f);
    engine::Input::Get(w)->FeedPad(engine::Key::PadB, true);
    app.RunFrames(1);
    engine::Input::Get(w)->FeedPad(engine::Key::PadB, false);
    app.RunFor(0.25f);
    EXPECT_FALSE(Credits()->activeInHierarchy());
    EXPECT_TRUE(Settings()->activeInHierarchy());
    // Back closes one layer at a time: the first press left the settings open, and this one closes
    // them.
    Key(engine::Key::Escape);
    app.RunFor(0.25f);
    EXPECT_FALSE(Settings()->activeInHierarchy());
}

}  // namespace
}  // namespace game::testing
