// eggstorm --watch, headless: an edited map restarts its wave in place (the level when an earlier
// wave changed); a file that does not read is shown and logged and the game plays on with the
// last good version.

#include "app/LiveReload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TempDir.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Text.h"
#include "frontends/headless/HeadlessApp.h"
#include "level/Campaign.h"
#include "level/LevelLoader.h"
#include "level/LevelState.h"
#include "menus/ItemShop.h"
#include "menus/PanelShop.h"
#include "menus/SelectLevelManager.h"
#include "scene/SoundBank.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Three waves of chickens too tough to shoot down in the test's time.
constexpr const char* kMap =
    "tile=one\n[0,9999,0,0,0,1,1]\n;\ntile=two\n[0,9999,0,0,0,1,1]\n;\ntile=three\n[0,9999,0,0,0,1,1]\n";

// The game's assets with their own map, campaign, shot patterns and config files to edit.
class LiveReloadTest : public ::testing::Test {
  protected:
    testing_support::TempDir assets;
    // A level pack to play (--levels), set before SetUp; none: the game's campaign.
    std::string levels;
    engine::HeadlessApp game;
    engine::World& w = game.world();

    void SetUp() override {
        const fs::path real = engine::AssetDir();
        fs::create_directory_symlink(real / "sprites", assets / "sprites");
        for (const char* part : {"paths", "shots", "config"})
            fs::copy(real / part, assets / part, fs::copy_options::recursive);
        fs::copy(real / "Tut.txt", assets / "Tut.txt");
        assets.Write("campaign.json", R"({"levels": [{"map": "Maps/Map1", "point": [-1.72, 1.7]}]})");
        assets.Write("Maps/Map1.txt", kMap);
        setenv("EGGSTORM_ASSETS", assets.path().c_str(), 1);

        static const game::SoundBank bank = game::BuildSoundBank();
        w.SetService<engine::KeyValueStore>(std::make_shared<engine::MemoryKeyValueStore>());
        w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
        w.SetService(std::make_shared<game::SoundBank>(bank));
        Options o;
        o.levels = levels;
        o.level = 1;
        o.wave = 2;
        o.watch = true;
        o.invincible = true;
        BuildGame(w, o);
        ASSERT_TRUE(game.RunUntil([this] { return Playing() && Level().currentWave == 2; }, 30));
    }
    void TearDown() override { unsetenv("EGGSTORM_ASSETS"); }

    const game::LevelState& Level() { return game::LevelState::Of(std::as_const(w)); }
    bool Playing() { return game::Session::Of(std::as_const(w)).state == game::StateGame::PLAY; }
    LiveReload& Watch() { return *w.Find("LiveReload")->GetComponent<LiveReload>(); }
    // The on-screen list of problems, empty when it is not shown.
    std::string Shown() {
        engine::GameObject* o = w.Find("LiveReloadProblems");
        return o && o->activeInHierarchy() ? o->GetComponent<engine::Text>()->text() : "";
    }
    // A second of play after a change: the watch looks four times.
    void Edit(const fs::path& file, const std::string& text) {
        assets.Write(file, text);
        game.RunFor(1.f);
    }
};

