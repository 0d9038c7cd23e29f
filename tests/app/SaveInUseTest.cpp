// A second copy of the game on a save that a first one holds: refused with a clear sentence,
// nothing installed, nothing written.

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/TempDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace app {
namespace {

using testing_support::ReadAll;

// Holds a save open in one store while InstallServices is asked for the same file, headless and
// windowed. Each attempt gets a new World, so a service left by one cannot hide in the next. The
// second test has no holder: there the lock itself cannot be opened.
TEST(SaveInUse, ASecondCopyOfTheGameIsRefusedAndChangesNothing) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "save.db";
    engine::SqliteKeyValueStore first(file);
    first.SetInt("coin", 549);
    first.SetInt("max", 10);
    // Read after both writes and before any second start, so a difference at the end can only come
    // from the refused starts.
    const std::string before = ReadAll(file);

    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless);
        Options o;
        o.headless = headless;
        o.save = file.string();
        engine::World w(1);
        std::string refusal;
        EXPECT_FALSE(InstallServices(w, o, refusal));
        EXPECT_NE(refusal.find("in use by another Eggstorm"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
        EXPECT_EQ(w.GetService<engine::KeyValueStore>(), nullptr);
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini"));
    first.SetInt("coin", 600);  // the first copy goes on saving
    EXPECT_TRUE(first.persistent());
}

TEST(SaveInUse, ASaveWhoseLockCannotBeOpenedIsRefused) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "save.db";
    // The link points at a target that does not exist, so the lock's name is taken but there is no
    // file behind it to open.
    std::filesystem::create_symlink(dir / "gone", dir / "save.db.lock");
    Options o;
    o.headless = true;
    o.save = file.string();
    engine::World w(1);
    std::string refusal;
    EXPECT_FALSE(InstallServices(w, o, refusal));
    EXPECT_NE(refusal.find("the save " + file.string() + " cannot open its lock file"), std::string::npos)
        << refusal;
    EXPECT_EQ(w.GetService<engine::KeyValueStore>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Creating a file through a dangling link would make its target, so this shows the link was
    // not followed.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

}  // namespace
}  // namespace app
