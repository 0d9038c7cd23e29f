// eggstorm --lint-maps over the whole content: the shipped assets pass, and a bad sound or
// particle entry fails the run with a "FILE: entry.field: reason" line, beside the other
// files' summaries.

#include "app/ContentLint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace app