TEST_F(LiveReloadTest, AnEditedWaveRestartsInPlaceABrokenFileKeepsTheLastGoodOne) {
    std::string edited = kMap;
    edited.replace(edited.find("tile=two"), 8, "tile=two edited");
    Edit("Maps/Map1.txt", edited);
    EXPECT_EQ(Watch().reloads(), 1);
    EXPECT_EQ(Level().currentWave, 2) << "the wave restarts in place";
    EXPECT_EQ(Level().infoMap.TextWave, "two edited");
    EXPECT_TRUE(Playing());

    // Half written: the row stops short. Shown and logged; the edited wave plays on.
    engine::LogCapture log;
    const std::string half = edited.substr(0, edited.find("[0,9999,0,0,0,1,1]\n;\ntile=three") + 8);
    Edit("Maps/Map1.txt", half);
    EXPECT_EQ(Watch().reloads(), 1);
    const std::string where = (assets / "Maps/Map1.txt").string() + ":5: ";
    ASSERT_EQ(Watch().problems().size(), 1u);
    EXPECT_EQ(Watch().problems()[0].rfind(where, 0), 0u) << Watch().problems()[0];
    EXPECT_TRUE(log.Contains(where)) << "in the log";
    EXPECT_EQ(Shown().rfind(where, 0), 0u) << "on screen: " << Shown();
    EXPECT_EQ(Level().infoMap.TextWave, "two edited");
    EXPECT_TRUE(Playing());
    // A level started meanwhile plays the last good text, not the broken file.
    game::LevelState::Of(w).firstWave = 2;
    game::GamePlayManager::In(w)->Loader()->Init();
    EXPECT_FALSE(Level().mapFailed);
    EXPECT_EQ(Level().infoMap.TextWave, "two edited");

    // Mended, with a change to wave 1 before the current one: the level starts again.
    std::string earlier = edited;
    earlier.replace(earlier.find("tile=one"), 8, "tile=one again");
    Edit("Maps/Map1.txt", earlier);
    EXPECT_EQ(Watch().reloads(), 2);
    EXPECT_EQ(Level().currentWave, 1);
    EXPECT_EQ(Level().infoMap.TextWave, "one again");
    EXPECT_TRUE(Watch().problems().empty());
    EXPECT_EQ(Shown(), "");
}

TEST_F(LiveReloadTest, EachWatchedKindOfFileReloadsOrNamesItsProblem) {
    struct Case {
        const char* file;
        const char* bad;
        const char* line;  // ":N: " after the file name
    };
    const Case cases[] = {
        {"shots/Boss1Rest.json", "{\"steps\": [", ":1: "},
        {"config/bosses.json", "{", ":1: "},
        {"config/game.json", "{\n\"Health\": ,\n}", ":2: "},
        {"paths/PathS.json", "{\"name\": \"PathS\",\n\"points\": [[0, 0]", ":2: "},
    };
    int reloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = assets / c.file;
        const std::string good = testing_support::ReadAll(file);
        Edit(c.file, c.bad);
        ASSERT_EQ(Watch().problems().size(), 1u);
        EXPECT_EQ(Watch().problems()[0].rfind(file.string() + c.line, 0), 0u) << Watch().problems()[0];
        EXPECT_EQ(Watch().reloads(), reloads) << "nothing reloads";
        EXPECT_TRUE(Playing());
        Edit(c.file, good + "\n");
        EXPECT_TRUE(Watch().problems().empty());
        EXPECT_EQ(Watch().reloads(), ++reloads);
        EXPECT_EQ(Level().currentWave, 2);
        EXPECT_TRUE(Playing());
    }
}

// The tuning read again reaches the prices of the pre-level shop built with the scene, and the log
// says when each part of it applies.
TEST_F(LiveReloadTest, TheTuningReachesTheShopPricesAndTheLogSaysWhenEachPartApplies) {
    engine::LogCapture log;
    std::string config = testing_support::ReadAll(assets / "config/game.json");
    config.replace(config.find("\"Rocket\": 100"), 13, "\"Rocket\": 77");
    Edit("config/game.json", config);
    EXPECT_EQ(Watch().reloads(), 1);
    EXPECT_TRUE(log.Contains("the pre-level shop's prices when it next opens")) << "the log says when";
    EXPECT_TRUE(log.Contains("the starting hearts, rockets and mana when a level next starts"));

    auto& gm = game::GameManager::Instance(w);
    gm.ChangeState(game::Scene::SELECTLEVEL);
    game.RunFrames(1);
    game::PanelShop& shop = *gm.selectLevelManager->GetComponent<game::SelectLevelManager>()->panelShop;
    shop.gameObject().SetActive(true);
    game.RunFrames(1);
    const auto rocket = std::find_if(shop.items.begin(), shop.items.end(),
                                     [](const auto& h) { return h->type == game::TypeBonus::Rocket; });
    ASSERT_NE(rocket, shop.items.end());
    EXPECT_EQ((*rocket)->price, 77);
    EXPECT_EQ((*rocket)->txtCoin->text(), "77") << "and the price shown";
}

