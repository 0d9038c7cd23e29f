// What the server takes in before it plays anything: the body of POST /runs,
// base64, display names and the per-minute limits.

#include "server/Submission.h"

#include <gtest/gtest.h>

#include <string>

#include "server/PlayerName.h"
#include "server/RateLimiter.h"

namespace server {
namespace {

// Each test calls one function or class directly with literal input, so no server has to run.
// Parsing answers with a bool and fills in a submission or a reason, while NameProblem answers
// with the reason itself, empty for a good name; the tests look for a fragment of the reason, so
// its wording can change around it. This first test sends a claim through composer and parser
// together, so the two must agree on field names and encoding. The limiter is handed the time by
// its caller, which lets a minute pass without waiting.
TEST(Submission, ABodyComposedByTheClientParsesBackToItsClaimAndReplay) {
    const std::vector<uint8_t> replay = {0, 1, 2, 250, 255, 7, 8};
    const Claim claim{"classic", 5, "gameover", 1234, 17};
    Submission s;
    std::string reason;
    ASSERT_TRUE(ParseSubmission(ComposeSubmission(claim, replay), s, reason)) << reason;
    EXPECT_EQ(s.replay, replay);
    EXPECT_EQ(s.claim.mode, "classic");
    EXPECT_EQ(s.claim.level, 5);
    EXPECT_EQ(s.claim.result, "gameover");
    EXPECT_EQ(s.claim.score, 1234);
    EXPECT_EQ(s.claim.waves, 17);
}

TEST(Submission, Base64RoundTripsEveryLengthAndRefusesWhatIsNotBase64) {
    // Lengths 0 to 9 meet each remainder modulo 3, hence no padding, one = and two. At 0 the
    // result must equal an empty vector rather than count as a failure.
    for (size_t n = 0; n < 10; ++n) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(i * 97 + 3));
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes) << n;
    }
    EXPECT_EQ(EncodeBase64({'M', 'a', 'n'}), "TWFu");
    // In order: a length that is no multiple of 4, data after padding, too much padding, a foreign
    // character, padding alone, and padding before the last group.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu!A==", "====", "TQ==TWFu"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(Submission, EachBadBodySaysWhatIsWrong) {
    const std::string replay = "\"AAAA\"";
    // The claim is judged before the replay: the bodies with a bad claim carry no replay, yet the
    // claim's field is named. A score of 1e3 is refused although it equals 1000, and 4294967296 is
    // 2^32. The last body's length is a multiple of 4, so it is refused for its size and not as
    // bad base64.
    const struct {
        std::string body;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"replay\": " + replay + "}", "lacks \"claim\""},
        {"{\"claim\": {\"mode\": \"arcade\", \"result\": \"complete\", \"score\": 1}}", "\"mode\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"won\", \"score\": 1}}", "\"result\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": -1}}", "\"score\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 1e3}}", "\"score\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 4294967296}}",
         "\"score\""},
        {"{\"claim\": {\"mode\": \"classic\", \"result\": \"gameover\", \"score\": 1}}", "\"level\""},
        {"{\"claim\": {\"mode\": \"classic\", \"level\": 0, \"result\": \"gameover\", \"score\": 1}}",
         "\"level\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 1, \"waves\": \"x\"}}",
         "\"waves\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 1}}", "lacks \"replay\""},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 1}, \"replay\": \"@@@@\"}",
         "not base64"},
        {"{\"claim\": {\"mode\": \"endless\", \"result\": \"gameover\", \"score\": 1}, \"replay\": \"" +
             std::string(kMaxReplayBytes / 3 * 4 + 8, 'A') + "\"}",
         "larger than 2 MiB"},
    };
    for (const auto& c : cases) {
        Submission s;
        std::string reason;
        // The cut at 120 characters keeps the oversized body out of a failure message.
        EXPECT_FALSE(ParseSubmission(c.body, s, reason)) << c.body.substr(0, 120);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.body.substr(0, 120) << " -> " << reason;
    }
}

TEST(PlayerName, NamesAreCheckedForLengthCharactersSpacesAndDeniedWords) {
    for (const char* good : {"Ann", "Egg Hunter 7", "a-b_c.d", "ZZZZZZZZZZZZZZZZ"})
        EXPECT_EQ(NameProblem(good), "") << good;
    // Lengths 2 and 17 sit just outside the range. The last three rows find a denied word after
    // another word, with dots between its letters, and in capitals.
    const struct {
        const char* name;
        const char* reason;
    } bad[] = {
        {"Al", "3 to 16"},
        {"ABCDEFGHIJKLMNOPQ", "3 to 16"},
        {"<script>", "only letters"},
        {"Zoë", "only letters"},
        {" Ann", "start or end"},
        {"Ann  Lee", "two spaces"},
        {"The Admin", "not allowed"},
        {"a.d.m.i.n", "not allowed"},
        {"EGGSTORM", "not allowed"},
    };
    for (const auto& c : bad) EXPECT_NE(NameProblem(c.name).find(c.reason), std::string::npos) << c.name;
}

TEST(RateLimiter, AllowsTheLimitPerKeyAndWindowThenAgainOnceTheWindowHasPassed) {
    RateLimiter limit(3, std::chrono::seconds(60));
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("a", t0 + std::chrono::seconds(i)));
    EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::seconds(10)));
    EXPECT_TRUE(limit.Allow("b", t0 + std::chrono::seconds(10)));  // each key its own
    EXPECT_TRUE(limit.Allow("a", t0 + std::chrono::seconds(60)));  // the first has left the window
    // The calls at 1 s and 2 s still count and make three with the one just allowed. The refused
    // call at 10 s took no slot, or the previous line would have been refused too.
    EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::seconds(60)));
    // A limit of 0 means no limit, not that nothing is allowed.
    RateLimiter none(0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(none.Allow("a", t0));
}

}  // namespace
}  // namespace server
