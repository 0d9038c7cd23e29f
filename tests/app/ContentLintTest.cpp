// eggstorm --lint-maps over the whole content: the shipped assets pass, and a bad sound or
// particle entry fails the run with a "FILE: entry.field: reason" line, beside the other
// files' summaries.

#include "app/ContentLint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/TempDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ContentLint, TheShippedContentPasses) {
    std::ostringstream out;
    EXPECT_EQ(RunContentLint(engine::AssetDir(), "", out), 0) << out.str();
    for (const char* summary :
         {"lint-bosses: 0 problems\n", "lint-sounds: 0 problems\n", "lint-particles: 0 problems\n"})
        EXPECT_NE(out.str().find(summary), std::string::npos) << out.str();
}

// The shipped assets with one bad sounds or particles file in their place.
TEST(ContentLint, ABadSoundOrParticleEntryFailsTheRunNamingTheFileAndTheEntry) {
    struct Case {
        const char* file;
        const char* text;
        const char* line;
        const char* summary;
    };
    const Case cases[] = {
        {"sounds.json", R"({"effects": [{"name": "click", "layers": [{"wave": "hum"}]}]})",
         ": click.layers[0].wave: 'hum' is not one of square, triangle, saw, sine, noise\n",
         "lint-sounds: 16 problems\n"},  // and the 15 other clips the game plays are missing
        {"sounds.json", "{", ": file: not valid JSON", "lint-sounds: 1 problem\n"},
        {"particles.json", R"({"effects": [{"name": "hit_sparks", "looping": "yes"}]})",
         ": hit_sparks.looping: must be true or false\n", "lint-particles: 12 problems\n"},
        {"particles.json", "{", ": file: not valid JSON", "lint-particles: 1 problem\n"},
    };
    const fs::path real = engine::AssetDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.text);
        testing_support::TempDir assets;
        for (const char* part : {"Maps", "paths", "shots", "sprites"})
            fs::create_directory_symlink(real / part, assets / part);
        fs::create_symlink(real / "campaign.json", assets / "campaign.json");
        for (const char* config : {"bosses.json", "sounds.json", "particles.json"})
            assets.Write(fs::path("config") / config, testing_support::ReadAll(real / "config" / config));
        const fs::path bad = assets.Write(fs::path("config") / c.file, c.text);
        std::ostringstream out;
        EXPECT_EQ(RunContentLint(assets.path(), "", out), 1) << out.str();
        EXPECT_NE(out.str().find(bad.string() + c.line), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.summary), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("lint-bosses: 0 problems\n"), std::string::npos) << out.str();
    }
}

// An assets folder of the game's own paths, patterns, sprites and tuning, with the campaign
// list and the maps of each case.
TEST(ContentLint, TheCampaignListMustMatchTheMapsAndStandOnTheLevelMapsPath) {
    constexpr const char* kMap = "tile=a\n[0,1,0,0,0,1,1]\n";
    // Two points of the shipped level map's path, and one far beside it.
    constexpr const char* kOn1 = "[-1.72, 1.7]";
    constexpr const char* kOn2 = "[-0.26, 3.06]";
    constexpr const char* kOff = "[3.0, 1.0]";
    auto level = [](int map, const char* point) {
        return std::string("  {\"map\": \"Maps/Map") + std::to_string(map) + "\"" +
               (point ? std::string(", \"point\": ") + point : std::string()) + "}";
    };
    struct Case {
        const char* name;
        std::string campaign;
        std::vector<int> maps;  // MapN.txt files present
        std::string finding;    // a line the report holds; empty: a clean run
    };
    const Case cases[] = {
        {"clean", "{\"levels\": [\n" + level(1, kOn1) + ",\n" + level(2, kOn2) + "\n]}\n", {1, 2}, ""},
        {"a listed level without its map",
         "{\"levels\": [\n" + level(1, kOn1) + ",\n" + level(2, kOn2) + "\n]}\n",
         {1},
         "campaign.json:3: level 2: no map file Maps/Map2.txt"},
        {"a map no level lists",
         "{\"levels\": [\n" + level(1, kOn1) + "\n]}\n",
         {1, 31},
         "Maps/Map31.txt:1: not in "},
        {"a level without a point",
         "{\"levels\": [\n" + level(1, kOn1) + ",\n" + level(2, nullptr) + "\n]}\n",
         {1, 2},
         "campaign.json:3: level 2: no \"point\""},
        {"a point off the path",
         "{\"levels\": [\n" + level(1, kOff) + "\n]}\n",
         {1},
         "campaign.json:2: level 1: its point [3, 1] lies "},
        {"no JSON", "{\"levels\": [\n" + level(1, kOn1) + ",\n]}\n", {1}, "campaign.json:3: not JSON"},
        {"no list", "{\"maps\": []}", {1}, "campaign.json:1: needs an object with a \"levels\" list"},
    };
    const fs::path real = engine::AssetDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir assets;
        for (const char* part : {"paths", "shots", "sprites", "config"})
            fs::create_directory_symlink(real / part, assets / part);
        assets.Write("campaign.json", c.campaign);
        for (int n : c.maps) assets.Write("Maps/Map" + std::to_string(n) + ".txt", kMap);
        // The default folder and a maps folder given on the command line read the same list.
        for (const std::string& dir : {std::string(), (assets / "Maps").string() + "/"}) {
            std::ostringstream out;
            EXPECT_EQ(RunContentLint(assets.path(), dir, out), c.finding.empty() ? 0 : 1) << out.str();
            if (c.finding.empty()) {
                EXPECT_NE(out.str().find("lint-campaign: 0 problems\n"), std::string::npos) << out.str();
            } else {
                EXPECT_NE(out.str().find(c.finding), std::string::npos) << out.str();
                EXPECT_NE(out.str().find("lint-campaign: 1 problem\n"), std::string::npos) << out.str();
            }
        }
    }
}

}  // namespace
}  // namespace app
