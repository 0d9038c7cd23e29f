/*
 * Checks that the SQLite store keeps a player's progress through reopening, kills, failed commits,
 * damaged files and a second copy of the game. The store reads the file into a cache when it opens
 * and commits each set by itself, unless a group is open. The helpers therefore look at the file
 * from outside: RawSql and RawValue use connections of their own, ReadAll compares bytes, and
 * child processes stand for a second game, a crash or a user without write rights. Outcomes fall
 * into three kinds: saving normally, setting a bad file aside and starting fresh, or running in
 * memory with a reason given.
 */
#include "engine/storage/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TempDir.h"

namespace engine {
namespace {

using testing_support::ReadAll;

// Runs SQL on a file directly, bypassing the store.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied and the connection closed before the check, since a failing ASSERT_EQ
    // returns at once and would leave the file open.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The value on disk now, read by a connection of its own; nothing when absent.
std::optional<int64_t> RawValue(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> out;
    // Read-only, so looking at a file that isn't there doesn't create it. A failure to open or
    // prepare gives nothing as well, just like an absent key.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        // Finalizing comes before closing, as sqlite3_close refuses while a statement is left.
        // Both calls accept a null pointer, so the failure paths end here too.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::filesystem::path WithWal(std::filesystem::path p) {
    // Appends to the file name itself, giving save.db-wal; the / operator would make it a folder
    // entry instead.
    p += "-wal";
    return p;
}

std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // Finding the text at position 0 means the name begins with it, which leaves out save.db
        // and the files SQLite keeps beside it.
        if (e.path().filename().string().find("save.db.corrupt-") == 0) out.push_back(e.path());
    }
    return out;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir_;
    // Declared after dir_, whose path it is built from.
    std::filesystem::path file_ = dir_ / "save.db";
};

TEST_F(SqliteStoreTest, SetsSurviveReopen) {
    {
        SqliteKeyValueStore store(file_);
        ASSERT_TRUE(store.persistent());
        store.SetInt("coin", 1250);
        store.SetInt("max", 4);
        store.SetInt("max", 5);
        store.SetInt("RemoveAds", 1);
        // Deletions have to reach the disk as well, or the key would be back on reopening.
        store.DeleteKey("RemoveAds");
    }
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.persistent());
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("coin"), 1250);
    EXPECT_EQ(again.GetInt("max"), 5);
    EXPECT_FALSE(again.HasKey("RemoveAds"));
}

TEST_F(SqliteStoreTest, EachSetIsOnDiskBeforeTheStoreCloses) {
    SqliteKeyValueStore store(file_);
    store.SetInt("coin", 42);
    // Another connection sees the committed value while the store is still open.
    EXPECT_EQ(RawValue(file_, "coin"), 42);
}

TEST_F(SqliteStoreTest, ReadsComeFromTheCacheLoadedAtOpen) {
    SqliteKeyValueStore store(file_);
    store.SetInt("sound", 0);
    RawSql(file_, "UPDATE kv SET value = 1 WHERE key = 'sound'");
    // The cache wins over the file: a change made from outside is not seen while the store is
    // open.
    EXPECT_EQ(store.GetInt("sound"), 0);
}

TEST_F(SqliteStoreTest, KeysAreStoredVerbatimNotAsSql) {
    // The length 10 keeps the null byte inside the key: 3 letters, the null and 6 more. Without it
    // the string would end at "nul", the very key checked as absent further down.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE kv; --",       "it's",   "\"quoted\"", "semi;colon", "percent%_",
        std::string("nul\0inside", 10), "ünïcode"};
    {
        SqliteKeyValueStore store(file_);
        // Values start at 1, so none equals the 0 that GetInt gives for a missing key.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 1);
        store.SetInt("coin", 9);
    }
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(again.GetInt(keys[i]), static_cast<int32_t>(i) + 1) << i;
    EXPECT_FALSE(again.HasKey("nul"));
    EXPECT_EQ(again.GetInt("coin"), 9);
}

