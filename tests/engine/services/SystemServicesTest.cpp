/*
 * Asks a headless world for its services object twice, expecting the same one back, then checks
 * that a URL request and a share request are both kept in readable lists and written to the log,
 * with nothing opened for real.
 */
#include "engine/services/SystemServices.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

TEST(SystemServicesTest, HeadlessServicesLogAndKeepEveryRequest) {
    HeadlessApp app;
    LogCapture log;
    SystemServices& s = SystemServices::Of(app.world());
    EXPECT_EQ(&SystemServices::Of(app.world()), &s);
    EXPECT_EQ(s.platform(), RuntimePlatform::Headless);
    EXPECT_STREQ(s.platformName(), "headless");
    s.OpenURL("https://example.org/game");
    s.ShareText("Play with me");
    ASSERT_EQ(s.openedUrls().size(), 1u);
    EXPECT_EQ(s.openedUrls()[0], "https://example.org/game");
    ASSERT_EQ(s.sharedTexts().size(), 1u);
    EXPECT_TRUE(log.Contains("https://example.org/game"));
    EXPECT_TRUE(log.Contains("Play with me"));
}

}  // namespace
