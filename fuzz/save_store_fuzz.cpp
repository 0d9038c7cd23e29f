// libFuzzer harness for the save store opening a file it did not write (any file a player's
// --save names, or a damaged save): any bytes give a store that either saves or says why not,
// a bad file is kept byte for byte beside it, a file it will not write is left as it was, and
// a store that saves keeps every key over a write and a reopen.
//
// With EGGSTORM_SAVE_SEEDS=DIR set, it first writes seed saves into DIR: one the store wrote
// itself, one of a newer game and one of another program.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "shell/SavedKeys.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

void Clear(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

// The game's keys as a store holds them: present or not, and the value.
std::vector<std::optional<int32_t>> Keys(const engine::SqliteKeyValueStore& s) {
    std::vector<std::optional<int32_t>> out;
    for (const game::SavedKey& k : game::keys::All)
        out.push_back(s.HasKey(k.name) ? std::optional<int32_t>(s.GetInt(k.name)) : std::nullopt);
    return out;
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

void WriteSeeds(const fs::path& dir) {
    const fs::path made = workDir / "save.db";
    {
        engine::SqliteKeyValueStore s(made);
        s.SetInt("coin", 1250);
        s.SetInt("max", 7);
        s.SetInt("power", 3);
    }
    fs::copy_file(made, dir / "store.db", fs::copy_options::overwrite_existing);
    Sql(made, "PRAGMA user_version = 2");
    fs::copy_file(made, dir / "newer.db", fs::copy_options::overwrite_existing);
    Clear(workDir);
    Sql(made, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hello')");
    fs::copy_file(made, dir / "other.db", fs::copy_options::overwrite_existing);
    Clear(workDir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    // Memory-backed where there is such a folder: every open syncs.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "eggstorm-save-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    workDir = pattern;
    std::atexit([] {
        std::error_code gone;
        fs::remove_all(workDir, gone);
    });
    if (const char* seeds = std::getenv("EGGSTORM_SAVE_SEEDS")) WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Clear(workDir);
    const fs::path file = workDir / "save.db";
    WriteAll(file, bytes);

    std::vector<std::optional<int32_t>> before;
    bool saving = false;
    {
        engine::SqliteKeyValueStore s(file);
        if (s.inUse()) std::abort();
        // Either it saves or it says why not.
        saving = s.persistent();
        if (saving != s.NotSavingReason().empty()) std::abort();
        if (!s.setAsidePath().empty()) {
            // Nothing is thrown away: the bad file is kept whole, and a fresh store saves.
            if (ReadAll(s.setAsidePath()) != bytes) std::abort();
            if (!saving) std::abort();
        } else if (!saving && ReadAll(file) != bytes) {
            std::abort();  // a file it will not write is left as it was
        }
        if (!saving) return 0;
        before = Keys(s);
        s.SetInt("fuzz", 12345);
    }
    engine::SqliteKeyValueStore again(file);
    if (!again.persistent() || !again.setAsidePath().empty()) std::abort();
    if (again.GetInt("fuzz") != 12345 || Keys(again) != before) std::abort();
    return 0;
}
