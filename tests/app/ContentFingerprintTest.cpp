// The content fingerprint in a replay's header: the tuning leaves out the sounds and the
// particle effects, which are heard and seen only, so retuning them keeps the replays good.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ReplaySetup.h"
#include "engine/core/ContentHash.h"
#include "engine/core/TempDir.h"

namespace app {
namespace {

TEST(ContentFingerprint, TheTuningChangesWithTheGameConfigButNotWithTheSoundsOrParticles) {
    testing_support::TempDir assets;
    assets.Write("config/game.json", R"({"a": 1})");
    setenv("EGGSTORM_ASSETS", assets.path().c_str(), 1);
    const auto before = ContentFingerprint()["tuning"];
    assets.Write("config/sounds.json", R"({"effects": []})");
    assets.Write("config/particles.json", R"({"effects": []})");
    EXPECT_EQ(ContentFingerprint()["tuning"], before);
    assets.Write("config/game.json", R"({"a": 2})");
    EXPECT_NE(ContentFingerprint()["tuning"], before);
    unsetenv("EGGSTORM_ASSETS");
}

// Reordering the campaign changes what a level number plays.
TEST(ContentFingerprint, TheCampaignListIsPartOfIt) {
    testing_support::TempDir assets;
    assets.Write("campaign.json", R"({"levels": [{"map": "Maps/Map1"}, {"map": "Maps/Map2"}]})");
    setenv("EGGSTORM_ASSETS", assets.path().c_str(), 1);
    const auto before = ContentFingerprint()["campaign"];
    assets.Write("campaign.json", R"({"levels": [{"map": "Maps/Map2"}, {"map": "Maps/Map1"}]})");
    EXPECT_NE(ContentFingerprint()["campaign"], before);
    unsetenv("EGGSTORM_ASSETS");
}

// Titles are shown, never played: a list titled (or retitled) level by level keeps the fingerprint
// it had untitled, so the replays made with it stay good; a title that moves a map does not.
TEST(ContentFingerprint, TheCampaignsTitlesAreLeftOut) {
    testing_support::TempDir assets;
    setenv("EGGSTORM_ASSETS", assets.path().c_str(), 1);
    const auto print = [&](const char* text) {
        assets.Write("campaign.json", text);
        return ContentFingerprint()["campaign"];
    };
    const auto untitled =
        print(R"({"levels": [{"map": "Maps/Map1", "point": [1, 2]}, {"map": "Maps/Map2"}]})");
    EXPECT_EQ(untitled, engine::HashContent(assets / "campaign.json")) << "as the file's own bytes";
    // The comma and line break before a title go with it, quotes and commas in it too.
    EXPECT_EQ(print("{\"levels\": [{\"map\": \"Maps/Map1\" ,\n  \"title\" : \"A \\\"b\\\", c\", \"point\": "
                    "[1, 2]}]}"),
              print(R"({"levels": [{"map": "Maps/Map1" , "point": [1, 2]}]})"));
    EXPECT_EQ(
        print(R"({"levels": [{"map": "Maps/Map1", "point": [1, 2], "title": "One"}, {"map": "Maps/Map2"}]})"),
        untitled);
    // Text that only looks like a title inside a string stays.
    EXPECT_NE(
        print(
            R"({"levels": [{"map": "Maps/Map1, \"title\": \"x\"", "point": [1, 2]}, {"map": "Maps/Map2"}]})"),
        print(R"({"levels": [{"map": "Maps/Map1", "point": [1, 2]}, {"map": "Maps/Map2"}]})"));
    unsetenv("EGGSTORM_ASSETS");
}

}  // namespace
}  // namespace app
