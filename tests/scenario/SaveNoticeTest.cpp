// A save that cannot be written: the game shows the progress it holds and says on the home
// screen that this run will not be saved, and why; trouble that begins during play is told on
// the display and on the continue offer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/TempDir.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "scenario/ScenarioPlayer.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace app {
namespace {

// Both tests build a headless game over a chosen store and read the text of its TxtNotice objects.
// The first writes a SQLite save by hand, once with a schema number the game accepts and once with
// a higher one, and reads the home screen. The second puts a TroubledStore in place of the game's
// store before the game is built, then sets and clears its reason during play and follows the
// notice from the display to the continue offer.
TEST(SaveNotice, TheHomeScreenSaysWhyProgressIsNotSavedAndShowsIt) {
    struct Case {
        const char* name;
        int schema;
        const char* line;
    };
    const Case cases[] = {
        {"writable", 1, ""},
        {"newer game's save", 2,
         "Progress will not be saved this time: the save comes from a newer version of the game."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::filesystem::path file = dir / "save.db";
        sqlite3* db = nullptr;
        // Made through SQLite directly, so that the test can choose user_version itself.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('coin', 549), ('max', 10); PRAGMA application_id = 1162299219;"
            "PRAGMA user_version = " +
            std::to_string(c.schema);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before InstallServices opens the same file.
        sqlite3_close(db);

        engine::World w{2};
        Options o;
        o.headless = true;
        o.save = file.string();
        std::string refusal;
        ASSERT_TRUE(InstallServices(w, o, refusal));
        BuildGame(w, o);
        for (int i = 0; i < 10; ++i) w.Step(1.f / 60.f);
        ASSERT_EQ(game::Session::Of(w).scene, game::Scene::HOME);
        const engine::GameObject* notice = w.Find("HomeManager")->FindChild("TxtNotice");
        ASSERT_NE(notice, nullptr);
        // In the writable case the text object must exist as well, only with nothing in it.
        EXPECT_EQ(notice->GetComponent<engine::Text>()->text(), c.line);
        // Expected in both cases: a save that cannot be written is still read.
        EXPECT_EQ(game::GameManager::Instance(w).coin, 549);
        EXPECT_EQ(game::ReadKey(w, game::keys::Max), 10);
    }
}

// The game's store, whose writes stop reaching the disk when the test says so.
class TroubledStore final : public engine::KeyValueStore {
  public:
    // Empty while writes are kept. NotSavingReason returns a view into this string, so such a view
    // must not be held across a change of it.
    std::string reason;

    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t def) const override { return inner_->GetInt(key, def); }
    // Writes still go to the inner store while a reason is set, so play goes on with the right
    // values and only the notice changes.
    void SetInt(std::string_view key, int32_t value) override { inner_->SetInt(key, value); }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
    std::string_view NotSavingReason() const override { return reason; }

  private:
    std::unique_ptr<engine::KeyValueStore> inner_ = std::make_unique<engine::MemoryKeyValueStore>();
};

TEST(SaveNotice, TroubleBeginningDuringPlayIsToldOnTheDisplayAndTheContinueOffer) {
    engine::World w{3};
    Options o;
    o.headless = true;
    o.ads = "fail";  // no interstitial over the game-over panel
    std::string refusal;
    ASSERT_TRUE(InstallServices(w, o, refusal));
    // The test keeps a share of the store so that it can change the reason after the world has
    // taken it.
    auto store = std::make_shared<TroubledStore>();
    w.SetService<engine::KeyValueStore>(store);
    BuildGame(w, o);
    ScenarioPlayer play{w};
    ASSERT_TRUE(play.Until([&] { return game::Session::Of(w).scene == game::Scene::HOME; }, 5));
    play.Frames(2);
    // A level that failed to load is the menus' to tell: play leaves it for them.
    game::GameManager::Instance(w).notice = "Level 9 could not be loaded.";

    play.Tap("BtnEndless");
    auto* ship = game::PlayerController::In(w);
    ASSERT_NE(ship, nullptr);
    // Waits until the ship is no longer safe, so that the OnHit below can cost it.
    ASSERT_TRUE(play.Until(
        [&] { return game::Session::Of(w).state == game::StateGame::PLAY && !ship->isSafe(); }, 30));
    const auto line = [&](const char* where) {
        const engine::GameObject* screen = w.Find(where);
        // A screen or text that is not there gives "(no notice)", so it cannot pass for an empty
        // line.
        const engine::GameObject* o = screen ? screen->FindDeep("TxtNotice") : nullptr;
        return o ? o->GetComponent<engine::Text>()->text() : std::string("(no notice)");
    };
    EXPECT_EQ(line("Hud"), "");
    // The empty line on the display must not have used up the menus' notice.
    EXPECT_EQ(game::GameManager::Instance(w).notice, "Level 9 could not be loaded.");

    store->reason = "the disk is full";
    const std::string told = "Progress will not be saved this time: the disk is full.";
    EXPECT_TRUE(play.Until([&] { return line("Hud") == told; }, 2)) << line("Hud");

    ship->OnHit();
    auto* session = game::GamePlayManager::In(w);
    // The panel handle may still be empty, so it is tested before use.
    ASSERT_TRUE(
        play.Until([&] { return session->panelGameOver && session->panelGameOver->activeInHierarchy(); }, 5));
    play.Tap("BtnContinue");
    EXPECT_EQ(line("PanelMoreLive"), told);

    // Writes reach the disk again: the line goes.
    store->reason.clear();
    EXPECT_TRUE(play.Until([&] { return line("PanelMoreLive").empty(); }, 2)) << line("PanelMoreLive");
}

}  // namespace
}  // namespace app
