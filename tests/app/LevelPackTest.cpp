// Level packs: the guide's example pack (tests/levels/example) lints, checks and plays with its
// own progress keys; the level map's pack switch goes through the packs found, naming a broken
// one without playing it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../menus/LevelMapTestWorld.h"
#include "app/CommandLine.h"
#include "app/ContentLint.h"
#include "app/HeadlessRun.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/TempDir.h"
#include "engine/shots/ShotPatterns.h"
#include "engine/storage/KeyValueStore.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/LevelPacks.h"
#include "level/MapTools.h"
#include "scene/PackContent.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The example in the test tree itself. Tests that change a pack work on a copy of it, so the
// others still find it whole.
const fs::path kExample = fs::path(EGGSTORM_TEST_DIR) / "levels" / "example";

TEST(LevelPack, TheGuidesExampleLintsChecksAndPlaysWithItsOwnProgress) {
    std::ostringstream lint;
    // Only the maps folder is the pack's; the asset folder passed first is still the game's own.
    EXPECT_EQ(RunContentLint(engine::AssetDir(), (kExample / "Maps").string(), lint), 0) << lint.str();
    EXPECT_NE(lint.str().find("lint-maps: 2 map files, 0 problems, 0 warnings"), std::string::npos)
        << lint.str();
    for (const char* map : {"Map1.txt", "Map2.txt"}) {
        std::ostringstream out, err;
        const std::string file = (kExample / "Maps" / map).string();
        EXPECT_EQ(game::RunCheckMap(file, game::DefaultMapLintRules((engine::AssetDir() / "paths").string()),
                                    out, err),
                  0)
            << err.str();
    }

    engine::World w(1);
    Options o;
    // Autoplay and invincibility let the run reach its end with no player, and the fixed seed
    // makes it repeatable.
    o.headless = o.autoplay = o.seedGiven = o.invincible = true;
    o.seed = 1;
    o.level = 1;
    o.levels = kExample.string();
    std::string refusal;
    // Must come before the store is fetched: the next line dereferences the world's service
    // without a null check.
    ASSERT_TRUE(InstallServices(w, o, refusal)) << refusal;
    auto& store = *w.GetService<engine::KeyValueStore>();
    // Stored before the run so that a write to the wrong key would show: the run has to leave 2
    // under "example.max" and this 7 untouched.
    store.SetInt("max", 7);  // the shipped campaign's progress
    const RunReport r = RunHeadless(w, o);
    EXPECT_EQ(r.result, "complete") << ToJson(r);
    EXPECT_EQ(r.countWave, 2);
    // Level 1 was played and completed, which opens level 2.
    EXPECT_EQ(r.maxUnlocked, 2);
    EXPECT_EQ(store.GetInt("example.max", 0), 2);
    EXPECT_TRUE(store.HasKey("example.best1"));
    EXPECT_EQ(store.GetInt("max", 0), 7) << "the shipped campaign's keys are its own";
    EXPECT_FALSE(store.HasKey("best1"));
}