// Two copies of the game on one save: the first finished a level, the second holds a stale
// cache. The second is refused before it reads or writes anything.
TEST_F(SqliteStoreTest, ASecondStoreOnTheFileIsRefusedAndTouchesNothing) {
    SqliteKeyValueStore a(file_);
    a.SetInt("coin", 549);
    a.SetInt("max", 10);
    // The write-ahead log is compared too, since a commit may lie there while save.db itself is
    // unchanged.
    const std::string before = ReadAll(file_), wal = ReadAll(WithWal(file_));
    {
        LogCapture capture;
        SqliteKeyValueStore b(file_);
        EXPECT_TRUE(b.inUse());
        EXPECT_FALSE(b.persistent());
        EXPECT_FALSE(b.HasKey("coin"));
        // These calls don't fail, but neither they nor the closing of b may leave a trace in the
        // two files.
        b.SetInt("coin", 576);
        b.SetInt("max", 8);
        b.DeleteKey("coin");
        EXPECT_TRUE(capture.Contains("in use by another Eggstorm"));
    }
    EXPECT_EQ(ReadAll(file_), before);
    EXPECT_EQ(ReadAll(WithWal(file_)), wal);
    // The first store still saves after the refused one has come and gone, and the 10 it wrote
    // earlier was not replaced by the stale 8.
    a.SetInt("coin", 600);
    EXPECT_EQ(RawValue(file_, "coin"), 600);
    EXPECT_EQ(RawValue(file_, "max"), 10);
}

