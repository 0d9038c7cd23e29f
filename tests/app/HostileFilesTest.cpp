// Every reader of the game's files against the files an attacker or an accident leaves:
// folders, FIFOs, devices, links to devices, files far past their kind's size. Each must give a
// clear refusal at once, never block, and never read without bound.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/TempDir.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/replay/ReplayFile.h"
#include "engine/shots/ShotPatterns.h"
#include "level/MapTools.h"
#include "menus/AdSettings.h"
#include "shell/GameConfig.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// What stands where a reader expects its file.
enum class Hostile { Folder, Fifo, DevZero, LinkToDevZero, Huge };

const Hostile kAll[] = {Hostile::Folder, Hostile::Fifo, Hostile::DevZero, Hostile::LinkToDevZero,
                        Hostile::Huge};

const char* Name(Hostile h) {
    switch (h) {
        case Hostile::Folder:
            return "folder";
        case Hostile::Fifo:
            return "FIFO";
        case Hostile::DevZero:
            return "/dev/zero";
        case Hostile::LinkToDevZero:
            return "link to /dev/zero";
        case Hostile::Huge:
            return "huge";
    }
    return "";
}

// Puts h at dir/name; a huge file is sparse, 64 MiB, beyond every kind's bound.
fs::path Plant(const TempDir& dir, const std::string& name, Hostile h) {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    switch (h) {
        case Hostile::Folder:
            fs::create_directory(p);
            break;
        case Hostile::Fifo:
            EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
            break;
        case Hostile::DevZero:
            return "/dev/zero";
        case Hostile::LinkToDevZero:
            fs::create_symlink("/dev/zero", p);
            break;
        case Hostile::Huge:
            dir.Write(name, "{\"name\": \"x\", \"points\": [");
            fs::resize_file(p, std::uintmax_t{64} << 20);
            break;
    }
    return p;
}

// One reader: where it looks, and whether it refused the file clearly.
struct Reader {
    const char* name;
    const char* file;  // below the temp folder
    std::function<bool(const fs::path&)> refuses;
};

const Reader kReaders[] = {
    {"--replay", "r.replay",
     [](const fs::path& f) {
         try {
             engine::ReplayFile::Load(f);
         } catch (const engine::ReplayError& e) {
             return std::string(e.what()).find(f.string()) != std::string::npos;
         }
         return false;
     }},
    {"--check-map", "Map1.txt",
     [](const fs::path& f) {
         std::ostringstream out, err;
         const int code = game::RunCheckMap(f.string(), {}, out, err);
         // Too large is refused content (1); any other file that cannot be read is usage (2).
         return (code == 1 || code == 2) && (!err.str().empty() || !out.str().empty());
     }},
    {"a path file", "paths/p.json",
     [](const fs::path& f) {
         engine::WaypointPaths paths;
         return !paths.LoadFile(f) && paths.size() == 0;
     }},
    {"a shot pattern file", "shots/s.json",
     [](const fs::path& f) {
         engine::ShotPatterns shots;
         shots.LoadDirectory(f.parent_path());
         return shots.Find("s") == nullptr;
     }},
    {"the ad settings", "config/ads.json",
     [](const fs::path& f) {
         const game::AdSettings s = game::LoadAdSettings(f);
         return s.loadSeconds == game::AdSettings{}.loadSeconds;
     }},
    {"the tuning", "config/config.json",
     [](const fs::path& f) {
         const game::GameConfig c = game::LoadGameConfig(f);
         return c.priceBonus == game::GameConfig::Fallback().priceBonus;
     }},
};

TEST(HostileFiles, EveryReaderRefusesAtOnce) {
    for (const Reader& r : kReaders) {
        for (const Hostile h : kAll) {
            // The shot folder is listed: a folder named s.json is not a file there at all.
            if (std::string(r.name) == "a shot pattern file" && h == Hostile::DevZero) continue;
            SCOPED_TRACE(std::string(r.name) + " on a " + Name(h));
            TempDir dir;
            const fs::path file = Plant(dir, r.file, h);
            EXPECT_TRUE(r.refuses(file));
        }
    }
}

TEST(HostileFiles, DeeplyNestedJsonIsRefusedNotEchoed) {
    TempDir dir;
    const std::string deep = "{\"name\": \"p\", \"points\": [" + std::string(100000, '[') + "]}";
    const fs::path path = dir.Write("paths/p.json", deep);
    engine::WaypointPaths paths;
    EXPECT_FALSE(paths.LoadFile(path));
    std::ostringstream lint;
    EXPECT_EQ(engine::WaypointPaths::Lint(dir / "paths", lint), 1);
    EXPECT_NE(lint.str().find(path.string() + ": nested more than"), std::string::npos) << lint.str();

    // A replay whose trailer nests that deep.
    const std::string trailer = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Rebuilt by hand: Compose would have to nest the value itself.
    std::vector<uint8_t> hostile;
    {
        const std::vector<uint8_t> shallow =
            engine::ReplayFile::Compose({{"game", "eggstorm"}}, {}, nlohmann::json::parse("{\"a\": 1}"));
        // mark, format, header, frames as they are; then the trailer and the checksum anew.
        const std::string s(shallow.begin(), shallow.end());
        const std::size_t at = s.rfind("{\"a\":1}");
        ASSERT_NE(at, std::string::npos);
        hostile.assign(shallow.begin(), shallow.begin() + static_cast<long>(at) - 4);
        const auto n = static_cast<uint32_t>(trailer.size());
        for (int i = 0; i < 4; ++i) hostile.push_back(static_cast<uint8_t>(n >> (8 * i)));
        hostile.insert(hostile.end(), trailer.begin(), trailer.end());
        uint32_t h = 2166136261u;
        for (uint8_t b : hostile) h = (h ^ b) * 16777619u;
        for (int i = 0; i < 4; ++i) hostile.push_back(static_cast<uint8_t>(h >> (8 * i)));
    }
    try {
        engine::ReplayFile::Parse(hostile, "deep.replay");
        ADD_FAILURE() << "a trailer nested 100000 deep was accepted";
    } catch (const engine::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("deep.replay: corrupt: the trailer nests more than"),
                  std::string::npos)
            << e.what();
    }
}

TEST(HostileFiles, LintMapsChecksThePathFiles) {
    TempDir dir;
    dir.Write("assets/paths/good.json", R"({"name": "good", "points": [[0, 0], [1, 1]]})");
    dir.Write("assets/paths/bad.json", R"({"name": "bad", "points": [[0, 0], [[[1]]]]})");
    std::ostringstream out;
    EXPECT_EQ(engine::WaypointPaths::Lint(dir / "assets/paths", out), 1);
    EXPECT_NE(out.str().find("bad.json: points[1] is [[[1]]], expected [x, y]"), std::string::npos)
        << out.str();
}

}  // namespace
