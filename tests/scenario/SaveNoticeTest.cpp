// A save that cannot be written: the game shows the progress it holds and says on the home
// screen that this run will not be saved, and why.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/TempDir.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace app {
namespace {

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
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('coin', 549), ('max', 10); PRAGMA application_id = 1162299219;"
            "PRAGMA user_version = " +
            std::to_string(c.schema);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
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
        EXPECT_EQ(notice->GetComponent<engine::Text>()->text(), c.line);
        EXPECT_EQ(game::GameManager::Instance(w).coin, 549);
        EXPECT_EQ(game::ReadKey(w, game::keys::Max), 10);
    }
}

}  // namespace
}  // namespace app