TEST_F(SqliteStoreTest, AnotherProcessIsRefusedWhileTheFileIsOpenAndServedAfter) {
    // Answers 0 when the child could save, 1 when it ran in memory, 3 when it was refused and -1
    // when it died by a signal.
    auto childOpens = [&] {
        const pid_t child = fork();
        if (child == 0) {
            SqliteKeyValueStore store(file_);
            if (store.inUse()) _exit(3);
            store.SetInt("child", 1);
            // _exit skips destructors and exit handlers, so the child doesn't remove the temporary
            // folder it shares with the parent. The store isn't closed either: the value read back
            // below was committed by the set alone.
            _exit(store.persistent() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        SqliteKeyValueStore store(file_);
        store.SetInt("coin", 5);
        EXPECT_EQ(childOpens(), 3);
    }
    // The first store closed at the end of its block, which frees the file for the child.
    EXPECT_EQ(childOpens(), 0);
    SqliteKeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("coin"), 5);
    EXPECT_EQ(again.GetInt("child"), 1);
}

// A process killed inside a group of writes, after `sets` of its three sets: on reopen the
// group is there whole or not at all.
TEST_F(SqliteStoreTest, AGroupKilledBeforeItsCommitLeavesNothingOfIt) {
    for (int sets = 0; sets <= 3; ++sets) {
        for (bool commit : {false, true}) {
            SCOPED_TRACE(testing::Message() << sets << " sets, commit " << commit);
            std::filesystem::remove(file_);
            {
                // Closed at the end of this block, before the fork; were it still open, the child
                // would be refused the file.
                SqliteKeyValueStore store(file_);
                store.SetInt("high", 100);
                store.SetInt("coin", 50);
                store.SetInt("max", 3);
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SqliteKeyValueStore store(file_);
                store.BeginGroup();
                const char* keys[] = {"high", "coin", "max"};
                for (int i = 0; i < sets; ++i) store.SetInt(keys[i], 1000 + i);
                if (commit) store.EndGroup();
                // SIGKILL can't be caught and runs no destructors, so the group is neither
                // committed nor rolled back by the store. Reopening has to sort it out.
                kill(getpid(), SIGKILL);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // Makes sure the child got as far as its own kill and did not exit early for another
            // reason.
            ASSERT_TRUE(WIFSIGNALED(status));
            SqliteKeyValueStore again(file_);
            ASSERT_TRUE(again.persistent());
            // Uncommitted: all three as before; committed: every set the group made.
            EXPECT_EQ(again.GetInt("high"), commit && sets >= 1 ? 1000 : 100);
            // With 2 sets and a commit, high is 1000, coin is 1001 and max keeps its 3; without
            // the commit all keep 100, 50 and 3.
            EXPECT_EQ(again.GetInt("coin"), commit && sets >= 2 ? 1001 : 50);
            EXPECT_EQ(again.GetInt("max"), commit && sets >= 3 ? 1002 : 3);
        }
    }
}

TEST_F(SqliteStoreTest, NestedGroupsCommitWhenTheOutermostCloses) {
    SqliteKeyValueStore store(file_);
    {
        KeyValueWriteGroup outer(store);
        store.SetInt("coin", 1);
        {
            KeyValueWriteGroup inner(store);
            store.SetInt("max", 2);
        }
        // Closing the inner group commits nothing: a connection from outside sees no value yet,
        // while the store itself already answers from memory.
        EXPECT_FALSE(RawValue(file_, "max").has_value());
        EXPECT_EQ(store.GetInt("max"), 2);
    }
    EXPECT_EQ(RawValue(file_, "coin"), 1);
    EXPECT_EQ(RawValue(file_, "max"), 2);
    store.SetInt("coin", 3);  // back to one commit per set
    EXPECT_EQ(RawValue(file_, "coin"), 3);
}

// Each writes something into save.db that is not a valid store.
struct BadFile {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

void Garbage(const std::filesystem::path& file) {
    std::string bytes;
    // A fixed formula gives the same bytes on every run. They begin with 11 and 48, so the file
    // doesn't start with SQLite's header text.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    std::ofstream(file, std::ios::binary) << bytes;
}
void OtherProgramsDatabase(const std::filesystem::path& file) {
    // A sound SQLite database, but with neither the game's table nor its application_id.
    RawSql(file, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES (1, 'a')");
}
void WrongColumns(const std::filesystem::path& file) {
    // Carries the same application_id as the newer-version test below and a table of the right
    // name, so the columns alone have to give it away.
    RawSql(file, "CREATE TABLE kv (k TEXT, v REAL); PRAGMA application_id = 1162299219");
}
void HeaderThenGarbage(const std::filesystem::path& file) {
    // The length is passed because the header's 16th byte is a null, at which a plain C string
    // would stop. With 4080 more bytes the file is 4096 long.
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string(4080, '\x5a');
    std::ofstream(file, std::ios::binary) << bytes;
}
void DamagedPage(const std::filesystem::path& file) {
    { SqliteKeyValueStore create(file); }
    // Adds 2000 rows, key0 to key1999, enough to push the file past three blocks of 4096 bytes.
    RawSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
           "INSERT INTO kv SELECT 'key' || i, i FROM n");
    std::string bytes = ReadAll(file);
    // Guards the loop below, which writes up to byte 12287 and would run off the end of a shorter
    // file.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The first 4096 bytes stay whole, so the file still opens as a database and the damage shows
    // only once the pages behind are read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\xff';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SqliteStoreBadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

// Runs once per bad file. The file must be moved away with its bytes unchanged, both its old and
// new path must be in the log, and the game must go on with a store that saves.
TEST_P(SqliteStoreBadFileTest, IsSetAsideAndAFreshStoreStarts) {
    GetParam().make(file_);
    const std::string original = ReadAll(file_);

    LogCapture capture;
    std::filesystem::path aside;
    {
        SqliteKeyValueStore store(file_);
        EXPECT_TRUE(store.persistent());
        aside = store.setAsidePath();
        ASSERT_FALSE(aside.empty());
        // Exactly one copy, and it is the one the store reports.
        EXPECT_EQ(CorruptCopies(dir_.path()), std::vector<std::filesystem::path>{aside});
        EXPECT_EQ(ReadAll(aside), original);
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, file_.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, aside.string()));

        // The damaged file did hold key1, but a fresh store takes nothing over from the file it
        // replaced.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("coin", 77);
    }
    // Forgets the warnings so far, so that the second opening can be shown to log nothing: the
    // trouble is reported once, not on each start.
    capture.Clear();
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetInt("coin"), 77);
}

// The last argument puts the case's name into the test's name, where GoogleTest accepts letters,
// digits and underscores; the names must also differ from one another.
INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFileTest,
                         ::testing::Values(BadFile{"Garbage", Garbage},
                                           BadFile{"OtherProgramsDatabase", OtherProgramsDatabase},
                                           BadFile{"WrongColumns", WrongColumns},
                                           BadFile{"HeaderThenGarbage", HeaderThenGarbage},
                                           BadFile{"DamagedPage", DamagedPage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SetAsideNameCarriesTheTimeAndNeverOverwrites) {
    Garbage(file_);
    std::filesystem::path first;
    {
        SqliteKeyValueStore store(file_);
        first = store.setAsidePath();
    }
    Garbage(file_);  // a second bad file within the same second
    SqliteKeyValueStore store(file_);
    const std::filesystem::path second = store.setAsidePath();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(CorruptCopies(dir_.path()).size(), 2u);
    // What follows the fixed prefix must be digits alone. This is checked on the first name; the
    // second only has to differ from it.
    const std::string stamp = first.filename().string().substr(std::string("save.db.corrupt-").size());
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
}

TEST_F(SqliteStoreTest, StoreOfANewerVersionIsReadAndLeftAlone) {
    // The table is as the store expects, but user_version is 2, which it takes for a newer format.
    // Unlike a bad file, such a save is not moved aside: its values are read and its bytes left as
    // they are.
    RawSql(file_,
           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID;"
           "INSERT INTO kv VALUES ('coin', 5); PRAGMA application_id = 1162299219; PRAGMA user_version = 2");
    const std::string before = ReadAll(file_);
    LogCapture capture;
    {
        SqliteKeyValueStore store(file_);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "newer"));
        EXPECT_EQ(store.GetInt("coin"), 5) << "the progress is read";
        EXPECT_EQ(store.NotSavingReason(), "the save comes from a newer version of the game");
        store.SetInt("coin", 6);  // kept in memory only
        EXPECT_EQ(store.GetInt("coin"), 6);
    }
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
    EXPECT_EQ(ReadAll(file_), before);
}