// The campaign list read again: more levels are taken as they are; a list whose level played now
// names another map starts the level again with it; a list that does not read, or lost the level
// played, is named and the last good one stays.
TEST_F(LiveReloadTest, TheCampaignListReloadsAndItsProblemsAreNamed) {
    assets.Write("Maps/Map2.txt", "tile=other\n[0,9999,0,0,0,1,1]\n;\ntile=other two\n[0,9999,0,0,0,1,1]\n");
    Edit("campaign.json", R"({"levels": [{"map": "Maps/Map1"}, {"map": "Maps/Map2"}]})");
    EXPECT_EQ(game::Campaign::Of(w).LevelCount(), 2);
    EXPECT_EQ(Watch().reloads(), 0) << "level 1 plays the same map: nothing restarts";
    EXPECT_EQ(Level().currentWave, 2);

    Edit("campaign.json", R"({"levels": [{"map": "Maps/Map2"}, {"map": "Maps/Map1"}]})");
    EXPECT_EQ(Watch().reloads(), 1);
    EXPECT_EQ(Level().currentWave, 1) << "another map: the level from its start";
    EXPECT_EQ(Level().infoMap.TextWave, "other");
    // The new map is the one watched now.
    Edit("Maps/Map2.txt", "tile=other again\n[0,9999,0,0,0,1,1]\n;\ntile=other two\n[0,9999,0,0,0,1,1]\n");
    EXPECT_EQ(Level().infoMap.TextWave, "other again");

    struct Case {
        const char* text;
        const char* problem;  // after "FILE:"
    };
    const Case cases[] = {
        {"{\"levels\": [\n{\"map\": }]}", "2: not JSON"},
        {R"({"levels": []})", "1: level 1 (played) is no longer in it (0 levels)"},
        {R"({"levels": [{"map": "Maps/Map9"}]})", "1: level 1 (played): no map file Maps/Map9.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Edit("campaign.json", c.text);
        ASSERT_EQ(Watch().problems().size(), 1u);
        const std::string want = (assets / "campaign.json").string() + ":" + c.problem;
        EXPECT_EQ(Watch().problems()[0].rfind(want, 0), 0u) << Watch().problems()[0];
        EXPECT_EQ(game::Campaign::Of(w).MapOf(1), "Maps/Map2") << "the last good list stays";
        EXPECT_TRUE(Playing());
    }
    Edit("campaign.json", R"({"levels": [{"map": "Maps/Map2"}]})");
    EXPECT_TRUE(Watch().problems().empty());
}

// A pack played with --levels: its own campaign.json is watched, read as a pack.
class LiveReloadPackTest : public LiveReloadTest {
  protected:
    testing_support::TempDir packs;
    void SetUp() override {
        packs.Write("mine/campaign.json", R"({"levels": [{"map": "Maps/Map1"}]})");
        packs.Write("mine/Maps/Map1.txt", kMap);
        packs.Write("mine/Maps/Map2.txt", "tile=second\n[0,9999,0,0,0,1,1]\n");
        levels = (packs / "mine").string();
        LiveReloadTest::SetUp();
    }
    void EditPack(const std::string& file, const std::string& text) {
        packs.Write("mine/" + file, text);
        game.RunFor(1.f);
    }
};

TEST_F(LiveReloadPackTest, ThePacksCampaignListIsWatched) {
    ASSERT_EQ(game::Campaign::Of(w).packId, "mine");
    EditPack("campaign.json", R"({"levels": [{"map": "Maps/Map2"}]})");
    EXPECT_EQ(Watch().reloads(), 1);
    EXPECT_EQ(Level().infoMap.TextWave, "second");
    EXPECT_EQ(game::Campaign::Of(w).packId, "mine") << "still the pack, with its keys";

    // A list naming a map the pack does not have: the pack's reason, and the level plays on.
    EditPack("campaign.json", R"({"levels": [{"map": "Maps/Map3"}]})");
    ASSERT_EQ(Watch().problems().size(), 1u);
    EXPECT_NE(Watch().problems()[0].find("campaign.json:1: level 1: no map file Maps/Map3.txt"),
              std::string::npos)
        << Watch().problems()[0];
    EXPECT_EQ(game::Campaign::Of(w).MapOf(1), "Maps/Map2");
    EXPECT_TRUE(Playing());
}

}  // namespace
}  // namespace app