// Walks through packs that fail one step later each time, then through a table of single faults;
// each reason must name the file, and for list and map faults the line.
TEST(LevelPack, ABrokenPackSaysWhy) {
    testing_support::TempDir dir;
    dir.Write("gap/campaign.json", R"({"levels": [{"map": "Maps/Map1", "point": [0, 0]}]})");
    game::LevelPack p = game::ReadLevelPack(dir / "gap");
    EXPECT_FALSE(p.ok());
    EXPECT_NE(p.problem.find("campaign.json:1: level 1: no map file Maps/Map1.txt"), std::string::npos)
        << p.problem;
    dir.Write("gap/Maps/Map1.txt", "tile=a\n[0,1,0]\n");
    p = game::ReadLevelPack(dir / "gap");
    EXPECT_NE(p.problem.find("Map1.txt:2: "), std::string::npos) << p.problem;
    // The space in the folder's name is the fault looked for, and it is reported even though the
    // list holds no levels either.
    dir.Write("bad name/campaign.json", "{}");
    EXPECT_NE(game::ReadLevelPack(dir / "bad name").problem.find("letters, digits"), std::string::npos);

    struct Case {
        const char* list;  // the pack's campaign.json; nullptr: none
        const char* problem;
    };
    // The path in the second case leads to a map that was written above, so the refusal comes from
    // leaving the pack's folder and not from a missing file.
    const Case cases[] = {
        {nullptr, "campaign.json:1: no campaign list (the pack's folder needs its campaign.json)"},
        {R"({"levels": [{"map": "../gap/Maps/Map1"}]})",
         "campaign.json:1: level 1: \"map\": \"../gap/Maps/Map1\" must name a file inside the pack's folder"},
        {R"({"levels": [{"map": "Maps/Big"}]})",
         "Maps/Big.txt:1: 1048577 bytes; a map file holds at most 1048576"},
    };
    // 1024 * 1024 + 1 is 1048577 bytes, one more than a map file may hold. Writing it also creates
    // the pack's folder, which the case without a list needs.
    dir.Write("other/Maps/Big.txt", std::string(1024 * 1024 + 1, '#'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // Takes away the list of the case before, so that a null `list` really means none. On the
        // first pass there is nothing to remove, which is not an error.
        fs::remove(dir / "other" / "campaign.json");
        if (c.list) dir.Write("other/campaign.json", c.list);
        const std::string problem = game::ReadLevelPack(dir / "other").problem;
        // The reason must begin with the pack's full path, not just contain the text somewhere.
        EXPECT_EQ(problem.rfind((dir / "other").string() + "/" + c.problem, 0), 0u) << problem;
    }

    // A list that is a FIFO is no list, and reading the pack does not wait on it.
    fs::create_directories(dir / "fifo");
    // Nothing ever opens the writing end, so a reader that opened this in the ordinary blocking
    // way would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo" / "campaign.json").c_str(), 0600), 0);
    EXPECT_NE(game::ReadLevelPack(dir / "fifo").problem.find("campaign.json:1: no campaign list"),
              std::string::npos);
}

// A pack's own boss table, patterns and maps are checked before it is offered: each fault is the
// pack's reason, naming its file.
TEST(LevelPack, APacksOwnContentIsCheckedBeforeItIsOffered) {
    // A null `problem` marks content that must be accepted.
    struct Case {
        const char* file;
        const char* text;
        const char* problem;  // in the reason, after the pack's folder
    };
    const std::string boss = testing_support::ReadAll(kExample / "bosses.json");
    std::string otherPattern = boss;
    // 13 is the length of "ExampleRest" with its two quotes. Were the name gone from the example,
    // find would give npos and replace would throw, so a stale edit cannot pass unnoticed.
    otherPattern.replace(otherPattern.find("\"ExampleRest\""), 13, "\"Nowhere\"");
    std::string gamePattern = boss;
    gamePattern.replace(gamePattern.find("\"ExampleRest\""), 13, "\"Boss1Rest\"");
    std::string twoBosses = testing_support::ReadAll(kExample / "Maps" / "Map2.txt");
    // Boss numbers count from 0 and the example's table holds a single boss, so 1 points past its
    // end.
    twoBosses.replace(twoBosses.find("boss=0"), 6, "boss=1");
    // The cases borrow the characters of the strings above, which therefore have to outlive the
    // table and stay unchanged.
    const Case cases[] = {
        {"bosses.json", "{", "/bosses.json: file: not valid JSON"},
        {"bosses.json", otherPattern.c_str(),
         "/bosses.json: bosses[0].rest.pattern: no pattern Nowhere.json in "},
        {"bosses.json", gamePattern.c_str(), nullptr},  // the game's own patterns play too
        {"shots/ExampleRest.json", "{\"steps\": [", "/shots/ExampleRest.json: "},
        {"Maps/Map2.txt", twoBosses.c_str(), "/Maps/Map2.txt:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        testing_support::TempDir dir;
        // A fresh copy for each case, so one fault cannot hide or cause another.
        fs::copy(kExample, dir / "pack", fs::copy_options::recursive);
        dir.Write(fs::path("pack") / c.file, c.text);
        // The plain read accepts every one of these faults, even the map with a wrong boss number;
        // it takes ReadCheckedLevelPack to find them. This line shows that the failure below comes
        // from the added checks.
        EXPECT_TRUE(game::ReadLevelPack(dir / "pack").ok()) << "the list and the maps read";
        const game::LevelPack p = game::ReadCheckedLevelPack(dir / "pack");
        if (!c.problem) {
            EXPECT_TRUE(p.ok()) << p.problem;
            continue;
        }
        EXPECT_FALSE(p.ok());
        EXPECT_EQ(p.problem.rfind((dir / "pack").string() + c.problem, 0), 0u) << p.problem;
    }
    // The guide's example itself is offered.
    EXPECT_TRUE(game::ReadCheckedLevelPack(kExample).ok()) << game::ReadCheckedLevelPack(kExample).problem;
}

// The game booted with two packs in the data folder: the example and a broken one.
class PackSwitch : public game::testing::LevelMapTestWorld {
  protected:
    testing_support::TempDir data;
    // The order matters: the packs are copied and XDG_DATA_HOME is set before InstallLevelPacks
    // looks for them, and that happens before the base class sets up the game.
    void SetUp() override {
        fs::create_directories(data / "eggstorm" / "levels");
        fs::copy(kExample, data / "eggstorm" / "levels" / "example", fs::copy_options::recursive);
        data.Write("eggstorm/levels/broken/campaign.json", "{");
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        InstallLevelPacks(w, Options{});
        LevelMapTestWorld::SetUp();
    }
    // The variable belongs to the whole process, so it is removed before another test can see this
    // folder.
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    // Asks the map for its button on each call, since a switch builds the map again and a pointer
    // kept from before could be stale. Needs a map that has the switch.
    std::string Label() {
        engine::GameObject* t = map().btnPack->gameObject().FindChild("Text");
        return t->GetComponent<engine::Text>()->text();
    }
};

// The switch goes round in a ring: campaign, broken, example, campaign. After each tap the label,
// the level count and the pack in play are compared, since the label can move on while the pack in
// play does not.
TEST_F(PackSwitch, TheHeaderSwitchGoesThroughThePacksAndBack) {
    store->SetInt("max", 7);
    OpenMap();
    ASSERT_TRUE(map().btnPack);
    EXPECT_EQ(Label(), "CAMPAIGN");
    EXPECT_EQ(map().LevelCount(), 30);

    Frames(1);
    Tap(*map().btnPack);  // the broken pack, by name: shown with its reason, not played
    EXPECT_EQ(Label(), "BROKEN (BROKEN)");
    EXPECT_EQ(map().LevelCount(), 30);
    // An empty id stands for the game's own campaign, which stays in play while the broken pack is
    // shown.
    EXPECT_EQ(game::Campaign::Of(w).packId, "");
    EXPECT_TRUE(Shown(map()));
    const std::string notice = map().gameObject().FindDeep("TxtNotice")->GetComponent<engine::Text>()->text();
    EXPECT_NE(notice.find("This pack cannot be played: "), std::string::npos) << notice;
    EXPECT_NE(notice.find("broken/campaign.json:1: not JSON"), std::string::npos) << notice;

    Tap(*map().btnPack);  // the example: the map is built for its two levels and its progress
    EXPECT_EQ(Label(), "EXAMPLE");
    EXPECT_EQ(map().LevelCount(), 2);
    EXPECT_EQ(game::Campaign::Of(w).packId, "example");
    const auto& bosses = game::GamePlayManager::In(w)->Loader()->arrBoss;
    // Stops before bosses[0] is read from an empty table.
    ASSERT_EQ(bosses.size(), 1u) << "the pack's own boss table";
    EXPECT_EQ(bosses[0].name(), "ExampleBoss");
    EXPECT_NE(engine::ShotPatterns::Of(w).Find("ExampleRest"), nullptr) << "and its patterns";
    EXPECT_TRUE(Level(1).interactable());
    // The store holds no "example.max" yet, so just the first level is open; had the campaign's 7
    // been read, level 2 would be open too.
    EXPECT_FALSE(Level(2).interactable()) << "the pack's own \"example.max\", not the campaign's 7";
    Tap(Level(1));
    EXPECT_EQ(store->GetInt("example.level", 0), 1);
    EXPECT_TRUE(Shown(shop()));
    EXPECT_EQ(shop().txtLevelTitle->text(), "FIRST FLIGHT") << "the pack's own title of its level 1";

    // The tap on level 1 led to the shop, so the level map has to be brought back before its
    // switch can be tapped.
    gm().ChangeState(game::Scene::SELECTLEVEL);
    Frames(1);
    Tap(*map().btnPack);  // after the last pack, the campaign again
    EXPECT_EQ(Label(), "CAMPAIGN");
    EXPECT_EQ(map().LevelCount(), 30);
    EXPECT_TRUE(Level(7).interactable());
    Tap(Level(7));
    EXPECT_EQ(shop().txtTitle->text(), "LEVEL 7");
    EXPECT_EQ(shop().txtLevelTitle->text(), "SHIELD BEARERS") << "assets/campaign.json's title";
    // The loader's table is swapped back along with the campaign; one boss here would mean the
    // pack's table had stayed.
    EXPECT_EQ(game::GamePlayManager::In(w)->Loader()->arrBoss.size(), 6u) << "the game's bosses again";
}

TEST_F(PackSwitch, TheKeysReachTheSwitchAndPressIt) {
    OpenMap();
    // At most 40 presses, so a switch the focus never reaches fails the check below instead of
    // looping forever.
    for (int i = 0; i < 40 && map().keys->focused() != map().btnPack.get(); ++i) PressKey(engine::Key::Tab);
    ASSERT_EQ(map().keys->focused(), map().btnPack.get());
    PressKey(engine::Key::Enter);
    EXPECT_EQ(Label(), "BROKEN (BROKEN)");
    PressKey(engine::Key::Enter);
    EXPECT_EQ(Label(), "EXAMPLE");
    EXPECT_EQ(map().LevelCount(), 2);
    // Both sides are read after the rebuild, so this compares the focus with the new button, not
    // with the one that was pressed.
    EXPECT_EQ(map().keys->focused(), map().btnPack.get()) << "the rebuilt map keeps the focus on the switch";
    PressKey(engine::Key::Enter);
    EXPECT_EQ(Label(), "CAMPAIGN");
}

// A pack stored in the data folder while the game runs (the browser page does it): the game reads
// its packs again, and the level map on screen gets its switch.
class PackReload : public game::testing::LevelMapTestWorld {
  protected:
    testing_support::TempDir data;
    void SetUp() override {
        // Set before the game is set up, while the folder is still empty, so the game starts with
        // no packs.
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        LevelMapTestWorld::SetUp();
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    fs::path Packs() { return data / "eggstorm" / "levels"; }
};

TEST_F(PackReload, APackStoredWhileTheMapIsShownGetsTheSwitch) {
    OpenMap();
    EXPECT_FALSE(map().btnPack) << "no pack yet: the title, no switch";
    // The reload answers with a JSON list as text; a data folder without a levels folder gives an
    // empty list, not an error.
    EXPECT_EQ(ReloadLevelPacks(w), "[]");

    fs::create_directories(Packs());
    fs::copy(kExample, Packs() / "example", fs::copy_options::recursive);
    // This pack lists a map it does not bring. It must still appear in the answer, with its
    // reason, rather than be dropped.
    data.Write("eggstorm/levels/late/campaign.json", R"({"levels": [{"map": "Maps/Map1"}]})");
    const auto list = nlohmann::json::parse(ReloadLevelPacks(w));
    ASSERT_EQ(list.size(), 2u) << list.dump();
    EXPECT_EQ(list[0]["id"], "example");
    EXPECT_EQ(list[0]["title"], "Example");
    EXPECT_EQ(list[0]["levels"], 2);
    EXPECT_EQ(list[0]["problem"], "");
    EXPECT_NE(list[1]["problem"].get<std::string>().find("no map file Maps/Map1.txt"), std::string::npos)
        << list.dump();
    // Nothing but the reload has happened since the map was opened, so the reload itself must have
    // added the switch.
    ASSERT_TRUE(map().btnPack);
    EXPECT_TRUE(Shown(map())) << "the map built again stays on screen";
    EXPECT_EQ(map().LevelCount(), 30);

    Frames(1);
    // One tap is enough here, as the example is first in the list.
    Tap(*map().btnPack);
    EXPECT_EQ(game::Campaign::Of(w).packId, "example");
    // The pack in play, stored again broken: the version read before stays in play.
    data.Write("eggstorm/levels/example/Maps/Map2.txt", "tile=a\n[0,1,0]\n");
    // The row written above has three numbers and cannot be read. Two levels and the same id show
    // that the earlier version was kept and the game did not fall back to the campaign.
    ReloadLevelPacks(w);
    EXPECT_EQ(game::Campaign::Of(w).packId, "example");
    EXPECT_EQ(map().LevelCount(), 2);
    EXPECT_TRUE(Shown(map()));
    // Mended, with a third level: read again and played.
    fs::copy_file(kExample / "Maps" / "Map2.txt", Packs() / "example" / "Maps" / "Map2.txt",
                  fs::copy_options::overwrite_existing);
    // The third level is a copy of the first map under a new name, which is enough to change the
    // level count.
    fs::copy_file(kExample / "Maps" / "Map1.txt", Packs() / "example" / "Maps" / "Map3.txt");
    data.Write("eggstorm/levels/example/campaign.json",
               R"({"levels": [{"map": "Maps/Map1"}, {"map": "Maps/Map2"}, {"map": "Maps/Map3"}]})");
    // No tap follows: the reload alone must bring the pack in play from two levels to three, under
    // the same id.
    ReloadLevelPacks(w);
    EXPECT_EQ(map().LevelCount(), 3);
    EXPECT_EQ(game::Campaign::Of(w).packId, "example");
}

}  // namespace
}  // namespace app
