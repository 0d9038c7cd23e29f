// The content fingerprint in a replay's header: the tuning leaves out the sounds and the
// particle effects, which are heard and seen only, so retuning them keeps the replays good.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ReplaySetup.h"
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

}  // namespace
}  // namespace app