// Runs `fn` in a child process without root's right to write anything (root ignores file
// modes) and returns what it printed.
std::string AsUnprivilegedChild(const std::function<std::string()>& fn) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group goes first, because a process that has given up root may no longer change it.
        // Without root at the start, neither call is made.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
        const std::string out = fn();
        // The result travels through the pipe, since an exit status holds just a small number. If
        // the child fails earlier the parent gets an empty string, which the tests' expectations
        // don't accept.
        if (write(fds[1], out.data(), out.size()) < 0) _exit(1);
        _exit(0);
    }
    // The parent must drop its own writing end, or the read loop would wait forever for an end of
    // file.
    close(fds[1]);
    std::string out;
    char buf[256];
    // Reads to the end before waiting for the child: one with more to say than the pipe holds
    // would block in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

// A save that can be read but not written: the progress shows, the reason is given, the file
// keeps its bytes.
TEST_F(SqliteStoreTest, AReadOnlySaveIsReadAndNotWritten) {
    struct Case {
        const char* name;
        std::filesystem::perms file, folder;
        const char* reason;
    };
    using P = std::filesystem::perms;
    const Case cases[] = {
        {"read-only file", P::owner_read | P::group_read | P::others_read, P::all,
         "the save file is read-only"},
        {"read-only folder", P::all,
         P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read | P::others_exec,
         "the save folder cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::filesystem::path file = dir / "save.db";
        {
            SqliteKeyValueStore store(file);
            store.SetInt("coin", 549);
            store.SetInt("max", 10);
        }
        // The folder and the lock file are opened to everyone and the folder's own mode comes
        // last, so in each case just one thing stands in the way: the save file or the folder, not
        // the lock.
        std::filesystem::permissions(dir.path(), P::all);
        std::filesystem::permissions(file, c.file);
        std::filesystem::permissions(dir / "save.db.lock", P::all);
        std::filesystem::permissions(dir.path(), c.folder);
        const std::string before = ReadAll(file);
        const std::string seen = AsUnprivilegedChild([&] {
            SqliteKeyValueStore store(file);
            store.SetInt("coin", 1);
            // In memory the new value, read back the one the next start finds.
            if (store.GetInt("coin") != 1 || store.ReadBack("coin") != 549)
                return std::string("read back wrong");
            // Expected as "10 0 " and the reason: the stored maximum could be read, and persistent
            // is false.
            return std::to_string(store.GetInt("max")) + " " + std::to_string(store.persistent()) + " " +
                   std::string(store.NotSavingReason());
        });
        // Gives the rights back, so that the file can be compared and the temporary folder
        // removed.
        std::filesystem::permissions(dir.path(), P::all);
        EXPECT_EQ(seen, std::string("10 0 ") + c.reason);
        EXPECT_EQ(ReadAll(file), before);
    }
}

// A lock file that cannot be opened as ours: the store refuses the save rather than run
// unguarded beside a second copy, and nothing is made through a planted link.
TEST_F(SqliteStoreTest, ALockThatCannotBeOpenedRefusesTheSave) {
    using P = std::filesystem::perms;
    const struct {
        const char* name;
        void (*plant)(const std::filesystem::path& dir);
        const char* says;
    } cases[] = {
        {"dangling link",
         [](const std::filesystem::path& d) {
             std::filesystem::create_symlink(d / "elsewhere", d / "save.db.lock");
         },
         "it is a symbolic link"},
        {"link to a file",
         [](const std::filesystem::path& d) {
             std::ofstream(d / "victim") << "x";
             std::filesystem::create_symlink(d / "victim", d / "save.db.lock");
         },
         "it is a symbolic link"},
        {"lock of another user, unreadable",
         [](const std::filesystem::path& d) {
             std::ofstream(d / "save.db.lock") << "";
             // No mode bits at all, so a child without root's rights can't open the lock, whoever
             // owns it.
             std::filesystem::permissions(d / "save.db.lock", P::none);
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        // Anyone may write in the folder, so when no save appears it is the lock that stopped it
        // and not the folder.
        std::filesystem::permissions(dir.path(), P::all);
        c.plant(dir.path());
        const std::filesystem::path file = dir / "save.db";
        const std::string seen = AsUnprivilegedChild([&] {
            // Two stores at once, as when two copies of the game run: both must report that they
            // don't save, rather than one slipping through. That is the "00 " at the start of the
            // answer.
            SqliteKeyValueStore first(file);
            SqliteKeyValueStore second(file);
            first.SetInt("high", 70);
            second.SetInt("high", 28);
            return std::to_string(first.persistent()) + std::to_string(second.persistent()) + " " +
                   first.lockRefused();
        });
        EXPECT_EQ(seen.substr(0, 3), "00 ") << seen;
        EXPECT_NE(seen.find(c.says), std::string::npos) << seen;
        EXPECT_FALSE(std::filesystem::exists(file)) << "the save is not made";
        // Opening the dangling link with the right to create would have made the file it points
        // to.
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "nothing made through the link";
        if (std::filesystem::exists(dir / "victim")) {
            EXPECT_EQ(ReadAll(dir / "victim"), "x");
        }
    }
}

// A save whose schema holds more than the game's table (a trigger that rewrites progress, a
// view, another table or index) is set aside before anything is written, so nothing in it ever
// runs: the progress stays as it was in the set-aside copy.
TEST_F(SqliteStoreTest, ASaveHoldingMoreThanTheGamesTableIsSetAside) {
    const struct {
        const char* name;
        const char* sql;
        const char* says;  // empty: accepted
    } cases[] = {
        {"nothing more", "", ""},
        {"trigger",
         "CREATE TRIGGER lower AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 0 WHERE key = 'high';"
         " UPDATE kv SET value = 1 WHERE key = 'max'; END;",
         "trigger lower"},
        {"view", "CREATE VIEW seen AS SELECT * FROM kv", "view seen"},
        {"table", "CREATE TABLE other (a)", "table other"},
        {"index", "CREATE INDEX byvalue ON kv (value)", "index byvalue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::filesystem::path file = dir / "save.db";
        {
            SqliteKeyValueStore store(file);
            store.SetInt("max", 3);
            store.SetInt("high", 58);
        }
        if (*c.sql) RawSql(file, c.sql);
        LogCapture capture;
        {
            SqliteKeyValueStore store(file);
            // An update of kv would set off the planted trigger, leaving high at 0 and max at 1.
            // The checks below look for 4 and 60 in the new file and the old 3 and 58 in the copy.
            store.SetInt("max", 4);
            store.SetInt("high", 60);
            // Holds for the accepted save and the rejected ones alike, because a fresh store takes
            // the place of the one set aside.
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.setAsidePath().empty(), *c.says == '\0');
            if (*c.says) {
                EXPECT_TRUE(capture.Contains(LogLevel::Warn, c.says));
                EXPECT_EQ(RawValue(store.setAsidePath(), "max"), 3) << "the trigger never ran";
                EXPECT_EQ(RawValue(store.setAsidePath(), "high"), 58);
            }
        }
        // What was written reads back as written.
        EXPECT_EQ(RawValue(file, "max"), 4);
        EXPECT_EQ(RawValue(file, "high"), 60);
    }
}

// A group whose commit fails (the file may grow no more): the log names the commit's own error,
// not the rollback that follows it, and the group's writes are all gone.
TEST_F(SqliteStoreTest, AFailedCommitLogsItsOwnError) {
    // The child creates the save itself and may be another user by then, so the folder must be
    // open to it.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    const std::string seen = AsUnprivilegedChild([&] {
        SqliteKeyValueStore store(file_);
        // Committed before the limit comes into force, so this value has to survive the failed
        // group.
        store.SetInt("coin", 5);
        LogCapture capture;
        // By default this signal ends the process when a file would pass its limit. Ignored, the
        // write returns an error instead, which the store can report. The limit stays inside the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);  // no file may grow now
        store.BeginGroup();
        // Two thousand keys of more than 100 characters come to over 200,000 bytes, which cannot
        // be stored without a file growing.
        for (int i = 0; i < 2000; ++i) store.SetInt("key" + std::to_string(i) + std::string(100, 'x'), i);
        store.EndGroup();
        std::string out;
        for (const std::string& line : capture.lines())
            if (line.find("cannot") != std::string::npos) out += line + "\n";
        return out;
    });
    EXPECT_NE(seen.find("cannot commit a group of writes: "), std::string::npos) << seen;
    EXPECT_EQ(seen.find("no transaction is active"), std::string::npos) << seen;
    // Opened by the parent once the child has ended, so this is what a next start of the game
    // would find.
    SqliteKeyValueStore after(file_);
    EXPECT_EQ(after.GetInt("coin"), 5);
    EXPECT_FALSE(after.HasKey("key0" + std::string(100, 'x'))) << "none of the group's writes";
}

TEST_F(SqliteStoreTest, UnopenablePathRunsInMemoryAndSaysSo) {
    std::filesystem::create_directories(file_);  // a folder where the file should be
    LogCapture capture;
    SqliteKeyValueStore store(file_);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.setAsidePath().empty());
    // The folder is neither moved aside nor replaced: it isn't a damaged save, just a path that
    // can't be used.
    EXPECT_TRUE(std::filesystem::is_directory(file_));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file_.string()));
    store.SetInt("coin", 3);
    EXPECT_EQ(store.GetInt("coin"), 3);
}

TEST_F(SqliteStoreTest, OutOfRangeValueIsIgnoredWithAWarning) {
    { SqliteKeyValueStore create(file_); }
    // 5000000000 fits SQLite's 64-bit integer but not the store's 32-bit value. Cut to 32 bits it
    // would read as 705032704, so the row is left out as if absent, while the row beside it still
    // loads.
    RawSql(file_, "INSERT INTO kv VALUES ('coin', 5000000000), ('max', 2)");
    LogCapture capture;
    SqliteKeyValueStore store(file_);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.HasKey("coin"));
    EXPECT_EQ(store.GetInt("max"), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "coin"));
}

TEST_F(SqliteStoreTest, MissingFolderIsCreated) {
    // Two levels are missing, so the whole chain of folders has to be made, not just the last one.
    const auto nested = dir_ / "a" / "b" / "save.db";
    {
        SqliteKeyValueStore store(nested);
        store.SetInt("coin", 1);
    }
    SqliteKeyValueStore again(nested);
    EXPECT_EQ(again.GetInt("coin"), 1);
}

}  // namespace
}  // namespace engine
