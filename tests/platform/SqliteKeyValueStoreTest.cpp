/*
 * Checks the key-value store kept in an SQLite file: what it writes must outlast it and be visible
 * to other connections and processes. Tests usually write through one store, then open another on
 * the same path, so that the values come from disk and not from a cache. RawSql and the bad-file
 * makers prepare or change the file behind the store's back. An unusable file has three outcomes,
 * told apart by persistent() and setAsidePath(): a bad one is set aside and replaced, while a
 * newer or unopenable one is left in place and the store runs in memory.
 */
#include "platform/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/TempDir.h"

namespace engine {
namespace {

using testing_support::ReadAll;

// Runs SQL on a file directly, bypassing the store.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text is copied before SQLite's buffer is freed, and the check on rc waits until the
    // handle is closed, because a failed ASSERT leaves the function at once. It leaves only this
    // function: the calling test goes on.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // A find result of 0 means the name starts with this prefix; what follows it differs from
        // copy to copy.
        if (e.path().filename().string().find("save.db.corrupt-") == 0) out.push_back(e.path());
    }
    return out;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir_;
    // Built from dir_, so it has to be declared after it.
    std::filesystem::path file_ = dir_ / "save.db";
};

TEST_F(SqliteStoreTest, SetsSurviveReopen) {
    {
        SqliteKeyValueStore store(file_);
        ASSERT_TRUE(store.persistent());
        store.SetInt("coin", 1250);
        store.SetInt("max", 4);
        // Setting a key again must replace its value, and a key set and then deleted must not come
        // back on reopening.
        store.SetInt("max", 5);
        store.SetInt("RemoveAds", 1);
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
    SqliteKeyValueStore reader(file_);
    EXPECT_EQ(reader.GetInt("coin"), 42);
}

TEST_F(SqliteStoreTest, ReadsComeFromTheCacheLoadedAtOpen) {
    SqliteKeyValueStore store(file_);
    store.SetInt("sound", 0);
    // Changes the row past the store, which goes on answering 0. A store therefore does not notice
    // what others write after it has opened.
    RawSql(file_, "UPDATE kv SET value = 1 WHERE key = 'sound'");
    EXPECT_EQ(store.GetInt("sound"), 0);
}

TEST_F(SqliteStoreTest, KeysAreStoredVerbatimNotAsSql) {
    // Each of these would break or alter a statement pasted together from text, or test how bytes
    // are kept. The key with a zero byte is given its length of 10, as the literal would otherwise
    // end after three characters.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE kv; --",       "it's",   "\"quoted\"", "semi;colon", "percent%_",
        std::string("nul\0inside", 10), "ünïcode"};
    {
        SqliteKeyValueStore store(file_);
        // Values start at 1 so that no key expects 0, which a missing key could be mistaken for.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 1);
        store.SetInt("coin", 9);
    }
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(again.GetInt(keys[i]), static_cast<int32_t>(i) + 1) << i;
    // A key cut off at its zero byte would have been stored under this name.
    EXPECT_FALSE(again.HasKey("nul"));
    EXPECT_EQ(again.GetInt("coin"), 9);
}

TEST_F(SqliteStoreTest, TwoStoresOnOneFileBothLand) {
    {
        SqliteKeyValueStore a(file_);
        SqliteKeyValueStore b(file_);
        // Each store has its own cache, loaded while the file was empty, so a set may write only
        // its own key. If the last set of a wrote its whole cache, the old coin = 1 and the
        // deleted level would return.
        a.SetInt("coin", 1);
        b.SetInt("max", 3);
        a.SetInt("level", 2);
        b.SetInt("coin", 7);  // last set of a key wins
        b.DeleteKey("level");
        a.SetInt("high", 900);
    }
    LogCapture capture;
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetInt("coin"), 7);
    EXPECT_EQ(again.GetInt("max"), 3);
    EXPECT_FALSE(again.HasKey("level"));
    EXPECT_EQ(again.GetInt("high"), 900);
}

TEST_F(SqliteStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kSets = 60;
    { SqliteKeyValueStore create(file_); }
    // The file is created and closed before the fork: neither process has to set it up, and no
    // open SQLite connection is carried into the child, which SQLite does not allow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteKeyValueStore store(file_);
        for (int i = 0; i < kSets; ++i) store.SetInt("child" + std::to_string(i), i);
        // _exit ends the child without running destructors or the rest of the test program, which
        // would otherwise report twice. The exit code tells the parent whether the child's store
        // was still writing to disk.
        _exit(store.persistent() ? 0 : 1);
    }
    {
        SqliteKeyValueStore store(file_);
        for (int i = 0; i < kSets; ++i) store.SetInt("parent" + std::to_string(i), i);
    }
    int status = 0;
    // The child must have finished before the file is read, or its last keys could be missing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    LogCapture capture;
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_TRUE(capture.lines().empty());
    for (int i = 0; i < kSets; ++i) {
        // The default of -1 tells a lost key from the first one, whose value really is 0.
        EXPECT_EQ(again.GetInt("child" + std::to_string(i), -1), i);
        EXPECT_EQ(again.GetInt("parent" + std::to_string(i), -1), i);
    }
}

