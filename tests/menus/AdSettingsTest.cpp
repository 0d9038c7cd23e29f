// The ad settings file: the game's own file reads whole, and a bad field or
// house ad is named in the log and keeps the built-in value.

#include "menus/AdSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace game {
namespace {

TEST(AdSettingsTest, TheGamesFileReadsWithItsHouseAds) {
    const AdSettings s = LoadAdSettings(AdSettingsPath());
    EXPECT_FALSE(s.houseAds.empty());
    for (const auto& ad : s.houseAds) EXPECT_FALSE(ad.sprite.empty());
    EXPECT_EQ(s.videoSeconds, 5.f);
    // A headless run drops both loading waits to 0 but keeps the length of the video and the
    // chosen fault.
    const engine::LocalAdOptions headless = s.ProviderOptions(engine::AdFaults::Slow, /*headless=*/true);
    EXPECT_EQ(headless.loadSeconds, 0);
    EXPECT_EQ(headless.slowLoadSeconds, 0);
    EXPECT_EQ(headless.videoSeconds, s.videoSeconds);
    EXPECT_EQ(headless.faults, engine::AdFaults::Slow);
}

TEST(AdSettingsTest, BadFieldsAreLoggedWithTheSourceAndKeepTheirBuiltInValues) {
    // Has to exist before the parsing starts, as the checks below look for the lines logged
    // meanwhile.
    engine::LogCapture log;
    // Two ways to be bad: appId has the wrong type, videoSeconds a number out of range. The second
    // house ad has a sprite but no title or line, so it is dropped while the first is kept.
    const AdSettings s = ParseAdSettings(
        R"({"appId": 7, "videoSeconds": -1, "isStartBanner": true,
            "houseAds": [{"sprite": "ad_shop", "title": "A", "line": "B"}, {"sprite": "ad_tips"}]})",
        "ads.json");
    // Default-constructed settings hold the built-in values to compare with.
    const AdSettings built;
    EXPECT_EQ(s.appId, built.appId);
    EXPECT_EQ(s.videoSeconds, built.videoSeconds);
    EXPECT_TRUE(s.isStartBanner);
    ASSERT_EQ(s.houseAds.size(), 1u);
    EXPECT_EQ(s.houseAds[0].sprite, "ad_shop");
    EXPECT_TRUE(log.Contains("ads.json: field 'appId'"));
    EXPECT_TRUE(log.Contains("ads.json: field 'videoSeconds'"));
    EXPECT_TRUE(log.Contains("ads.json: houseAds[1]"));

    // Text that isn't JSON still gives usable settings, with built-in values and one log message
    // for the whole source.
    const AdSettings broken = ParseAdSettings("{not json", "ads.json");
    EXPECT_EQ(broken.rewardedId, built.rewardedId);
    EXPECT_TRUE(log.Contains("ads.json: not a JSON object"));
}

}  // namespace
}  // namespace game