// Each writes something into save.db that is not a valid store.
struct BadFile {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

void Garbage(const std::filesystem::path& file) {
    std::string bytes;
    // Gives the same bytes in each run, starting 11, 48, 85, which is not how an SQLite file
    // begins.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    std::ofstream(file, std::ios::binary) << bytes;
}
void OtherProgramsDatabase(const std::filesystem::path& file) {
    // A sound SQLite database, but without the kv table, so being readable is not enough to be
    // accepted.
    RawSql(file, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES (1, 'a')");
}
void WrongColumns(const std::filesystem::path& file) {
    // Carries the same application id as the newer store further down, so that only the columns
    // are wrong.
    RawSql(file, "CREATE TABLE kv (k TEXT, v REAL); PRAGMA application_id = 1162299219");
}
void HeaderThenGarbage(const std::filesystem::path& file) {
    // The length of 16 keeps the zero byte that ends the header text. With 4080 filler bytes the
    // file comes to 4096.
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string(4080, '\x5a');
    std::ofstream(file, std::ios::binary) << bytes;
}
void DamagedPage(const std::filesystem::path& file) {
    { SqliteKeyValueStore create(file); }
    // Begins as a real store and gets 2000 rows, key0 to key1999, so that the table takes up more
    // than three blocks of 4096 bytes.
    RawSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
           "INSERT INTO kv SELECT 'key' || i, i FROM n");
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287, the second and third blocks. The first, with the file
    // header, stays whole, so the damage shows only when the content is read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\xff';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SqliteStoreBadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteStoreBadFileTest, IsSetAsideAndAFreshStoreStarts) {
    GetParam().make(file_);
    // Read before the store touches the file, to show later that the copy set aside is the same
    // byte for byte.
    const std::string original = ReadAll(file_);

    LogCapture capture;
    std::filesystem::path aside;
    {
        SqliteKeyValueStore store(file_);
        EXPECT_TRUE(store.persistent());
        aside = store.setAsidePath();
        ASSERT_FALSE(aside.empty());
        // Exactly one copy exists, and it is the one the store reports.
        EXPECT_EQ(CorruptCopies(dir_.path()), std::vector<std::filesystem::path>{aside});
        EXPECT_EQ(ReadAll(aside), original);
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, file_.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, aside.string()));

        // One of the rows that DamagedPage inserts: nothing is carried over from the bad file into
        // the fresh one.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("coin", 77);
    }
    // Cleared so that only the second opening counts: the fresh file must be accepted without a
    // word.
    capture.Clear();
    SqliteKeyValueStore again(file_);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(again.GetInt("coin"), 77);
}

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
    // With the same second in both stamps the time alone would give one name twice, and the second
    // copy would replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(CorruptCopies(dir_.path()).size(), 2u);
    const std::string stamp = first.filename().string().substr(std::string("save.db.corrupt-").size());
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
}

TEST_F(SqliteStoreTest, StoreOfANewerVersionIsLeftAlone) {
    // The table and the application id are as they should be; only user_version 2 marks the file
    // as newer.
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
        store.SetInt("coin", 6);  // kept in memory only
        EXPECT_EQ(store.GetInt("coin"), 6);
    }
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
    // Neither the opening nor the set may change a byte, so the program that wrote the file can
    // still use it.
    EXPECT_EQ(ReadAll(file_), before);
}

TEST_F(SqliteStoreTest, UnopenablePathRunsInMemoryAndSaysSo) {
    // A folder cannot be opened as a database, but unlike a bad file it is not moved away, and the
    // store reports an error instead of a warning.
    std::filesystem::create_directories(file_);  // a folder where the file should be
    LogCapture capture;
    SqliteKeyValueStore store(file_);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(std::filesystem::is_directory(file_));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file_.string()));
    store.SetInt("coin", 3);
    EXPECT_EQ(store.GetInt("coin"), 3);
}

TEST_F(SqliteStoreTest, OutOfRangeValueIsIgnoredWithAWarning) {
    { SqliteKeyValueStore create(file_); }
    // 5000000000 is above the int32 limit of 2147483647 and would wrap to 705032704. The row is
    // skipped instead, and its neighbour still loads.
    RawSql(file_, "INSERT INTO kv VALUES ('coin', 5000000000), ('max', 2)");
    LogCapture capture;
    SqliteKeyValueStore store(file_);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.HasKey("coin"));
    EXPECT_EQ(store.GetInt("max"), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "coin"));
}

TEST_F(SqliteStoreTest, MissingFolderIsCreated) {
    // Two folder levels are missing, so creating just the last one would not do.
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
